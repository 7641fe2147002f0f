/*
 * Turns a scenario's JSON text into a Scenario and checks it in stages. ParseScenario looks at
 * form and ranges alone, and passes a recording on to RecordingFormat::Parse. LoadScenario reads a
 * file through it and then has FindLevelFiles resolve the level paths. CheckScenarioNames and
 * CheckRecordingLevel compare the result with the level being played, so they are separate calls
 * for a scenario that has already parsed. The readers go on past a bad value where they can, and
 * gather problems with their JSON places, so that one run shows as many as possible.
 */
#include "app/scenario.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/game_keys.h"
#include "app/recording_format.h"
#include "content/level/json_reader.h"
#include "content/level_data.h"
#include "content/looks/mute_button.h"
#include "content/scenes/game_content.h"
#include "content/scenes/water_scene.h"
#include "platform/debug_log.h"
#include "platform/nav/nav_box.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

// A scenario is a flat file: its deepest value (an input entry's stick) sits at depth 4. The limit
// leaves room for that and keeps a hand-made or damaged file from nesting without end.
constexpr std::size_t kMaxDepth = 16;
// The most input entries and the most fish in the hold: a timeline of an entry every frame for
// over 27 minutes, and a hold far past any catcher's capacity.
constexpr std::size_t kMaxInputEntries = 100000;
constexpr std::size_t kMaxHoldFish = 10000;
// Outside text quoted in a message (a key, a library's words) is cut to this many bytes.
constexpr std::size_t kMaxQuoted = 80;

std::string Quoted(std::string_view text) {
  return PrintableText(text, kMaxQuoted);
}

// A JSON number as a float field takes it: finite, and within the range of a float.
bool FitsFloat(const Json& value) {
  // The value must be a number already, or get throws. 1e39 is a fine double but too large for a
  // float, whose largest value is about 3.4e38, so it is refused here before the conversion.
  const double number = value.get<double>();
  return std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max();
}

// Gathers messages as "name: place: what". It refers to the name without copying it, so the string
// must outlive the object.
class Problems {
 public:
  explicit Problems(const std::string& name) : name_(name) {}
  void Add(const std::string& where, const std::string& what) {
    lines_.push_back(fmt::format("{}: {}: {}", name_, where, what));
  }
  bool Any() const { return !lines_.empty(); }
  std::string Text() const {
    std::string text;
    for (const auto& line : lines_) text += (text.empty() ? "" : "\n") + line;
    return text;
  }

 private:
  const std::string& name_;
  std::vector<std::string> lines_;
};

void ReadSeed(const Json& value, Scenario& scenario, Problems& problems) {
  // JSON parses every whole number of at least 0 as unsigned.
  if (!value.is_number_unsigned()) {
    problems.Add("$.seed", "expected a whole number of at least 0");
    return;
  }
  scenario.seed = value.get<std::uint64_t>();
}

// How a number is written decides the type stored: 1 becomes an int and 1.0 a float. GameKeys
// later checks each value against its key. A bad entry is reported and left out, and the rest are
// still read.
void ReadStore(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_object()) {
    problems.Add("$.store", "expected an object of keys and numbers");
    return;
  }
  for (const auto& [key, entry] : value.items()) {
    const std::string where = fmt::format("$.store.{}", Quoted(key));
    if (key.empty()) {
      problems.Add(where, "a key must not be empty");
    } else if (entry.is_number_float() && !FitsFloat(entry)) {
      problems.Add(where, "number out of the range of a float");
    } else if (entry.is_number_float()) {
      scenario.store.push_back({key, entry.get<float>()});
    } else if (entry.is_number_integer()) {
      // The library counts unsigned numbers as integers too. They are capped at 2^62 before the
      // cast to a signed type, or 18446744073709551615 would turn into -1 and pass the range test
      // below; capped, it stays far too large and is refused.
      const auto wide = entry.is_number_unsigned()
                            ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                  entry.get<std::uint64_t>(), std::uint64_t{1} << 62))
                            : entry.get<std::int64_t>();
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        problems.Add(where, "integer out of range");
      } else {
        scenario.store.push_back({key, static_cast<int>(wide)});
      }
    } else {
      problems.Add(where, "expected a number");
    }
  }
}

// Reads one timeline entry and adds it only when nothing in it was wrong. `ok` remembers a failure
// while the loop goes on, so one pass reports the problems of all its fields.
void ReadInputEntry(const Json& value, const std::string& where, Scenario& scenario,
                    Problems& problems) {
  if (!value.is_object()) {
    problems.Add(where,
                 "expected an object with \"at\" and \"stick\", \"press\", \"walk_to\" or "
                 "\"level\"");
    return;
  }
  Scenario::InputEntry entry;
  // The place in the file is kept with the entry because ReadInput sorts the list afterwards;
  // later messages still point to where the entry was written.
  entry.path = where;
  bool ok = true;
  for (const auto& [key, field] : value.items()) {
    const std::string at = where + "." + Quoted(key);
    if (key == "at") {
      if (!field.is_number() || !std::isfinite(field.get<double>()) || field.get<double>() < 0.0) {
        problems.Add(at, "expected a number of seconds of at least 0");
        ok = false;
      } else {
        entry.at = field.get<double>();
      }
    } else if (key == "stick") {
      const bool shaped =
          field.is_array() && field.size() == 2 && field[0].is_number() && field[1].is_number();
      if (!shaped) {
        problems.Add(at, "expected an array of two numbers");
        ok = false;
        continue;
      }
      // Checked as read, before the values become floats.
      const double x = field[0].get<double>();
      const double y = field[1].get<double>();
      // As a float, 1.00000001 would round to 1 and slip through, hence the test on the doubles.
      // Written as a negation, it would refuse NaN as well.
      if (!(std::abs(x) <= 1.0 && std::abs(y) <= 1.0)) {
        problems.Add(at, "each value must lie in -1..1");
        ok = false;
        continue;
      }
      const glm::vec2 stick(static_cast<float>(x), static_cast<float>(y));
      entry.stick = stick;
    } else if (key == "walk_to") {
      if (!field.is_string() || field.get<std::string>().empty()) {
        problems.Add(at, "expected the name of a station");
        ok = false;
      } else {
        entry.walkTo = field.get<std::string>();
      }
    } else if (key == "press") {
      if (!field.is_string() || field.get<std::string>().empty()) {
        problems.Add(at, "expected the name of a control");
        ok = false;
      } else {
        entry.press = field.get<std::string>();
      }
    } else if (key == "level") {
      if (!field.is_string() || field.get<std::string>().empty()) {
        problems.Add(at, "expected the path of a level file");
        ok = false;
      } else {
        entry.level = field.get<std::string>();
      }
    } else {
      problems.Add(at, "unknown field");
      ok = false;
    }
  }
  if (!value.contains("at")) {
    problems.Add(where, "missing \"at\"");
    ok = false;
  }
  // Counts the keys that are present, not those read without error, so a malformed "stick" gives
  // its own message and not a second one about a missing action. "stick" together with "press"
  // counts 2 and is refused.
  const int actions =
      static_cast<int>(value.contains("stick")) + static_cast<int>(value.contains("press")) +
      static_cast<int>(value.contains("walk_to")) + static_cast<int>(value.contains("level"));
  if (actions != 1) {
    problems.Add(where,
                 "needs exactly one of \"stick\", \"press\" and \"walk_to\", or a \"level\"");
    ok = false;
  }
  if (ok) scenario.input.push_back(entry);
}

void ReadInput(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_array()) {
    problems.Add("$.input", "expected an array of input entries");
    return;
  }
  // Tested before the loop, so an oversized list costs one message and no reading of its entries.
  if (value.size() > kMaxInputEntries) {
    problems.Add("$.input", fmt::format("expected at most {} input entries, found {}",
                                        kMaxInputEntries, value.size()));
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    ReadInputEntry(value[i], fmt::format("$.input[{}]", i), scenario, problems);
  }
  // A stable sort keeps entries of the same time in file order: times 2, 0.5, 2 come out as the
  // second, first and third entry.
  std::stable_sort(scenario.input.begin(), scenario.input.end(),
                   [](const auto& a, const auto& b) { return a.at < b.at; });
}

void ReadHold(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_array()) {
    problems.Add("$.hold", "expected an array of fish kind names");
    return;
  }
  if (value.size() > kMaxHoldFish) {
    problems.Add("$.hold", fmt::format("expected at most {} fish kind names, found {}",
                                       kMaxHoldFish, value.size()));
    return;
  }
  // Bad names are left out, so an index in `hold` matches the file only when there was no problem.
  // CheckScenarioNames builds its places from these indices and therefore needs a scenario that
  // parsed.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string() || value[i].get<std::string>().empty()) {
      problems.Add(fmt::format("$.hold[{}]", i), "expected the name of a fish kind");
    } else {
      scenario.hold.push_back(value[i].get<std::string>());
    }
  }
}

void ReadFrames(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_array()) {
    problems.Add("$.frames", "expected an array of frames' input");
    return;
  }
  if (value.size() > kMaxInputEntries) {
    problems.Add("$.frames", fmt::format("expected at most {} frames, found {}", kMaxInputEntries,
                                         value.size()));
    return;
  }
  // Unlike a recording's lines, these frames may skip numbers and need no "step". ReadFrame does
  // the field checks, with its problems passed on to this scenario's list.
  for (std::size_t i = 0; i < value.size(); ++i) {
    Scenario::FrameInput frame;
    frame.path = fmt::format("$.frames[{}]", i);
    const bool isRead = RecordingFormat::ReadFrame(
        value[i], frame.path, frame,
        [&](const std::string& where, const std::string& what) { problems.Add(where, what); });
    if (!isRead) continue;
    // One entry a frame, in order: two for one frame would leave which plays first to chance.
    if (!scenario.frames.empty() && frame.frame <= scenario.frames.back().frame) {
      // The comparison is with the last frame kept: after 0 and 5, another 5 or a 3 is refused,
      // while 9 is still welcome.
      problems.Add(frame.path + ".frame",
                   fmt::format("frame {} comes after frame {}: the frames go in order, each once",
                               frame.frame, scenario.frames.back().frame));
      continue;
    }
    scenario.frames.push_back(std::move(frame));
  }
}

// Names and keys the game knows ------------------------------------------------------------------

std::string Listed(const std::vector<std::string>& names) {
  // Each name goes in quotes with a comma before all but the first, as in "a", "b"; an empty list
  // gives an empty text.
  std::string listed;
  for (const std::string& each : names)
    listed += fmt::format("{}\"{}\"", listed.empty() ? "" : ", ", each);
  return listed;
}

// Whether the entry's spot lies on one of its own footprints, grown by the player's radius as the
// navigation surface grows them: no walk can end there. An entry a payment field has yet to build
// counts too, as the walk would end inside it once it stands.
bool IsOnItsOwnFootprint(const LayoutEntry& entry, const LevelData& level) {
  // A kind may come without footprints, and then nothing stands in the way of its spot.
  if (!entry.kind->footprints) return false;
  const glm::vec2 spot{entry.position.x, entry.position.z};
  for (const NavObstacle& footprint : entry.kind->footprints(entry)) {
    const NavBox box({footprint.centre.x, footprint.centre.z},
                     {footprint.halfExtents.x, footprint.halfExtents.z},
                     NavSinCosDegrees(footprint.yawDegrees));
    // The radius matters because the spot has to hold the player's centre: a box 0.5 deep each
    // way, with its middle 1 away, leaves the spot free for a radius of 0.4 (0.9 in all) but
    // covers it for 0.6 (1.1).
    if (box.Grown(level.player.agent.radius).Contains(spot)) return true;
  }
  return false;
}

// The kinds of the level's entries a walk may go to, as "a, b and c".
std::string WalkableKinds(const LevelData& level) {
  std::vector<std::string> kinds;
  for (const LayoutEntry& entry : level.layout.entries) {
    // The same two tests by which CheckScenarioNames refuses a walk, so the message never suggests
    // a kind that has no usable entry in this level.
    if (!entry.kind->placed || IsOnItsOwnFootprint(entry, level)) continue;
    if (std::find(kinds.begin(), kinds.end(), entry.kind->name) == kinds.end()) {
      kinds.push_back(entry.kind->name);
    }
  }
  // Sorted, so the message does not depend on the order of the layout.
  std::sort(kinds.begin(), kinds.end());
  std::string text;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The last of several kinds takes " and ", the ones between take a comma: two give "a and b",
    // three give "a, b and c".
    text += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
  }
  return text;
}

}  // namespace

// The names a "press" may use, in the order the error messages list them. CheckScenarioNames
// refuses any other, so a new control has to be added here before a scenario can press it.
std::vector<std::string> NamedControls() {
  return {kOpenUpgradesControl,
          kCloseUpgradesControl,
          UpgradeManager::kSpeedControl,
          UpgradeManager::kCapacityControl,
          UpgradeManager::kDiveControl,
          kCloseHintControl,
          kMuteControl};
}

bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
  // Must come before the text is parsed as a whole, since a recording of several lines is not one
  // JSON value. ReadHeader calls back into this function, but with the header key removed, so the
  // call goes on below.
  if (RecordingFormat::IsRecording(text)) {
    return RecordingFormat::Parse(text, name, scenario, error);
  }
  scenario = Scenario{};
  Problems problems(name);
  Json root;
  bool isTooDeep = false;
  // Values nested past the limit are dropped while they are read, so none is ever kept; the rest
  // is read on, and bad JSON anywhere is the problem before the nesting.
  try {
    // False means that something was nested too deep. It is only noted here, because a syntax
    // error further on is to be reported in its place.
    isTooDeep = !ParseJsonWithin(text, kMaxDepth, root, WhenTooDeep::kReadOn);
  } catch (const Json::out_of_range& e) {
    problems.Add("$", JsonNumberTooBig(text, e));
  } catch (const Json::parse_error& e) {
    problems.Add("$", JsonSyntaxError(e));
  } catch (const Json::exception& e) {
    problems.Add("$", fmt::format("not valid JSON ({})", Quoted(e.what())));
  }
  if (!problems.Any() && isTooDeep) {
    problems.Add("$", fmt::format("nested deeper than {} levels", kMaxDepth));
  }
  // Stops before `root` is looked at: after a failed read it is incomplete, and going through it
  // would add misleading problems.
  if (problems.Any()) {
    error = problems.Text();
    return false;
  }
  if (!root.is_object()) {
    problems.Add("$", "expected an object with \"seed\", \"store\", \"hold\" and \"input\"");
  } else {
    // Each reader fills only its own part of the scenario, so the order in which the keys come
    // does not matter.
    for (const auto& [key, value] : root.items()) {
      if (key == "seed") {
        ReadSeed(value, scenario, problems);
      } else if (key == "store") {
        ReadStore(value, scenario, problems);
      } else if (key == "input") {
        ReadInput(value, scenario, problems);
      } else if (key == "hold") {
        ReadHold(value, scenario, problems);
      } else if (key == "frames") {
        ReadFrames(value, scenario, problems);
      } else {
        problems.Add("$." + Quoted(key), "unknown field");
      }
    }
  }
  // Empty on success. On failure the scenario may hold the parts that were read well, so the
  // return value has to be checked before it is used.
  error = problems.Text();
  return !problems.Any();
}

bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error) {
  // The path also serves as the name, which puts it in front of each problem and lets
  // FindLevelFiles work out the folder.
  const bool read = LoadJsonFile(
      path, "scenario",
      [&](const std::string& text, std::string& problems) {
        return ParseScenario(text, path, scenario, problems);
      },
      error);
  // Level files are looked for only after a good parse; otherwise FindLevelFiles would replace the
  // parse errors in `error` with its own.
  return read && FindLevelFiles(scenario, path, error);
}

// Rewrites the entries in place: "levels/b.json" in the scenario "runs/a.json" becomes
// "runs/levels/b.json". Call it once for a scenario, as a second call with a relative name would
// put the folder in front again.
bool FindLevelFiles(Scenario& scenario, const std::string& name, std::string& error) {
  Problems problems(name);
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  for (Scenario::InputEntry& entry : scenario.input) {
    if (entry.level.empty()) continue;
    // Joining with an absolute path drops the folder, so an absolute level path is used as it
    // stands.
    const std::filesystem::path file = folder / entry.level;
    std::error_code failed;
    // The form with an error code returns false for a path that cannot be looked up, where the
    // other form could throw.
    if (!std::filesystem::is_regular_file(file, failed)) {
      problems.Add(entry.path + ".level",
                   fmt::format("no level file at \"{}\" (a path from the scenario's folder)",
                               Quoted(file.string())));
      continue;
    }
    entry.level = file.string();
  }
  error = problems.Text();
  return !problems.Any();
}

// Checks the names in the scenario against the level and the game's controls, which the text alone
// cannot settle. It changes nothing in the scenario and reports every unknown name, not just the
// first.
bool CheckScenarioNames(const Scenario& scenario, const LevelData& level, const std::string& name,
                        std::string& error) {
  Problems problems(name);
  for (std::size_t i = 0; i < scenario.hold.size(); ++i) {
    if (level.kinds.FindFish(scenario.hold[i]) == nullptr) {
      problems.Add(fmt::format("$.hold[{}]", i),
                   fmt::format("no fish kind named \"{}\" in the level", Quoted(scenario.hold[i])));
    }
  }
  const GameKeys keys(level);
  // A recording's store is a save as the game left it: whatever it holds, the game wrote.
  const std::vector<Scenario::StoreEntry> noEntries;
  // Both choices are const vectors of one type, so the loop runs over the one picked without
  // copying it.
  for (const Scenario::StoreEntry& entry : scenario.recording ? noEntries : scenario.store) {
    const std::string problem = keys.Problem(entry.key, entry.value);
    if (!problem.empty()) problems.Add(fmt::format("$.store.{}", Quoted(entry.key)), problem);
  }
  const std::vector<std::string> controls = NamedControls();
  for (const Scenario::InputEntry& entry : scenario.input) {
    // An empty `press` means that the entry does something else, since an entry has exactly one
    // action; `walkTo` is skipped below for the same reason.
    if (!entry.press.empty() &&
        std::find(controls.begin(), controls.end(), entry.press) == controls.end()) {
      problems.Add(entry.path + ".press", fmt::format("no control named \"{}\" in the game (its "
                                                      "controls: {})",
                                                      Quoted(entry.press), Listed(controls)));
    }
    if (entry.walkTo.empty()) continue;
    const LayoutEntry* station = level.layout.Find(entry.walkTo);
    // The null test has to come first. An entry whose kind is not placed is treated like a name
    // that does not exist.
    if (station == nullptr || !station->kind->placed) {
      problems.Add(entry.path + ".walk_to",
                   fmt::format("no station named \"{}\" in the level", Quoted(entry.walkTo)));
    } else if (IsOnItsOwnFootprint(*station, level)) {
      problems.Add(entry.path + ".walk_to",
                   fmt::format("\"{}\" is a {} and stands on its own footprint, where no one can "
                               "stand: walk to a place one stands on, an entry of the kinds {}",
                               Quoted(entry.walkTo), station->kind->name, WalkableKinds(level)));
    }
  }
  for (const Scenario::FrameInput& frame : scenario.frames) {
    for (std::size_t i = 0; i < frame.presses.size(); ++i) {
      if (std::find(controls.begin(), controls.end(), frame.presses[i]) != controls.end()) continue;
      // A frame with any bad name was dropped while reading, so `i` is also the position in the
      // file's "press" list.
      problems.Add(fmt::format("{}.press[{}]", frame.path, i),
                   fmt::format("no control named \"{}\" in the game (its controls: {})",
                               Quoted(frame.presses[i]), Listed(controls)));
    }
  }
  error = problems.Text();
  return !problems.Any();
}

bool CheckRecordingLevel(const Scenario& scenario, const std::string& levelIdentity,
                         const std::string& name, std::string& error) {
  // A scenario that is not a recording names no level and passes. The identity is a hash of the
  // file's bytes, so even a change of spacing in the level file counts as another level. `error`
  // is left alone on success.
  if (!scenario.recording || scenario.recording->levelIdentity == levelIdentity) return true;
  error = fmt::format(
      "{}: line 1: recorded with another level file ({}; the level file of this run is {}): "
      "replay it with the level file it was played with (--level FILE)",
      name, Quoted(scenario.recording->levelIdentity), levelIdentity);
  return false;
}

}  // namespace sushi
