#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace sushi {

// A scripted run: store contents to start with, the fish hold's contents, a seed, and an input
// timeline.
//   { "seed": 7,
//     "store": { "money": 900, "position_x": 1.5 },
//     "hold": [ "salmon_fish", "salmon_fish" ],
//     "input": [ { "at": 0.5, "stick": [1, 0] }, { "at": 2.0, "press": "OpenUpgrades" },
//                { "at": 3.0, "walk_to": "SalmonDrop" } ] }
// A store number written with a fraction or an exponent is a float, otherwise an int.
// It may also give input frame by frame, as a recording does (app/recording_format.h):
//     "frames": [ { "frame": 30, "screen": [540, 960], "pointer": [["down", 0, 540, 1400]] },
//                 { "frame": 31, "keys": { "W": true } }, { "frame": 90, "press": ["OpenUpgrades"]
//                 } ]
// A recording (JSON lines, a header and one line a frame) reads into the same scenario.
struct Scenario {
  struct StoreEntry {
    std::string key;
    std::variant<int, float> value;
  };
  struct InputEntry {
    double at = 0.0;  // game clock, seconds
    std::optional<glm::vec2> stick;
    std::string press;
    // A station's name: the stick walks the player there.
    std::string walkTo;
    // A level file, read at that moment and swapped in for the level in play (app/level_swap.h).
    // As written in the file until LoadScenario (FindLevelFiles) puts the scenario's folder
    // before it.
    std::string level;
    std::string path;  // "$.input[3]", for problems found once the level is known
  };

  // A pointer event in reference pixels (app/recording_format.h), turned into window pixels as
  // it plays, by the screen size of its frame.
  struct PointerInput {
    PointerEvent::Type type = PointerEvent::Type::Down;
    int id = 0;
    glm::dvec2 reference{0.0};
  };
  // What one frame of the game is fed at its start, before anything of it runs.
  struct FrameInput {
    std::int64_t frame = 0;           // the trace's frame number
    std::optional<glm::vec2> screen;  // the window's size in pixels, from this frame on
    std::vector<PointerInput> pointers;
    std::vector<std::pair<Key, bool>> keys;  // keys going down (true) or up
    std::vector<std::string> presses;        // named controls clicked
    std::string path;                        // "$.frames[3]" or "line 5"
  };
  // What a recording's header says.
  struct RecordingInfo {
    int version = 0;
    std::string levelIdentity;    // of the level file it was played with
    std::int64_t frameCount = 0;  // frames recorded: the replay's length
  };

  std::optional<std::uint64_t> seed;
  std::vector<StoreEntry> store;
  std::vector<InputEntry> input;  // in the order of `at` (stable for equal times)
  // Fish kind names, oldest first.
  std::vector<std::string> hold;
  std::vector<FrameInput> frames;  // in the order of `frame`, one entry a frame at most
  std::optional<RecordingInfo> recording;
};

// Reads a scenario file. On failure returns false and fills `error` with one line per problem,
// each naming the file, the place in it (a JSON path) and what is wrong.
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);
// The same from text already read; `name` is what the messages call the input. The level files of
// the timeline's "level" entries are not looked for: see FindLevelFiles.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);

// Finds the level file of each "level" entry from the folder of the scenario file `name`, and
// refuses one that is not there, naming the entry's place ("$.input[2].level"). The file is only
// read when its entry plays, so it may change meanwhile.
bool FindLevelFiles(Scenario& scenario, const std::string& name, std::string& error);

class LevelData;
// Checks the names a scenario gives against the game and the level: the hold's fish kinds; the
// store's keys, each one the game reads, with the kind of number it reads there (the keys of
// payment fields for the save ids of the level's fields, those of tutorial steps for its steps);
// the controls pressed (see NamedControls); and the stations walked to, placed entries of the
// layout on which a person can stand (not a table, a counter, an obstacle or the trash, whose spot
// lies on their own footprint). Problems as above; `name` is the scenario's.
// The names of the game's controls that a scenario may press.
std::vector<std::string> NamedControls();

bool CheckScenarioNames(const Scenario& scenario, const LevelData& level, const std::string& name,
                        std::string& error);

// Refuses a recording played with another level file than the run's (`levelIdentity`, see
// RecordingFormat::LevelIdentity); a scenario that is no recording plays with any.
bool CheckRecordingLevel(const Scenario& scenario, const std::string& levelIdentity,
                         const std::string& name, std::string& error);

}  // namespace sushi
