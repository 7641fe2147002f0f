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
// The game, by subsystem.
const std::vector<std::string> kGame = {"core",      "actors",     "interaction",
                                        "logistics", "restaurant", "economy",
                                        "fishing",   "upgrades",   "tutorial"};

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

      // The game: each subsystem includes the engine and the subsystems it builds on. The fish
      // hold belongs to the game instance, so reaching the hold means including core. The tutorial
      // sits on top: below it, only the hooks listed among the exceptions include it.
      // The hub only names the types of the scene's player, balance and customer flow and is handed
      // them (the player hands itself over), so core includes none of them.
      {"core", kPlatform},
      // The player's companions: the interaction side, the carrier, the purchaser; the catcher
      // statistics set its swimming speed, backpack and costume.
      {"actors", Join({kPlatform, {"core", "interaction", "logistics", "economy", "upgrades"}})},
      // Zones snap and dive the actor, put into and take from stacks, feed the trash.
      {"interaction", Join({kPlatform, {"core", "actors", "logistics"}})},
      // The carrier belongs to an actor; a backpack-mode stack takes fish from the hold.
      {"logistics", Join({kPlatform, {"core", "actors", "fishing"}})},
      // Counters serve from product stacks and pay onto money piles.
      {"restaurant", Join({kPlatform, {"core", "logistics", "economy"}})},
      // Piles take the player's pickup; payment fields bring counters into the customer flow.
      {"economy", Join({kPlatform, {"core", "actors", "restaurant"}})},
      // The fisher rides the diving player; the field and the fisher read the catcher statistics.
      {"fishing", Join({kPlatform, {"core", "actors", "upgrades"}})},
      // Cards take their price from the balance and refresh the fish counter.
      {"upgrades", Join({kPlatform, {"core", "economy", "fishing"}})},
      {"tutorial", Join({kPlatform, kGame})},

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

const std::vector<Exception>& Exceptions() {
  static const std::vector<Exception> exceptions = {
      {"core/instance.h", "upgrades/catcher.h",
       "the game instance owns the catcher statistics, which live as long as it does"},
      {"platform/transform.cpp", "platform/nav/nav_math.h",
       "rotations use the navigation's exactly rounded trigonometry, so both builds read the same "
       "angles"},
      {"platform/joystick.cpp", "platform/ui/canvas.h",
       "the on-screen stick measures its handle range in its canvas's scale"},
      // The tutorial's hooks in the layers below it: a finished zone executes the tutorial trigger
      // on its object and refreshes the money goal banner, a purchased payment field reports to
      // its tutorial trigger, and every change of the balance refreshes the banner.
      {"interaction", "tutorial", "zones report to the tutorial trigger and the money goal banner"},
      {"economy", "tutorial",
       "payment fields report to the tutorial trigger; the balance refreshes the money goal"},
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

const Exception* ExceptionFor(const std::string& file, const std::string& included) {
  for (const Exception& e : Exceptions()) {
    const bool fromMatches = e.from == file || e.from == LayerOf(file);
    const bool toMatches = e.to == included || e.to == LayerOf(included);
    if (fromMatches && toMatches) return &e;
  }
  return nullptr;
}

// Checks the includes of one file; `file` is relative to src/, `exists` says whether a path
// relative to src/ names a file.
std::vector<Violation> CheckFile(const std::string& file, const std::string& text,
                                 const std::function<bool(const std::string&)>& exists) {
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
    if (allowed || ExceptionFor(file, included) != nullptr) continue;
    found.push_back({number, "includes \"" + included + "\": " + layer +
                                 " may include only itself and " + Listed(rule.mayInclude)});
  }
  return found;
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

// A file-to-file exception that nothing needs any more is removed from the list.
TEST(LayerRules, EveryListedFileExceptionIsStillInUse) {
  for (const Exception& e : Exceptions()) {
    if (!ExistsInSource(e.from)) {
      EXPECT_FALSE(fs::path(e.from).has_extension())
          << "the exception for " << e.from << " names a file that does not exist";
      continue;
    }
    const std::string text = ReadFile(SourceRoot() / e.from);
    EXPECT_NE(text.find("#include \"" + e.to + "\""), std::string::npos)
        << e.from << " no longer includes " << e.to << ": remove its exception";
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
      {"economy/field.cpp", "#include \"tutorial/trigger.h\"", ""},
      {"logistics/stack.cpp", "#include \"tutorial/trigger.h\"", "logistics may include only"},
      {"platform/store/x.cpp", "#include \"platform/engine.h\"",
       "platform/store may include only "
       "itself and nothing"},
      {"platform/nav/x.cpp", "#include \"platform/ui/canvas.h\"", "platform/nav may include only"},
      {"platform/engine.cpp", "#include \"core/instance.h\"", "platform may include only"},
      {"render/draw.cpp", "#include \"content/model.h\"", "render may include only"},
      {"render/draw.cpp", "#include \"platform/ui/ui_image.h\"", ""},
      {"tutorial/step.cpp", "#include \"economy/payment_field.h\"", ""},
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

}  // namespace
}  // namespace sushi
