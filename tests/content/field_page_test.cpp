#include <gmock/gmock.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "content/level/layout.h"
#include "content/level/world_bounds.h"

namespace sushi {
namespace {

enum class Look { Plain, Striped };
const std::map<std::string, Look> kLooks = {{"plain", Look::Plain}, {"striped", Look::Striped}};

struct Inner {
  float speed = 1.5f;
};
struct Sample {
  int count = 6;
  float duration = 0.75f;
  glm::vec3 offset{0.2f, 0.2f, 0.2f};
  glm::vec4 color{1.0f, 1.0f, 1.0f, 140.0f / 255.0f};
  glm::vec4 solid{0.72f, 0.58f, 0.38f, 1.0f};
  bool loop = false;
  std::string type;
  std::string title = "Speed";
  Look look = Look::Striped;
  std::string target;
  Inner inner{2.5f};  // differs from a default Inner: the page shows the record's own
  std::vector<std::string> names;
};

const Fields<Inner> kInnerFields = {field::Float("speed", &Inner::speed, Speed())};

const Fields<Sample> kSampleFields = {
    field::Int("count", &Sample::count, AtLeast(0)),
    field::Float("duration", &Sample::duration, Seconds()),
    field::Vec("offset", &Sample::offset, WorldSize()),
    field::Color("color", &Sample::color),
    field::Color("solid", &Sample::solid),
    field::Bool("loop", &Sample::loop),
    field::String("type", &Sample::type),
    field::String("title", &Sample::title),
    field::Choice("look", &Sample::look, kLooks),
    field::String("target", &Sample::target).Required(),
    field::Record("inner", &Sample::inner, kInnerFields),
    field::Custom<Sample>("names", nullptr),
    field::Custom<Sample>("shown", nullptr)
        .Shows([](const Sample& s) { return s.names; }, Degrees()),
    field::Float("scale", &Sample::duration, WorldLength()).Unit("factors"),
};

// Each maker gives the page the unit and range of its check and writes the record's default as
// the page does; the keys of a nested record take their defaults from the record's member.
TEST(FieldPage, GivesEachKeysUnitRangeAndDefault) {
  const std::vector<FieldPage> page = PageOf(kSampleFields, Sample{});
  struct Case {
    const char* key;
    const char* unit;
    const char* range;
    const char* byDefault;
  };
  const Case cases[] = {
      {"count", "", "whole, at least 0", "6"},
      {"duration", "seconds", "0 to 600", "0.75"},
      {"offset", "world units", "each above 0, at most 5000", "[0.2, 0.2, 0.2]"},
      {"color", "", "", "#ffffff8c"},
      {"solid", "", "", "#b89461"},
      {"loop", "", "", "false"},
      {"type", "", "", "none"},
      {"title", "", "", "Speed"},
      {"look", "", "", "striped"},
      {"target", "", "", "required"},
      {"inner", "", "", ""},
      {"names", "", "", ""},
      {"shown", "degrees", "-360 to 360", "none"},
      {"scale", "factors", "0 to 5000", "0.75"},
  };
  ASSERT_EQ(page.size(), std::size(cases));
  for (std::size_t i = 0; i < page.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    EXPECT_EQ(page[i].key, cases[i].key);
    EXPECT_EQ(page[i].unit, cases[i].unit);
    EXPECT_EQ(page[i].range, cases[i].range);
    EXPECT_EQ(page[i].byDefault, cases[i].byDefault);
  }
  ASSERT_EQ(page[10].parts.size(), 1u);
  EXPECT_EQ(page[10].parts[0].byDefault, "2.5");
  EXPECT_EQ(page[10].parts[0].unit, "world units per second");
}

TEST(FieldPage, WritesRangesAsThePageDoes) {
  const std::pair<Check, const char*> cases[] = {
      {AnyNumber(), ""},
      {AtLeast(1), "at least 1"},
      {Above(0), "above 0"},
      {Between(0, 600), "0 to 600"},
      {WorldSize(), "above 0, at most 5000"},
      {Check{std::numeric_limits<double>::lowest(), 3}, "at most 3"},
  };
  for (const auto& [check, range] : cases) EXPECT_EQ(check.Range(), range);
}

// A field lifted into an outer record reads and shows the inner record's member.
TEST(FieldPage, AFieldWithinAMemberReadsAndShowsIt) {
  const Field<Sample> lifted = field::Within(&Sample::inner, kInnerFields[0]);
  EXPECT_EQ(lifted.Page(Sample{}).byDefault, "2.5");
  Sample sample;
  JsonReader reader("level.json");
  reader.Read(nlohmann::json::parse(R"({"speed": 4})"), "$", Fields<Sample>{lifted}, sample);
  EXPECT_FALSE(reader.HasProblems());
  EXPECT_EQ(sample.inner.speed, 4.0f);
}

struct Linked {
  std::string input;
  int saveId = 0;
  float cooldown = 1.0f;
};
const LayoutFields<Linked> kLinkedFields = {
    LayoutRef("input", &Linked::input, {"stack"}).Required(),
    LayoutSaveId("saveId", &Linked::saveId).Required(),
    field::Float("cooldown", &Linked::cooldown, Seconds()),
};

// A field that names entries or holds a save id is a layout field: a plain table cannot take one
// (it would drop the reference), and a kind made from a table of them gives the page every key.
TEST(FieldPage, LayoutFieldsStayOutOfPlainTables) {
  static_assert(!std::is_convertible_v<LayoutField<Linked>, Field<Linked>>);
  static_assert(std::is_convertible_v<Field<Linked>, LayoutField<Linked>>);
  const LayoutKind kind = MakeLayoutKind<Linked>("linked", kLinkedFields, nullptr);
  const std::vector<FieldPage> page = kind.page();
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0].byDefault, "required");
  EXPECT_EQ(page[1].range, "whole, at least 0");
  EXPECT_EQ(page[2].byDefault, "1");
}

}  // namespace
}  // namespace sushi
