/*
 * Turns the text of a recording back into a Scenario and holds the conversions that writing and
 * replaying share: reference pixels, key names and the hash of a level file. Parse walks the text
 * line by line. The first line goes to ReadHeader, which hands the seed, store and hold to
 * ParseScenario, and the later ones go to ReadFrameLine, which has ReadFrame check the fields.
 * Problems gather in one RecordingProblems, so several show up in one go. `scenario.recording`
 * links the steps: it is set once the header could be read, and its frameCount is the number the
 * next line must carry.
 */
#include "app/recording_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/level/json_reader.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/store/json_within.h"

namespace sushi {

namespace {

using RecordingJson = nlohmann::json;

// A frame line nests at most three deep (a pointer event in the frame's list); the limit leaves
// room and keeps a damaged line from nesting without end.
constexpr std::size_t kMaxRecordingDepth = 8;
// Two hours of play; a longer file is not one game.
constexpr std::int64_t kMaxRecordedFrames = 2 * 60 * 60 * 60;
// More pointer events than fingers and moves can make in a frame.
constexpr std::size_t kMaxPointerEvents = 256;
// Window sizes and reference positions a screen can have, with room to spare.
constexpr double kMaxScreenPixels = 65536.0;
// Positions grow when they are divided by a small scale: in a window of 108 by 192 the scale is
// 0.1, so window x 50 is reference x 500.
constexpr double kMaxReferencePixels = 1.0e7;
// 1048576, well inside an int, so ReadPointer can take an id as an int once it has passed this
// limit.
constexpr int kMaxPointerId = 1 << 20;
// A recording with this many bad lines is not worth reading on.
constexpr std::size_t kMostProblems = 20;
// Keys and names quoted from the recording go through PrintableText with this limit, so that a
// damaged line cannot flood a message.
constexpr std::size_t kMaxQuotedText = 80;

// Read in both directions, by KeyName and KeyNamed. The names are part of the format: renaming one
// makes recordings that hold the old name unreadable. ReadFrameField spells the names out in its
// message, so a key added here belongs there too.
constexpr std::pair<Key, const char*> kKeyNames[] = {
    {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::W, "W"},   {Key::A, "A"},       {Key::S, "S"},       {Key::D, "D"},
};
// The same words that Recorder's PointerKind writes; the two have to change together, or new
// recordings are refused.
constexpr std::pair<PointerEvent::Type, const char*> kPointerKinds[] = {
    {PointerEvent::Type::Down, "down"},
    {PointerEvent::Type::Move, "move"},
    {PointerEvent::Type::Up, "up"},
};

// The JSON library stores a whole number of at least 0 as unsigned, so -1 and 1.0 both fail the
// type test. `most` must not be negative: the cast would turn it into a huge limit.
bool IsWholeWithin(const RecordingJson& value, std::int64_t most) {
  return value.is_number_unsigned() &&
         value.get<std::uint64_t>() <= static_cast<std::uint64_t>(most);
}

// The type test comes first because get<double>() throws on a value that is not a number. Whole
// numbers pass as well as decimals, and the limit holds on both sides of zero.
bool IsNumberWithin(const RecordingJson& value, double most) {
  return value.is_number() && std::isfinite(value.get<double>()) &&
         std::abs(value.get<double>()) <= most;
}

// Parses one line; the problem (in plain words) when it is not JSON.
std::string ParseLine(const std::string& line, RecordingJson& root) {
  // The library's base exception is caught last, since an earlier handler for it would swallow the
  // two cases that have clearer messages. `root` is for use only when the returned text is empty.
  try {
    if (!ParseJsonWithin(line, kMaxRecordingDepth, root)) {
      return fmt::format("nested deeper than {} levels", kMaxRecordingDepth);
    }
  } catch (const RecordingJson::out_of_range& e) {
    return JsonNumberTooBig(line, e);
  } catch (const RecordingJson::parse_error& e) {
    return JsonSyntaxError(e);
  } catch (const RecordingJson::exception& e) {
    return fmt::format("not valid JSON ({})", PrintableText(e.what(), kMaxQuotedText));
  }
  return {};
}

// Reads an event such as ["down", 0, 512.5, 1400]. The shape is tested before any element is
// touched, so the indexing and the string read below cannot fail. `pointer` is filled in only
// after every check, so on false it is as the caller gave it.
bool ReadPointer(const RecordingJson& value, const std::string& where,
                 Scenario::PointerInput& pointer, const RecordingFormat::Problem& problem) {
  const bool shaped = value.is_array() && value.size() == 4 && value[0].is_string();
  if (!shaped) {
    problem(where, "expected [kind, pointer id, x, y], the kind \"down\", \"move\" or \"up\"");
    return false;
  }
  const auto kind = std::find_if(std::begin(kPointerKinds), std::end(kPointerKinds),
                                 [&](const auto& each) { return value[0] == each.second; });
  if (kind == std::end(kPointerKinds)) {
    problem(where + "[0]", fmt::format("\"{}\" is not a pointer event's kind (\"down\", \"move\" "
                                       "or \"up\")",
                                       PrintableText(value[0].get<std::string>(), kMaxQuotedText)));
    return false;
  }
  if (!IsWholeWithin(value[1], kMaxPointerId)) {
    problem(where + "[1]",
            fmt::format("expected a pointer id, a whole number from 0 to {}", kMaxPointerId));
    return false;
  }
  if (!IsNumberWithin(value[2], kMaxReferencePixels) ||
      !IsNumberWithin(value[3], kMaxReferencePixels)) {
    problem(where, fmt::format("expected x and y in reference pixels, numbers within ±{:g}",
                               kMaxReferencePixels));
    return false;
  }
  pointer.type = kind->first;
  pointer.id = value[1].get<int>();
  pointer.reference = {value[2].get<double>(), value[3].get<double>()};
  return true;
}

// Checks one field and stores it in `frame`. It stops at the field's first problem, which can
// leave `frame` partly filled, so both users of ReadFrame drop a frame that failed. "step" is
// checked but not stored, as it can have only one value.
bool ReadFrameField(const std::string& key, const RecordingJson& field, const std::string& at,
                    Scenario::FrameInput& frame, const RecordingFormat::Problem& problem) {
  if (key == "frame") {
    if (!IsWholeWithin(field, kMaxRecordedFrames)) {
      problem(at, fmt::format("expected a frame number, a whole number from 0 to {}",
                              kMaxRecordedFrames));
      return false;
    }
    frame.frame = field.get<std::int64_t>();
  } else if (key == "step") {
    // The game runs fixed steps only: a recording of another step cannot be replayed.
    if (!field.is_number() || field.get<double>() != Engine::kFixedStep) {
      // The exact comparison works because Recorder writes kFixedStep itself whenever the clock's
      // float step is within 1e-6 of it, and the library prints a double so that it reads back
      // unchanged.
      problem(at, fmt::format("expected the game's fixed step of 1/60 s ({})",
                              RecordingJson(Engine::kFixedStep).dump()));
      return false;
    }
  } else if (key == "screen") {
    // The && chain keeps get<double>() away from elements that are not numbers. A size of at least
    // 1 each way also gives ReferenceScale a real screen, not its fallback for an empty one.
    const bool shaped = field.is_array() && field.size() == 2 &&
                        IsNumberWithin(field[0], kMaxScreenPixels) &&
                        IsNumberWithin(field[1], kMaxScreenPixels) &&
                        field[0].get<double>() >= 1.0 && field[1].get<double>() >= 1.0;
    if (!shaped) {
      problem(at, fmt::format("expected [width, height] in window pixels, each from 1 to {:g}",
                              kMaxScreenPixels));
      return false;
    }
    frame.screen = glm::vec2(field[0].get<float>(), field[1].get<float>());
  } else if (key == "pointer") {
    if (!field.is_array() || field.size() > kMaxPointerEvents) {
      problem(at, fmt::format("expected an array of at most {} pointer events", kMaxPointerEvents));
      return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
      Scenario::PointerInput pointer;
      if (!ReadPointer(field[i], fmt::format("{}[{}]", at, i), pointer, problem)) return false;
      frame.pointers.push_back(pointer);
    }
  } else if (key == "keys") {
    if (!field.is_object()) {
      problem(at, "expected an object of key names and true (down) or false (up)");
      return false;
    }
    // The library keeps an object's members sorted by name, so the changes are stored in name
    // order, whatever order the line had: {"W":true,"A":true} gives A and then W.
    for (const auto& [name, down] : field.items()) {
      Key keyPressed = Key::Up;
      if (!RecordingFormat::KeyNamed(name, keyPressed)) {
        problem(at + "." + PrintableText(name, kMaxQuotedText),
                "no key of that name (the game's keys: Up, Down, Left, Right, W, A, S, D)");
        return false;
      }
      if (!down.is_boolean()) {
        // The name has matched one of the game's keys by now, so it needs no PrintableText.
        problem(at + "." + name, "expected true (down) or false (up)");
        return false;
      }
      frame.keys.emplace_back(keyPressed, down.get<bool>());
    }
  } else if (key == "press") {
    if (!field.is_array()) {
      problem(at, "expected an array of control names");
      return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
      if (!field[i].is_string() || field[i].get<std::string>().empty()) {
        problem(fmt::format("{}[{}]", at, i), "expected the name of a control");
        return false;
      }
      // Only the form is checked here; CheckScenarioNames later compares the name with the game's
      // controls.
      frame.presses.push_back(field[i].get<std::string>());
    }
  } else {
    problem(at, "unknown field");
    return false;
  }
  return true;
}

// Keeps the text of the first kMostProblems problems but counts them all. It holds a reference to
// the name, so the string passed in must outlive it.
class RecordingProblems {
 public:
  explicit RecordingProblems(const std::string& name) : name_(name) {}
  void Add(const std::string& where, const std::string& what) {
    ++count_;
    if (lines_.size() < kMostProblems)
      lines_.push_back(fmt::format("{}: {}: {}", name_, where, what));
  }
  // Takes the message of a nested ParseScenario, whose lines already name the input and the place,
  // so they are stored without a new prefix. Each line counts as one problem.
  void AddText(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      ++count_;
      if (lines_.size() < kMostProblems) lines_.push_back(line);
    }
  }
  bool Any() const { return count_ > 0; }
  bool IsFull() const { return count_ >= kMostProblems; }
  std::string Text() const {
    std::string text;
    for (const auto& line : lines_) text += (text.empty() ? "" : "\n") + line;
    // The count passes the number of lines only when some were left out: with 23 problems, 20 are
    // listed and this closing line follows.
    if (count_ > lines_.size()) text += fmt::format("\n{}: and more problems after these", name_);
    return text;
  }

 private:
  const std::string& name_;
  std::vector<std::string> lines_;
  std::size_t count_ = 0;
};

// The header: the version first, as a newer format may say anything after it.
void ReadHeader(const std::string& line, const std::string& name, Scenario& scenario,
                RecordingProblems& problems) {
  RecordingJson header;
  if (const std::string problem = ParseLine(line, header); !problem.empty()) {
    problems.Add("line 1", problem);
    return;
  }
  // Indexing adds a null under a missing key, which the type test then refuses. The header must be
  // an object here, which IsRecording establishes before ParseScenario calls Parse.
  const RecordingJson& version = header[std::string(RecordingFormat::kHeaderKey)];
  if (!version.is_number_unsigned() || version.get<std::uint64_t>() == 0) {
    problems.Add("line 1", "expected \"recording\": the format version, a whole number from 1");
    return;
  }
  // Compared in 64 bits before the value is narrowed to an int: 4294967297 cut to 32 bits would
  // read as version 1.
  if (version.get<std::uint64_t>() > static_cast<std::uint64_t>(RecordingFormat::kVersion)) {
    problems.Add("line 1", fmt::format("a recording of format version {}, newer than this game "
                                       "reads ({}): replay it with a newer build of the game",
                                       version.get<std::uint64_t>(), RecordingFormat::kVersion));
    return;
  }
  Scenario::RecordingInfo info;
  info.version = version.get<int>();
  if (!header.contains("level") || !header["level"].is_string() ||
      header["level"].get<std::string>().empty()) {
    problems.Add("line 1", "expected \"level\": the identity of the level file it was played with");
  } else {
    info.levelIdentity = header["level"].get<std::string>();
  }
  // The recording's own keys have to go before ParseScenario sees the rest: it would report
  // "level" as unknown, and with "recording" left in it would take the text for a recording and
  // come back here.
  header.erase(std::string(RecordingFormat::kHeaderKey));
  header.erase("level");
  for (const char* key : {"input", "frames"}) {
    if (header.contains(key)) {
      problems.Add(fmt::format("line 1: $.{}", key),
                   "a recording's header holds no input: its frames follow, a line each");
      header.erase(key);
    }
  }
  // The rest is a scenario's seed, store and hold, read as a scenario reads them.
  Scenario start;
  std::string error;
  if (!ParseScenario(header.dump(), name + ": line 1", start, error)) problems.AddText(error);
  scenario.seed = start.seed;
  scenario.store = std::move(start.store);
  scenario.hold = std::move(start.hold);
  // Set even if the level or the store was bad, so that Parse goes on and reports the frames'
  // problems too. After the early returns above it stays empty, which tells Parse to stop.
  scenario.recording = info;
}

void ReadFrameLine(const std::string& line, const std::string& where, Scenario& scenario,
                   RecordingProblems& problems) {
  const std::int64_t expected = scenario.recording->frameCount;
  RecordingJson value;
  if (const std::string problem = ParseLine(line, value); !problem.empty()) {
    problems.Add(where, problem);
    return;
  }
  Scenario::FrameInput frame;
  // A field's place reads as in a scenario, after the line: "line 5: $.pointer[0]".
  frame.path = where + ": $";
  const bool isRead = RecordingFormat::ReadFrame(
      value, frame.path, frame,
      [&](const std::string& at, const std::string& what) { problems.Add(at, what); });
  if (!isRead) return;
  // ReadFrame leaves "step" optional because the "frames" of a scenario go through it as well; a
  // recording must have it.
  if (!value.contains("step")) {
    problems.Add(where, "missing \"step\"");
    return;
  }
  if (frame.frame != expected) {
    problems.Add(where, fmt::format("expected frame {} (the frames follow one another from 0), "
                                    "found frame {}",
                                    expected, frame.frame));
    return;
  }
  // Counted only after every check, so a refused line does not move the number expected next.
  ++scenario.recording->frameCount;
  const bool isFed =
      frame.screen || !frame.pointers.empty() || !frame.keys.empty() || !frame.presses.empty();
  // A frame that was fed nothing adds to the count but takes no entry, so `frames` can have gaps
  // in its numbers and be much shorter than frameCount.
  if (isFed) scenario.frames.push_back(std::move(frame));
}

}  // namespace

// The smaller ratio wins, so the whole reference screen fits: 540 by 960 gives 0.5, and 1080 by
// 1080 gives min(1, 0.5625) = 0.5625. The negated test catches NaN as well as zero, and the result
// is safe to divide by.
double RecordingFormat::ReferenceScale(glm::vec2 size) {
  if (!(size.x > 0.0f && size.y > 0.0f)) return 1.0;
  return std::min(static_cast<double>(size.x) / kReferenceWidth,
                  static_cast<double>(size.y) / kReferenceHeight);
}

glm::dvec2 RecordingFormat::ToReference(glm::vec2 windowPoint, glm::vec2 screen) {
  return glm::dvec2(windowPoint) / ReferenceScale(screen);
}

glm::vec2 RecordingFormat::ToWindow(glm::dvec2 referencePoint, glm::vec2 screen) {
  // In double, then rounded once: the window's own float comes back to the last bit.
  return glm::vec2(referencePoint * ReferenceScale(screen));
}

std::string RecordingFormat::LevelIdentity(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (const char c : bytes) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and would
    // change the upper bits, giving the same file another identity on another platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return fmt::format("fnv1a64:{:016x}", hash);
}

bool RecordingFormat::ReadLevelIdentity(const std::string& path, std::string& identity,
                                        std::string& error) {
  // Binary, so that the hash covers the file's own bytes without any translation of line ends.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file marks `bytes` as failed, not `file`, so it still gets an identity: that of no
  // bytes.
  if (file) bytes << file.rdbuf();
  if (!file) {
    error = fmt::format("{}: cannot read the level file", path);
    return false;
  }
  identity = LevelIdentity(bytes.str());
  return true;
}

bool RecordingFormat::IsRecording(const std::string& text) {
  // With no line end, find gives npos and the whole text is taken. A scenario spread over several
  // lines usually starts with a lone "{", which does not parse, and one written on a single line
  // lacks the header key.
  const std::string first = text.substr(0, text.find('\n'));
  RecordingJson header;
  return ParseLine(first, header).empty() && header.is_object() &&
         header.contains(std::string(kHeaderKey));
}

bool RecordingFormat::Parse(const std::string& text, const std::string& name, Scenario& scenario,
                            std::string& error) {
  scenario = Scenario{};
  RecordingProblems problems(name);
  std::size_t start = 0;
  for (std::size_t number = 1; start < text.size() && !problems.IsFull(); ++number) {
    const std::size_t end = text.find('\n', start);
    const std::string where = fmt::format("line {}", number);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    // After a final line end this equals the text's size, so the loop stops without seeing an
    // empty last line.
    start = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) {
      // Every line is written whole, with its end: one without is a file cut short.
      problems.Add(where,
                   "the line has no end: the recording is cut short here (a game killed "
                   "while writing it): remove the line to replay the frames before it");
      break;
    }
    if (number == 1) {
      ReadHeader(line, name, scenario, problems);
      if (!scenario.recording) break;
      continue;
    }
    if (line.empty()) {
      problems.Add(where, "an empty line: a recording has a line for each frame");
      continue;
    }
    // Tested before the line is read, so the last frame accepted is number 431999.
    if (scenario.recording->frameCount >= kMaxRecordedFrames) {
      problems.Add(where, fmt::format("more than {} frames: a recording holds at most two hours",
                                      kMaxRecordedFrames));
      break;
    }
    ReadFrameLine(line, where, scenario, problems);
  }
  // Reached without a problem or a header only for an empty text, as the loop then never runs.
  if (!problems.Any() && !scenario.recording) problems.Add("line 1", "expected the header");
  error = problems.Text();
  return !problems.Any();
}

bool RecordingFormat::ReadFrame(const nlohmann::json& value, const std::string& where,
                                Scenario::FrameInput& frame, const Problem& problem) {
  if (!value.is_object()) {
    problem(where, "expected an object with \"frame\" and the frame's input");
    return false;
  }
  bool ok = true;
  for (const auto& [key, field] : value.items()) {
    const std::string at = where + "." + PrintableText(key, kMaxQuotedText);
    // The call stands before `&& ok` so that it runs even after an earlier field failed; the other
    // way round, only the first bad field would be reported.
    ok = ReadFrameField(key, field, at, frame, problem) && ok;
  }
  if (!value.contains("frame")) {
    problem(where, "missing \"frame\"");
    ok = false;
  }
  return ok;
}

const char* RecordingFormat::KeyName(Key key) {
  for (const auto& [each, name] : kKeyNames) {
    if (each == key) return name;
  }
  return "";
}

bool RecordingFormat::KeyNamed(std::string_view name, Key& key) {
  for (const auto& [each, eachName] : kKeyNames) {
    if (name == eachName) {
      key = each;
      return true;
    }
  }
  return false;
}

}  // namespace sushi
