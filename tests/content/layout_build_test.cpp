/*
 * Checks layout fields that hold lists of entry names, from reading them to finding the objects
 * they stand for. Three small kinds are registered, and JSON entries are read against them, which
 * either fills a layout or reports each bad name with its place. The build test then creates the
 * land scene's objects in an engine, and each switch looks up its targets in a call put off to the
 * end. Those calls leave their results in a vector shared by the file, which has to be cleared
 * before a build.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/level/layout.h"
#include "platform/engine.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;

// Test-only kinds: a box that builds one object with a child, a marker that builds nothing, and
// a switch that names boxes (or anything that builds) and finds their objects.
struct BoxValues {};
struct MarkerValues {};
struct SwitchValues {
  std::vector<std::string> targets;
  std::vector<std::string> boxes;
};
const Fields<BoxValues> kBoxFields = {};
const Fields<MarkerValues> kMarkerFields = {};
// The last argument lists the kinds a name may refer to. An empty list accepts any kind that
// builds objects, so "targets" can name a box or another switch but not a marker.
const LayoutFields<SwitchValues> kSwitchFields = {
    LayoutRefs("targets", &SwitchValues::targets, {}),
    LayoutRefs("boxes", &SwitchValues::boxes, {"box"}),
};

// What each switch found of its targets, once the whole scene was built.
std::vector<std::vector<GameObject*>> switchTargetsFound;

const std::vector<LayoutKind>& BuildTestKinds() {
  static const std::vector<LayoutKind> kinds = [] {
    LayoutKind box = MakeLayoutKind<BoxValues>(
        "box", kBoxFields,
        [](const LayoutBuild& build, const LayoutEntry& entry, const BoxValues&) {
          // Only this object counts as a root of the entry. The part below it is there to show
          // that children are left out of the lookup.
          GameObject& root = build.engine.CreateObject(entry.name);
          build.engine.CreateObject(entry.name + " part", &root);
        });
    // The null builder is what makes this a kind without objects, so that naming a marker as a
    // target is a problem.
    LayoutKind marker = MakeLayoutKind<MarkerValues>("marker", kMarkerFields, nullptr);
    LayoutKind toggle = MakeLayoutKind<SwitchValues>(
        "switch", kSwitchFields,
        [](const LayoutBuild& build, const LayoutEntry&, const SwitchValues& values) {
          // Put off because a switch may stand above its targets, whose objects do not exist yet
          // at this point. The build is captured by copy but the values by reference, so the
          // layout holding them must live until the calls have run.
          build.AfterAll([build, &values] {
            std::vector<GameObject*> objects;
            for (const std::string& name : values.targets) {
              for (GameObject* root : build.RootsOf(name)) objects.push_back(root);
            }
            switchTargetsFound.push_back(objects);
          });
        });
    return std::vector<LayoutKind>{box, marker, toggle};
  }();
  return kinds;
}

// Wraps the entries in brackets to form the array. If the text does not parse, the layout stays
// untouched and the report tells why; an empty result means no problems.
std::string ReadBuildLayout(const std::string& entries, Layout& layout) {
  JsonReader reader("level.json");
  nlohmann::json root;
  if (reader.Parse("[" + entries + "]", root)) {
    ReadLayout(reader, root, "$.layout", BuildTestKinds(), layout);
  }
  return reader.Report();
}

TEST(LayoutRefs, AListNamesEntriesFurtherDownAndEachNameIsChecked) {
  Layout layout;
  EXPECT_EQ(
      ReadBuildLayout(R"({ "kind": "switch", "name": "S", "targets": ["A", "B"], "boxes": ["A"] },
                   { "kind": "box", "name": "A" }, { "kind": "box", "name": "B" })",
                      layout),
      "");
  EXPECT_EQ(layout.Find("S")->Values<SwitchValues>().targets, (std::vector<std::string>{"A", "B"}));

  struct Case {
    std::string entries, problem;
  };
  // The numbers in a path count from 0: "$.layout[1].targets[0]" is the first target of the second
  // entry. An entry that names no scene belongs to the land.
  const std::vector<Case> cases = {
      {R"({ "kind": "switch", "name": "S", "targets": ["Nothing"] })",
       R"($.layout[0].targets[0]: no entry named "Nothing")"},
      {R"({ "kind": "marker", "name": "M" }, { "kind": "switch", "name": "S", "targets": ["M"] })",
       R"($.layout[1].targets[0]: "M" is a marker entry, which builds no objects)"},
      {R"({ "kind": "switch", "name": "T" }, { "kind": "switch", "name": "S", "boxes": ["T"] })",
       R"($.layout[1].boxes[0]: "T" is a switch entry; expected box)"},
      {R"({ "kind": "switch", "name": "S", "targets": "A" })",
       "$.layout[0].targets: expected an array of entry names"},
      {R"({ "kind": "box", "name": "A", "scene": "water" }, { "kind": "switch", "name": "S", "targets": ["A"] })",
       R"($.layout[1].targets[0]: "A" stands in the water scene, not the land scene)"},
  };
  for (const Case& c : cases) {
    // A fresh layout for each case, so that names from an earlier one cannot clash or resolve.
    Layout broken;
    EXPECT_THAT(ReadBuildLayout(c.entries, broken), HasSubstr("level.json: " + c.problem))
        << c.entries;
  }
}

TEST(LayoutRefs, TheBuildRemembersTheTopObjectsOfEachEntryForTheEnd) {
  Layout layout;
  ASSERT_EQ(ReadBuildLayout(R"({ "kind": "switch", "name": "S", "targets": ["B", "A"] },
                   { "kind": "box", "name": "A" }, { "kind": "box", "name": "B" },
                   { "kind": "box", "name": "C", "scene": "water" })",
                            layout),
            "");
  Engine engine;
  GameObject& ground = engine.CreateObject("Ground");
  // The vector outlives a single test, so results from an earlier build would spoil the count
  // below.
  switchTargetsFound.clear();
  BuildLayout({engine, layout, ground}, "land");
  ASSERT_EQ(switchTargetsFound.size(), 1u) << "the switch's link ran once, after every entry";
  ASSERT_EQ(switchTargetsFound[0].size(), 2u)
      << "one top object each; the parts below are not counted";
  // The targets are named as B, A while the boxes stand as A, B, so this shows that the result
  // follows the order of the list, not that of the layout.
  EXPECT_EQ(switchTargetsFound[0][0]->name(), "B");
  EXPECT_EQ(switchTargetsFound[0][1]->name(), "A");
  for (const auto& object : engine.objects()) EXPECT_NE(object->name(), "C") << "another scene";
}

}  // namespace
}  // namespace sushi
