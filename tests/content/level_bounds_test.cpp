/*
 * Checks that the level reader refuses numbers outside the game's ranges and accepts numbers right
 * at their upper ends. Each case sets one value in a fresh copy of the shipped level and hands the
 * result to the reader. Refused cases then compare the reported problem with a path worked out
 * from the unchanged level, so cases can pick layout entries by name and go on working when the
 * layout is reordered. The tests share no state, but they rely on the shipped level having the
 * entries they name.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_data.h"
#include "shipped_level.h"

namespace sushi {
namespace {

using Json = nlohmann::json;
using testing::ShippedLevelJson;

// One value of the shipped level changed: `pointer` (a JSON pointer) inside the layout entry named
// `entry`, or inside the whole file when `entry` is empty, set to `json`. `problem` is the path
// from that entry (or from the file's "$") and what the reader says is wrong there.
struct ChangedValue {
  // Compared exactly with the "name" of the layout entries; the first match is the one changed.
  std::string entry;
  // Starts with "/", because it is appended as it stands to "/layout/N" or to an empty string.
  std::string pointer;
  // JSON text rather than a finished value: "1e30" becomes a number, and "[1e30, 1]" an array that
  // replaces the old one whole.
  std::string json;
  // Starts with "." so that it can follow the path directly: ".reach: ..." for an entry at index 7
  // becomes "$.layout[7].reach: ...". ExpectRead ignores it, so its cases leave it empty.
  std::string problem;
};

// "$.layout[N]" for the shipped entry named `name`.
std::string LayoutPath(const Json& level, const std::string& name) {
  const Json& layout = level.at("layout");
  for (std::size_t i = 0; i < layout.size(); ++i) {
    // An entry without a "name" counts as "" here, so it is passed over instead of throwing.
    if (layout[i].value("name", "") == name) return "$.layout[" + std::to_string(i) + "]";
  }
  // A fatal assertion can't be used in a function that returns a value, so the failure is recorded
  // and a placeholder path goes back to the caller.
  ADD_FAILURE() << "the shipped layout has no entry named " << name;
  return "$";
}

// The start of the expected problem: "$" for a value of the whole file, or the entry's place in
// the layout, to which the case's `problem` is joined.
std::string Path(const Json& level, const ChangedValue& c) {
  return c.entry.empty() ? "$" : LayoutPath(level, c.entry);
}

// Reads the shipped level anew on each call, so one case's change never reaches the next and a
// refusal has a single cause.
Json Changed(const ChangedValue& c) {
  Json level = ShippedLevelJson();
  std::string at;
  if (!c.entry.empty()) {  // "$.layout[12]" gives "/layout/12"
    const std::string path = LayoutPath(level, c.entry);
    // "$.layout[" takes 9 characters and "]" one more, so the 12 characters of "$.layout[12]"
    // leave 12 - 10 = 2 digits, starting at index 9.
    at = "/layout/" + path.substr(9, path.size() - 10);
  }
  // A key that isn't there yet is added by this operator, so a case can also set an optional field
  // that the shipped entry leaves out. A mistyped key is added in the same way, without a
  // complaint at this point.
  level[Json::json_pointer(at + c.pointer)] = Json::parse(c.json);
  return level;
}

void ExpectRefused(const std::vector<ChangedValue>& cases) {
  // Paths are looked up in the unchanged level, so the expected text can't be affected by the
  // change under test.
  const Json shipped = ShippedLevelJson();
  for (const ChangedValue& c : cases) {
    // All cases fail at the same line below; the trace tells them apart, for example "Lantern/size
    // = [3e38, 1, 1]".
    SCOPED_TRACE(c.entry + c.pointer + " = " + c.json);
    // `testing` here is the project's own namespace inside sushi, not gmock's, which has to be
    // written ::testing.
    testing::ExpectProblem(Changed(c).dump(), Path(shipped, c) + c.problem);
  }
}

// The counterpart of ExpectRefused: the changed level has to be read without a problem, and the
// reader's message is printed if it isn't.
void ExpectRead(const std::vector<ChangedValue>& cases) {
  for (const ChangedValue& c : cases) {
    SCOPED_TRACE(c.entry + c.pointer + " = " + c.json);
    LevelData level;
    std::string error;
    EXPECT_TRUE(testing::ParseLevel(Changed(c), level, error)) << error;
  }
}

// Wrapped in std::string where it is used, because a literal and a char pointer can't be joined
// with +.
const char* const kCoordinates = ": expected three numbers, each between -5000 and 5000";

// Finite numbers whose sums are not: the navigation adds and multiplies positions and sizes, so a
// value near the float's limit gives infinities and NaN there. Every place, offset and size stays
// within the world's bound, 5000 units of 0.
TEST(LevelBounds, PlacesAndSizesStayInsideTheWorld) {
  // 1e30 still fits in a float, whose largest value is about 3.4e38, so it takes a range check to
  // refuse it; its square, 1e60, would not fit. The -5000.5 case lies just past the limit and
  // fails if the bound is loosened by a single unit. A pointer such as "/position/0" changes one
  // coordinate, but the problem names ".position", since the three numbers are checked together.
  // Lower ends differ: a size must be above 0, Counter Money's scale may be 0, and a model part's
  // scale may go down to -5000.
  ExpectRefused({
      {"Lantern", "/size", "[3e38, 1, 1]",
       ".size: expected three numbers, each above 0 and at most 5000"},
      {"Lantern", "/position/0", "1e30", ".position" + std::string(kCoordinates)},
      {"Lantern", "/position/2", "-5000.5", ".position" + std::string(kCoordinates)},
      {"Restaurant Floor", "/area/2", "1e30",
       ".area: expected four numbers, each between -5000 and 5000"},
      {"Sea Floor", "/area/0", "-1e30",
       ".area: expected four numbers, each between -5000 and 5000"},
      {"", "/underwater/fieldMax/0", "1e30", ".underwater.fieldMax" + std::string(kCoordinates)},
      {"", "/underwater/fieldMin/1", "-1e30", ".underwater.fieldMin" + std::string(kCoordinates)},
      {"Restaurant Start", "/position/0", "1e30", ".position" + std::string(kCoordinates)},
      {"Dive Start", "/position/2", "1e30", ".position" + std::string(kCoordinates)},
      {"SalmonDrop", "/pile/1", "1e30", ".pile" + std::string(kCoordinates)},
      {"SalmonDrop", "/reach", "[1e30, 1]",
       ".reach: expected two numbers, each above 0 and at most 5000"},
      {"SalmonDrop", "/offset", "[0, 1e30, 0]", ".offset" + std::string(kCoordinates)},
      {"SalmonDrop", "/perOffset", "[0, 0, 1e30]", ".perOffset" + std::string(kCoordinates)},
      {"SalmonDrop", "/scale", "[1e30, 1, 1]",
       ".scale: expected three numbers, each above 0 and at most 5000"},
      {"SalmonTable", "/pointOffset", "[1e30, 0, 0]", ".pointOffset" + std::string(kCoordinates)},
      {"SalmonTable", "/size", "[1e30, 1, 1]",
       ".size: expected three numbers, each above 0 and at most 5000"},
      {"DiveZone", "/water", "[0, -1e30, 0]", ".water" + std::string(kCoordinates)},
      {"DiveZone", "/size", "[1e30, 1.4]",
       ".size: expected two numbers, each above 0 and at most 5000"},
      {"Counter", "/size", "[1.6, 0.8, 1e30]",
       ".size: expected three numbers, each above 0 and at most 5000"},
      {"Counter", "/seats/0/offset", "[1e30, 0, 0]",
       ".seats[0].offset" + std::string(kCoordinates)},
      {"Counter", "/seats/0/eat", "[0, 0, 1e30]", ".seats[0].eat" + std::string(kCoordinates)},
      {"Counter Money", "/offset", "[1e30, 0, 0]", ".offset" + std::string(kCoordinates)},
      {"Counter Money", "/scale", "[0, 1e30, 0]",
       ".scale: expected three numbers, each between 0 and 5000"},
      {"Second Counter Field", "/size", "[1e30, 1]",
       ".size: expected two numbers, each above 0 and at most 5000"},
      {"Second Counter Field", "/pacing/moneyPointRadius", "1e30",
       ".pacing.moneyPointRadius: must be between 0 and 5000"},
      {"", "/player/backpack/position", "[0, 1e30, 0]",
       ".player.backpack.position" + std::string(kCoordinates)},
      {"", "/player/costumes/0/model/0/position/1", "1e30",
       ".player.costumes[0].model[0].position" + std::string(kCoordinates)},
      {"", "/player/costumes/0/model/0/scale/1", "1e30",
       ".player.costumes[0].model[0].scale" + std::string(kCoordinates)},
      {"", "/player/costumes/0/model/0/blobShadowRadius", "1e30",
       ".player.costumes[0].model[0].blobShadowRadius: must be between 0 and 5000"},
      {"", "/camera/offset", "[0, 1e30, 0]", ".camera.offset" + std::string(kCoordinates)},
      {"", "/cameraRig/spotOffset", "[0, 1e30, 0]",
       ".cameraRig.spotOffset" + std::string(kCoordinates)},
      {"", "/underwater/tentacle/position", "[0, 1e30, 0]",
       ".underwater.tentacle.position" + std::string(kCoordinates)},
      {"", "/money/bounds", "[0, -1e30, 0]", ".money.bounds" + std::string(kCoordinates)},
      {"", "/customers/offset", "1e30", ".customers.offset: must be between -5000 and 5000"},
  });
}

// Valid numbers that break the game: a fade, a meal or a dive zone's bar that never ends, a player
// who jumps from wall to wall every frame. Every duration is at most 600 s, every speed at most
// 100 units/s, every distance at most the world's bound.
TEST(LevelBounds, DurationsSpeedsAndDistancesHaveAnUpperBound) {
  // In a pair such as "[4, 3e38]" the first number is within range, so the second alone has to
  // cause the refusal. Turning speeds and accelerations have limits of their own, 3600 and 1000.
  // "must be above 0" marks a field that can't be 0, such as a fish's radius, while "must be
  // between 0 and" lets 0 through; a change to either end of a range therefore has to be made in
  // the expected text too.
  ExpectRefused({
      {"", "/instance/transitionDuration", "1e30",
       ".instance.transitionDuration: must be between 0 and 600"},
      {"", "/instance/catcher/speed", "[4, 3e38]",
       ".instance.catcher.speed: expected two numbers, each between 0 and 100"},
      {"", "/player/movement/speed", "3e38", ".player.movement.speed: must be between 0 and 100"},
      {"", "/player/agent/speed", "3e38", ".player.agent.speed: must be between 0 and 100"},
      {"", "/player/agent/angularSpeed", "1e30",
       ".player.agent.angularSpeed: must be between 0 and 3600"},
      {"", "/player/agent/acceleration", "1e30",
       ".player.agent.acceleration: must be between 0 and 1000"},
      {"", "/player/agent/radius", "1e30", ".player.agent.radius: must be between 0 and 5000"},
      {"", "/player/agent/stoppingDistance", "1e30",
       ".player.agent.stoppingDistance: must be between 0 and 5000"},
      {"", "/player/ropeHeight", "1e30", ".player.ropeHeight: must be between 0 and 5000"},
      {"", "/player/backpackRadius", "[0.16, 1e30]",
       ".player.backpackRadius: expected two numbers, each between 0 and 5000"},
      {"", "/player/rope/headHeight", "1e30",
       ".player.rope.headHeight: must be above 0 and at most 5000"},
      {"", "/player/splash/lifetimeSeconds", "1e30",
       ".player.splash.lifetimeSeconds: must be above 0 and at most 600"},
      {"", "/player/splash/reach", "1e30", ".player.splash.reach: must be between 0 and 5000"},
      {"", "/player/splash/height", "1e30", ".player.splash.height: must be between 0 and 5000"},
      {"Counter", "/serviceDuration", "1e30", ".serviceDuration: must be between 0 and 600"},
      {"DiveZone", "/duration", "1e30", ".duration: must be between 0 and 600"},
      {"DiveZone", "/radius", "1e30", ".radius: must be between 0 and 5000"},
      {"SalmonTable", "/cooldown", "1e30", ".cooldown: must be between 0 and 600"},
      {"Counter Money", "/duration", "1e30", ".duration: must be between 0 and 600"},
      {"Counter Money", "/space", "1e30", ".space: must be between 0 and 600"},
      {"Second Counter Field", "/pacing/lifespan", "1e30",
       ".pacing.lifespan: must be above 0 and at most 600"},
      {"", "/fish/salmon_fish/wanderRadius", "1e30",
       ".fish.salmon_fish.wanderRadius: must be between 0 and 5000"},
      {"", "/fish/salmon_fish/wanderDuration", "[2, 1e30]",
       ".fish.salmon_fish.wanderDuration: expected two numbers, each between 0 and 600"},
      {"", "/fish/salmon_fish/speed", "3e38", ".fish.salmon_fish.speed: must be between 0 and 100"},
      {"", "/fish/salmon_fish/radius", "1e30",
       ".fish.salmon_fish.radius: must be above 0 and at most 5000"},
      {"", "/cameraRig/blendSeconds", "1e30", ".cameraRig.blendSeconds: must be between 0 and 600"},
      {"", "/underwater/fisher/cooldown", "1e30",
       ".underwater.fisher.cooldown: must be between 0 and 600"},
      {"", "/underwater/fisher/distance", "1e30",
       ".underwater.fisher.distance: must be between 0 and 5000"},
      {"", "/underwater/walls/top", "1e30", ".underwater.walls.top: must be between 0 and 5000"},
      {"", "/underwater/walls/thickness", "1e30",
       ".underwater.walls.thickness: must be above 0 and at most 5000"},
      {"", "/underwater/tentacle/baseRadius", "1e30",
       ".underwater.tentacle.baseRadius: must be above 0 and at most 5000"},
      {"", "/underwater/tentacle/tipRadius", "1e30",
       ".underwater.tentacle.tipRadius: must be above 0 and at most 5000"},
      {"", "/underwater/tentacle/bend", "1e30",
       ".underwater.tentacle.bend: must be between -5000 and 5000"},
      {"", "/underwater/tentacle/tipSize", "1e30",
       ".underwater.tentacle.tipSize: must be between 0 and 5000"},
      {"", "/money/bundleRadius", "1e30", ".money.bundleRadius: must be between 0 and 5000"},
      {"", "/customers/width", "1e30", ".customers.width: must be between 0 and 5000"},
      {"", "/customers/cooldown", "1e30", ".customers.cooldown: must be between 0 and 600"},
      {"", "/customers/speed", "3e38", ".customers.speed: must be above 0 and at most 100"},
      {"", "/customers/angularSpeed", "1e30",
       ".customers.angularSpeed: must be between 0 and 3600"},
      {"", "/customers/acceleration", "1e30",
       ".customers.acceleration: must be above 0 and at most 1000"},
      {"", "/customers/stoppingDistance", "1e30",
       ".customers.stoppingDistance: must be above 0 and at most 5000"},
      {"", "/customers/eatSeconds", "1e30",
       ".customers.eatSeconds: must be above 0 and at most 600"},
  });
}

// The bounds themselves are allowed: a designer may go right up to them.
TEST(LevelBounds, ValuesAtTheBoundsRead) {
  // Guards the inclusive upper end: a check that turned "at most 600" into "below 600" would still
  // pass the two tests above, whose values lie far beyond the limits, and fail here.
  ExpectRead({
      {"", "/instance/transitionDuration", "600", ""},
      {"", "/player/agent/speed", "100", ""},
      {"", "/player/agent/angularSpeed", "3600", ""},
      {"", "/fish/salmon_fish/wanderRadius", "5000", ""},
      {"", "/underwater/fieldMax", "[5000, -4, 5000]", ""},
      {"Counter", "/serviceDuration", "600", ""},
      {"DiveZone", "/duration", "600", ""},
      {"Lantern", "/size", "[1, 5000, 1]", ""},
  });
}

}  // namespace
}  // namespace sushi
