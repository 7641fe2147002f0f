// The layers of src/ and which way their includes may point. The table below is the one place
// where the allowed directions are written down; this test reads every header and source under
// src/ and reports each include that runs against them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sushi {
namespace {

namespace fs = std::filesystem;

// A layer is a folder of src/. The engine's services each have a folder of their own under
// platform/; the top-level files of platform/ (objects, components, clocks, routines, scenes, log,
// random numbers, input, game events, the engine itself) are the layer "platform".
const std::vector<std::string> kPlatform = {"platform",         "platform/store", "platform/nav",
                                            "platform/trigger", "platform/tween", "platform/anim",
                                            "platform/camera",  "platform/ui",    "platform/audio"};
// The game's folders in the order they build on each other, lowest first, and the level's side
// and main() above them: a folder includes only folders of earlier tiers (and the engine), so no
// two of them include each other. The exceptions below are the only includes against it.
const std::vector<std::vector<std::string>> kOrder = {
    {"core", "effects"},
    {"actors"},
    {"fishing", "economy"},
    {"logistics", "upgrades", "tutorial"},
    {"interaction", "restaurant"},
    {"staff"},
    {"content"},
    {"app"},
};
// The game, by subsystem.
const std::vector<std::string> kGame = {"core",        "effects",    "actors",   "fishing",
                                        "economy",     "logistics",  "upgrades", "tutorial",
                                        "interaction", "restaurant", "staff"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> groups) {
  std::vector<std::string> all;
  for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
  return all;
}

struct LayerRule {
  std::string layer;
  // What the layer may include besides itself.
  std::vector<std::string> mayInclude;
};

// Which way includes may point. A layer always includes itself.
const std::vector<LayerRule>& Rules() {
  static const std::vector<LayerRule> rules = {
      // The engine. The save store sits below everything and is a library of its own.
      {"platform/store", {}},
      // The engine holds the store and runs the trigger world, the tweens and the sounds' fades
      // every frame.
      {"platform", {"platform/store", "platform/trigger", "platform/tween", "platform/audio"}},
      // Sounds started are game events for the trace.
      {"platform/audio", {"platform"}},
      {"platform/nav", {"platform"}},
      {"platform/trigger", {"platform"}},
      {"platform/tween", {"platform"}},
      {"platform/anim", {"platform"}},
      // The camera rig switches its views with an animation controller.
      {"platform/camera", {"platform", "platform/anim"}},
      // UI groups and images fade as tween targets; UI rectangles project world points through the
      // main camera.
      {"platform/ui", {"platform", "platform/tween", "platform/camera"}},

      // The window and the renderer read the scene and the UI model; nothing of the game.
      {"render", kPlatform},

      // The game: each subsystem includes the engine and the subsystems it builds on, and only
      // those, each of them used.
      // The hub only names the types of the scene's player, balance and customer flow and is handed
      // them (the player hands itself over), so core includes none of them.
      {"core", kPlatform},
      // The effects are looks only: they build on the engine alone, and the level's side wires
      // them to the signals of the game they show, so no subsystem includes them.
      {"effects", kPlatform},
      // Units and the player read the game instance and the hub.
      {"actors", Join({kPlatform, {"core"}})},
      // The fisher rides the diving player; the hold's icons set off from the player.
      {"fishing", Join({kPlatform, {"core", "actors"}})},
      // Piles and fields take the player's pickup and payments; the purchaser pays for a unit.
      {"economy", Join({kPlatform, {"core", "actors"}})},
      // The carrier belongs to an actor; a backpack-mode stack takes fish from the hold.
      {"logistics", Join({kPlatform, {"core", "actors", "fishing"}})},
      // Cards take their price from the balance and refresh the fish counter.
      {"upgrades", Join({kPlatform, {"core", "economy", "fishing"}})},
      // The steps follow the payment fields and the balance, move the camera and watch the player.
      {"tutorial", Join({kPlatform, {"core", "actors", "economy"}})},
      // Zones snap and dive the actor, put into and take from stacks, feed the trash, and report to
      // the tutorial trigger and the money goal banner.
      {"interaction", Join({kPlatform, {"core", "actors", "logistics", "tutorial"}})},
      // Counters serve from product stacks and pay onto money piles; payment fields bring counters
      // into the customer flow.
      {"restaurant", Join({kPlatform, {"core", "logistics", "economy"}})},
      // Helpers are actors that carry between stacks and dock at them as the player does.
      {"staff", Join({kPlatform, {"core", "actors", "interaction", "logistics"}})},

      // The level designer's side builds the game's objects; main() builds everything.
      {"content", Join({kPlatform, kGame})},
      {"app", Join({kPlatform, kGame, {"render", "content"}})},
  };
  return rules;
}

// Includes that run against the table on purpose. `from` and `to` are each a file (relative to
// src/) or a whole layer.
struct Exception {
  std::string from;
  std::string to;
  std::string reason;
};

constexpr const char* kPlayerWiring =
    "the player hands itself to its interaction side, its carrier and its purchaser as their "
    "actor";

const std::vector<Exception>& Exceptions() {
  static const std::vector<Exception> exceptions = {
      {"core/instance.h", "upgrades/catcher.h",
       "the game instance owns the catcher statistics, which live as long as it does"},
      {"platform/transform.cpp", "platform/nav/nav_math.h",
       "rotations use the navigation's exactly rounded trigonometry, so both builds read the same "
       "angles"},
      {"platform/joystick.cpp", "platform/ui/canvas.h",
       "the on-screen stick measures its handle range in its canvas's scale"},
      // The player wires its companions on its creation (it hands them itself as their actor), so
      // the one file of the player reaches up to the sides it drives.
      {"actors/player.cpp", "interaction/interactor.h", kPlayerWiring},
      {"actors/player.cpp", "logistics/carrier.h", kPlayerWiring},
      {"actors/player.cpp", "economy/purchaser.h", kPlayerWiring},
  };
  return exceptions;
}

// Headers of outside libraries that only one layer may include, by their path's beginning.
struct OwnedHeader {
  std::vector<std::string> prefixes;
  std::string owner;
  std::string what;
};

const std::vector<OwnedHeader>& OwnedHeaders() {
  static const std::vector<OwnedHeader> owned = {
      {{"GL/", "GLES2/", "GLES3/", "GLFW/", "EGL/"}, "render", "OpenGL and GLFW"},
      {{"sqlite3.h"}, "platform/store", "SQLite"},
      {{"AL/"}, "platform/audio", "OpenAL"},
  };
  return owned;
}

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& prefix) { return text.rfind(prefix, 0) == 0; });
}

// The path of an include line and whether it is quoted ("...") rather than angled (<...>).
struct Include {
  std::string path;
  bool quoted = false;
};

std::optional<Include> ParseInclude(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
  const char close = line[at] == '"' ? '"' : '>';
  const std::size_t end = line.find(close, at + 1);
  if (end == std::string::npos) return std::nullopt;
  return Include{line.substr(at + 1, end - at - 1), close == '"'};
}

// The layer of a path relative to src/: its first folder, or for platform/ its service folder.
// Empty for a path outside every layer of the table.
std::string LayerOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return {};
  std::string layer = path.substr(0, slash);
  if (layer == "platform") {
    const std::size_t next = path.find('/', slash + 1);
    if (next != std::string::npos) layer = path.substr(0, next);
  }
  for (const LayerRule& rule : Rules()) {
    if (rule.layer == layer) return layer;
  }
  return {};
}

const LayerRule& RuleOf(const std::string& layer) {
  return *std::find_if(Rules().begin(), Rules().end(),
                       [&](const LayerRule& rule) { return rule.layer == layer; });
}

// The layers of a rule for a message, with the whole engine and the whole game named as such.
std::string Listed(const std::vector<std::string>& layers) {
  const auto hasAll = [&](const std::vector<std::string>& group) {
    return std::all_of(group.begin(), group.end(), [&](const std::string& layer) {
      return std::find(layers.begin(), layers.end(), layer) != layers.end();
    });
  };
  const bool engine = hasAll(kPlatform);
  const bool game = hasAll(kGame);
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (engine) add("platform with all its folders");
  if (game) add("every game folder");
  for (const std::string& layer : layers) {
    const auto in = [&](const std::vector<std::string>& group) {
      return std::find(group.begin(), group.end(), layer) != group.end();
    };
    if (!(engine && in(kPlatform)) && !(game && in(kGame))) add(layer);
  }
  return text.empty() ? "nothing" : text;
}

struct Violation {
  int line = 0;
  std::string message;
};

// The index in `exceptions` of the first that lets `file` include `included`, or -1.
int ExceptionFor(const std::vector<Exception>& exceptions, const std::string& file,
                 const std::string& included) {
  for (std::size_t i = 0; i < exceptions.size(); ++i) {
    const Exception& e = exceptions[i];
    const bool fromMatches = e.from == file || e.from == LayerOf(file);
    const bool toMatches = e.to == included || e.to == LayerOf(included);
    if (fromMatches && toMatches) return static_cast<int>(i);
  }
  return -1;
}

// Checks the includes of one file; `file` is relative to src/, `exists` says whether a path
// relative to src/ names a file. An include the table forbids is let through by the first of
// `exceptions` that covers it, which is marked in `needed` (one flag per exception) when given.
std::vector<Violation> CheckFile(const std::string& file, const std::string& text,
                                 const std::function<bool(const std::string&)>& exists,
                                 const std::vector<Exception>& exceptions = Exceptions(),
                                 std::vector<bool>* needed = nullptr) {
  std::vector<Violation> found;
  const std::string layer = LayerOf(file);
  if (layer.empty()) {
    found.push_back({0, "lies in a folder with no layer rule: add it to the table"});
    return found;
  }
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::optional<Include> include = ParseInclude(line);
    if (!include) continue;
    const std::string& included = include->path;
    if (!include->quoted) {
      for (const OwnedHeader& owned : OwnedHeaders()) {
        if (StartsWithAny(included, owned.prefixes) && layer != owned.owner) {
          found.push_back({number, "includes <" + included + ">: only " + owned.owner +
                                       " includes " + owned.what + " headers"});
        }
      }
      continue;
    }
    if (!exists(included)) {
      found.push_back({number, "includes \"" + included + "\", which is no file of src/"});
      continue;
    }
    const std::string target = LayerOf(included);
    if (target.empty()) {
      found.push_back(
          {number, "includes \"" + included + "\", in a folder with no layer rule: add it"});
      continue;
    }
    const LayerRule& rule = RuleOf(layer);
    const bool allowed =
        target == layer ||
        std::find(rule.mayInclude.begin(), rule.mayInclude.end(), target) != rule.mayInclude.end();
    if (allowed) continue;
    const int exception = ExceptionFor(exceptions, file, included);
    if (exception >= 0) {
      if (needed != nullptr) (*needed)[static_cast<std::size_t>(exception)] = true;
      continue;
    }
    found.push_back({number, "includes \"" + included + "\": " + layer +
                                 " may include only itself and " + Listed(rule.mayInclude)});
  }
  return found;
}

// A file of src/: its path relative to src/ and its text.
struct SourceText {
  std::string file;
  std::string text;
};

// The exceptions that no include of `sources` needs, because nothing includes what they let
// through any more or the table itself allows it: each is to be removed.
std::vector<Exception> UnneededExceptions(const std::vector<SourceText>& sources,
                                          const std::vector<Exception>& exceptions,
                                          const std::function<bool(const std::string&)>& exists) {
  std::vector<bool> needed(exceptions.size(), false);
  for (const SourceText& source : sources) {
    CheckFile(source.file, source.text, exists, exceptions, &needed);
  }
  std::vector<Exception> unneeded;
  for (std::size_t i = 0; i < exceptions.size(); ++i) {
    if (!needed[i]) unneeded.push_back(exceptions[i]);
  }
  return unneeded;
}

fs::path SourceRoot() {
  return fs::path(SUSHI_TESTS_DIR) / ".." / "src";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every header and source of src/, relative to src/, in a stable order.
std::vector<std::string> SourceFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    files.push_back(entry.path().lexically_relative(SourceRoot()).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ExistsInSource(const std::string& path) {
  return fs::is_regular_file(SourceRoot() / path);
}

TEST(LayerRules, EveryIncludeOfTheSourcesPointsTheAllowedWay) {
  const std::vector<std::string> files = SourceFiles();
  ASSERT_GT(files.size(), 100u) << "src/ not found next to the tests";
  for (const std::string& file : files) {
    const fs::path path = SourceRoot() / file;
    for (const Violation& v : CheckFile(file, ReadFile(path), ExistsInSource)) {
      ADD_FAILURE_AT(path.lexically_normal().string().c_str(), v.line)
          << "src/" << file << ":" << v.line << " " << v.message;
    }
  }
}

std::vector<SourceText> Sources() {
  std::vector<SourceText> sources;
  for (const std::string& file : SourceFiles()) {
    sources.push_back({file, ReadFile(SourceRoot() / file)});
  }
  return sources;
}

// An exception, of a file or of a whole layer, that no include needs any more is removed from the
// list.
TEST(LayerRules, EveryListedExceptionIsStillInUse) {
  for (const Exception& e : UnneededExceptions(Sources(), Exceptions(), ExistsInSource)) {
    ADD_FAILURE() << "no include of src/ needs the exception " << e.from << " -> " << e.to << " ("
                  << e.reason << "): remove it";
  }
}

// The tier of a layer in the order, or -1 for a layer outside it.
int TierOf(const std::string& layer) {
  for (std::size_t tier = 0; tier < kOrder.size(); ++tier) {
    const std::vector<std::string>& layers = kOrder[tier];
    if (std::find(layers.begin(), layers.end(), layer) != layers.end()) {
      return static_cast<int>(tier);
    }
  }
  return -1;
}

// The table follows the order: each folder of it may include folders of lower tiers only, so no
// two of them include each other; the file exceptions are the only includes against it.
TEST(LayerRules, TheTablePointsDownTheOrderOnly) {
  for (const std::string& layer : kGame) {
    EXPECT_GE(TierOf(layer), 0) << layer << " is a game folder with no place in the order";
  }
  for (const LayerRule& rule : Rules()) {
    const int from = TierOf(rule.layer);
    if (from < 0) continue;
    for (const std::string& target : rule.mayInclude) {
      const int to = TierOf(target);
      EXPECT_LT(to, from) << rule.layer << " may include " << target
                          << ", which is not below it in the order";
    }
  }
  for (const Exception& e : Exceptions()) {
    EXPECT_FALSE(TierOf(e.from) >= 0 && TierOf(e.to) >= 0)
        << "the exception " << e.from << " -> " << e.to
        << " lets a whole folder include another: a direction down the order goes into the table, "
           "one against it is a single file's exception";
  }
}

// Each direction the table allows between two game folders is taken by at least one include, so
// that the table says no more than the code does.
TEST(LayerRules, EveryAllowedDirectionBetweenGameFoldersIsInUse) {
  std::set<std::pair<std::string, std::string>> used;
  for (const SourceText& source : Sources()) {
    std::istringstream lines(source.text);
    std::string line;
    while (std::getline(lines, line)) {
      const std::optional<Include> include = ParseInclude(line);
      if (include && include->quoted) used.emplace(LayerOf(source.file), LayerOf(include->path));
    }
  }
  for (const std::string& layer : kGame) {
    for (const std::string& target : RuleOf(layer).mayInclude) {
      if (std::find(kGame.begin(), kGame.end(), target) == kGame.end()) continue;
      EXPECT_TRUE(used.count({layer, target}) > 0)
          << "no file of " << layer << " includes " << target << ": remove it from the table";
    }
  }
}

// The checker itself, on made-up files: each wrong include is caught with the rule it breaks.
TEST(LayerRules, CheckerCatchesEachKindOfWrongInclude) {
  const auto exists = [](const std::string& path) { return path != "core/gone.h"; };
  struct Case {
    std::string file;
    std::string text;
    std::string expected;  // part of the one message expected; empty for none
  };
  const std::vector<Case> cases = {
      {"core/hub.cpp", "#include \"actors/player.h\"",
       "core may include only itself and platform with all its folders"},
      {"core/hub.cpp", "#include \"platform/ui/ui_group.h\"\n#include \"core/tools.h\"", ""},
      {"core/instance.h", "#include \"upgrades/catcher.h\"", ""},
      {"core/tools.h", "#include \"upgrades/catcher.h\"", "may include only itself"},
      {"economy/field.cpp", "#include \"tutorial/trigger.h\"", "economy may include only"},
      {"interaction/zone.cpp", "#include \"tutorial/trigger.h\"", ""},
      {"economy/field.cpp", "#include \"restaurant/service.h\"", "economy may include only"},
      {"fishing/fisher.cpp", "#include \"upgrades/catcher.h\"", "fishing may include only"},
      {"actors/unit.cpp", "#include \"economy/purchaser.h\"", "actors may include only"},
      {"actors/player.cpp", "#include \"economy/purchaser.h\"", ""},
      {"actors/player.cpp", "#include \"economy/money.h\"", "actors may include only"},
      {"logistics/stack.cpp", "#include \"tutorial/trigger.h\"", "logistics may include only"},
      {"platform/store/x.cpp", "#include \"platform/engine.h\"",
       "platform/store may include only "
       "itself and nothing"},
      {"platform/nav/x.cpp", "#include \"platform/ui/canvas.h\"", "platform/nav may include only"},
      {"platform/engine.cpp", "#include \"core/instance.h\"", "platform may include only"},
      {"render/draw.cpp", "#include \"content/model.h\"", "render may include only"},
      {"render/draw.cpp", "#include \"platform/ui/ui_image.h\"", ""},
      {"tutorial/step.cpp", "#include \"economy/payment_field.h\"", ""},
      {"tutorial/step.cpp", "#include \"logistics/stack.h\"", "tutorial may include only"},
      {"app/main.cpp", "#include \"render/window.h\"\n#include \"content/model.h\"", ""},
      {"core/x.cpp", "  #  include \"core/gone.h\"", "which is no file of src/"},
      {"core/x.cpp", "#include \"shaders/x.h\"", "in a folder with no layer rule"},
      {"physics/x.cpp", "#include \"core/tools.h\"", "lies in a folder with no layer rule"},
      {"platform/physics/x.cpp", "", "lies in a folder with no layer rule"},
      {"core/x.cpp", "#include <AL/al.h>", "only platform/audio includes OpenAL"},
      {"platform/audio/openal_backend.cpp", "#include <AL/al.h>\n#include <AL/alc.h>", ""},
      {"core/x.cpp", "#include <GLFW/glfw3.h>", "only render includes OpenGL and GLFW headers"},
      {"platform/x.cpp", "#include <GLES3/gl3.h>", "only render includes OpenGL"},
      {"render/gl.cpp", "#include <GL/glcorearb.h>\n#include <GLFW/glfw3.h>", ""},
      {"platform/engine.cpp", "#include <sqlite3.h>", "only platform/store includes SQLite"},
      {"platform/store/sqlite_store.cpp", "#include <sqlite3.h>", ""},
      {"core/x.cpp", "#include <glm/glm.hpp>\n#include <string>", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Violation> found = CheckFile(c.file, c.text, exists);
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << c.file << ": " << c.text << "\n  got: " << found[0].message;
    } else {
      ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.text;
      EXPECT_NE(found[0].message.find(c.expected), std::string::npos)
          << c.file << ": " << c.text << "\n  got: " << found[0].message;
    }
  }
  const std::vector<Violation> second =
      CheckFile("core/x.cpp", "#include \"core/tools.h\"\n\n#include \"economy/money.h\"", exists);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].line, 3) << "the violation carries its line";
}

// The in-use check on made-up files: an exception of a file or of a whole layer is unneeded when no
// include takes it, or when the table allows what it lets through anyway.
TEST(LayerRules, InUseCheckFindsEachUnneededException) {
  const auto exists = [](const std::string&) { return true; };
  const std::vector<Exception> exceptions = {
      {"core/instance.h", "upgrades/catcher.h", "taken"},
      {"core/instance.h", "upgrades/card.h", "no such include"},
      {"economy", "tutorial", "taken by a whole layer"},
      {"fishing", "upgrades", "no such include in the layer"},
      {"interaction", "tutorial", "the table allows it"},
  };
  const std::vector<SourceText> sources = {
      {"core/instance.h", "#include \"upgrades/catcher.h\""},
      {"economy/field.cpp", "#include \"tutorial/trigger.h\""},
      {"fishing/fisher.cpp", "#include \"core/instance.h\""},
      {"interaction/zone.cpp", "#include \"tutorial/trigger.h\""},
  };
  std::vector<std::string> unneeded;
  for (const Exception& e : UnneededExceptions(sources, exceptions, exists)) {
    unneeded.push_back(e.from + " -> " + e.to);
  }
  EXPECT_EQ(unneeded, (std::vector<std::string>{"core/instance.h -> upgrades/card.h",
                                                "fishing -> upgrades", "interaction -> tutorial"}));
}

}  // namespace
}  // namespace sushi
