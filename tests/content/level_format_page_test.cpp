#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/kinds/layout_kinds.h"
#include "content/level/world_bounds.h"
#include "content/level_data.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;

std::string FormatPage() {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../docs/level-format.md");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The page states the bounds the readers check, with the values they check: a bound changed in
// the code and not on the page fails here.
TEST(LevelFormatPage, StatesTheWorldsBoundsAsTheReadersCheckThem) {
  const std::string page = FormatPage();
  ASSERT_FALSE(page.empty());
  EXPECT_THAT(page, HasSubstr(fmt::format("each coordinate and offset lies within {} units of 0",
                                          kWorldExtent)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each size, distance and radius is at most {}", kWorldExtent)));
  EXPECT_THAT(page, HasSubstr(fmt::format("each duration is at most\n  {} s", kMaxSeconds)));
  EXPECT_THAT(page, HasSubstr(fmt::format("each speed at most {} units/s", kMaxSpeed)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each turning speed at most {} degrees/s", kMaxTurnSpeed)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each\n  acceleration at most {} units/s²", kMaxAcceleration)));
  // The rows give the same ranges as the readers' problems.
  EXPECT_THAT(page, HasSubstr(fmt::format("each {} to {}", -kWorldExtent, kWorldExtent)));
  EXPECT_THAT(page, HasSubstr(fmt::format("| 0 to {} |", kMaxSeconds)));
  EXPECT_THAT(page, HasSubstr(fmt::format("| 0 to {} |", kWorldExtent)));
}

// One table of the page: the names its heading gives it in backticks (several when the table
// serves several keys alike) and its rows by key, each with its unit, default and range cells.
struct PageRow {
  std::string key;
  std::vector<std::string> cells;  // after the key: unit, default, range (or what, required)
};
struct PageTable {
  std::vector<std::string> names;
  std::vector<PageRow> rows;
  bool hasTable = false;
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WithoutBackticks(std::string text) {
  std::erase(text, '`');
  return Trim(text);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line.substr(1));
  std::string cell;
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  return cells;
}

// The names in backticks of a heading, or its words when it has none.
std::vector<std::string> HeadingNames(const std::string& heading) {
  std::vector<std::string> names;
  for (auto open = heading.find('`'); open != std::string::npos;) {
    const auto close = heading.find('`', open + 1);
    if (close == std::string::npos) break;
    names.push_back(heading.substr(open + 1, close - open - 1));
    open = heading.find('`', close + 1);
  }
  if (names.empty()) names.push_back(Trim(heading.substr(heading.find_first_not_of('#'))));
  return names;
}

// Every heading of the page, with the table below it (if any), in the page's order.
std::vector<PageTable> PageTables(const std::string& page) {
  std::vector<PageTable> tables;
  std::stringstream in(page);
  std::string line;
  bool inCode = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) inCode = !inCode;
    if (inCode) continue;
    if (line.rfind("#", 0) == 0) {
      tables.push_back({HeadingNames(line), {}, false});
    } else if (line.rfind("|---", 0) == 0 && !tables.empty()) {
      EXPECT_FALSE(tables.back().hasTable)
          << "two tables under the heading " << tables.back().names.front();
      tables.back().hasTable = true;
    } else if (line.rfind("| ", 0) == 0 && !tables.empty() && tables.back().hasTable) {
      std::vector<std::string> cells = Cells(line);
      const std::string key = WithoutBackticks(cells.front());
      cells.erase(cells.begin());
      tables.back().rows.push_back({key, cells});
    }
  }
  return tables;
}

class FormatPageTables {
 public:
  explicit FormatPageTables(const std::string& page) : tables_(PageTables(page)) {
    for (const PageTable& table : tables_) {
      for (const std::string& name : table.names) byName_[name] = &table;
    }
  }

  const PageTable* Find(const std::string& name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
  }

  // Checks the table named by the first of `names` the page has against the keys of a field
  // table: a row for every key and a key for every row, each row's default the record's, its
  // unit and range those of the key's check. Keys holding a record are checked against the
  // table "NAME.key" (or "key") in turn.
  void Check(const std::vector<std::string>& names, const std::vector<FieldPage>& fields) const {
    const PageTable* table = nullptr;
    std::string name;
    for (const std::string& each : names) {
      if (table == nullptr && Find(each) != nullptr) {
        table = Find(each);
        name = each;
      }
    }
    if (table == nullptr) {
      ADD_FAILURE() << names.front() << ": no section of the page";
      return;
    }
    const auto index = static_cast<std::size_t>(
        std::find(table->names.begin(), table->names.end(), name) - table->names.begin());
    for (const FieldPage& field : fields) {
      const auto row = std::find_if(table->rows.begin(), table->rows.end(),
                                    [&](const PageRow& r) { return r.key == field.key; });
      if (row == table->rows.end()) {
        ADD_FAILURE() << name << ": the key `" << field.key << "` has no row on the page";
        continue;
      }
      ASSERT_EQ(row->cells.size(), 3u) << name << ": `" << field.key << "`: a row of four cells";
      CheckDefault(name, *table, index, field, row->cells[1]);
      if (!field.unit.empty()) {
        EXPECT_THAT(row->cells[0], HasSubstr(field.unit))
            << name << ": `" << field.key << "`: the page's unit is not the check's";
      }
      if (!field.range.empty()) {
        EXPECT_THAT(WithoutBackticks(row->cells[2]), HasSubstr(field.range))
            << name << ": `" << field.key << "`: the page's range is not the check's";
      }
      if (!field.parts.empty()) Check({name + "." + field.key, field.key}, field.parts);
    }
    for (const PageRow& row : table->rows) {
      const bool known = std::any_of(fields.begin(), fields.end(),
                                     [&](const FieldPage& f) { return f.key == row.key; });
      EXPECT_TRUE(known) << name << ": the page's row `" << row.key << "` is no key of the table";
    }
  }

 private:
  // The page writes a default as the code does, perhaps followed by words in brackets or after a
  // colon; a table serving several keys lists their defaults in its heading's order when they
  // differ.
  static void CheckDefault(const std::string& name, const PageTable& table, std::size_t index,
                           const FieldPage& field, const std::string& cell) {
    if (field.byDefault.empty()) return;
    std::string given = WithoutBackticks(cell);
    if (given.size() >= 2 && given.front() == '"' && given.back() == '"') {
      given = given.substr(1, given.size() - 2);
    }
    const auto matches = [&](const std::string& text) {
      if (text == field.byDefault) return true;
      for (const char* after : {" (", ": ", "; "}) {
        if (text.rfind(field.byDefault + after, 0) == 0) return true;
      }
      return false;
    };
    if (matches(given)) return;
    if (table.names.size() > 1) {
      std::vector<std::string> each;
      std::stringstream in(given);
      for (std::string part; std::getline(in, part, ',');) each.push_back(Trim(part));
      if (each.size() == table.names.size() && matches(each[index])) return;
    }
    ADD_FAILURE() << name << ": `" << field.key << "`: the page's default is \"" << given
                  << "\", the record's is \"" << field.byDefault << "\"";
  }

  std::vector<PageTable> tables_;
  std::map<std::string, const PageTable*> byName_;
};

// Each layout kind has a section whose table gives its keys, every one of them, with the
// defaults of its values record and the units and ranges of their checks.
TEST(LevelFormatPage, GivesEveryKindsKeysAsItsTableReadsThem) {
  const FormatPageTables page(FormatPage());
  for (const LayoutKind& kind : GameLayoutKinds()) {
    SCOPED_TRACE(kind.name);
    const std::vector<FieldPage> fields = kind.page();
    if (!fields.empty()) {
      page.Check({kind.name}, fields);
    } else {
      ASSERT_NE(page.Find(kind.name), nullptr) << kind.name << ": no section of the page";
      EXPECT_TRUE(page.Find(kind.name)->rows.empty()) << kind.name << " has no keys of its own";
    }
  }
  page.Check({"layout"}, LayoutEntryPage());
  // The layout's "kind" row names every kind, and no other.
  const PageTable* layout = page.Find("layout");
  ASSERT_NE(layout, nullptr);
  const auto kindRow = std::find_if(layout->rows.begin(), layout->rows.end(),
                                    [](const PageRow& row) { return row.key == "kind"; });
  ASSERT_NE(kindRow, layout->rows.end());
  const std::string& named = kindRow->cells.back();
  for (const LayoutKind& kind : GameLayoutKinds()) {
    EXPECT_THAT(named, HasSubstr("`" + kind.name + "`"))
        << "the kind row does not name " << kind.name;
  }
  EXPECT_EQ(static_cast<std::size_t>(std::count(named.begin(), named.end(), '`')),
            2 * GameLayoutKinds().size())
      << "the kind row names other kinds than the table has";
}

// The same for each section of the file and the records within them, and for a model's parts.
TEST(LevelFormatPage, GivesEverySectionsKeysAsItsTableReadsThem) {
  const FormatPageTables page(FormatPage());
  for (const FieldPage& section : LevelFilePage()) {
    SCOPED_TRACE(section.key);
    if (!section.parts.empty()) page.Check({section.key, section.key + ".NAME"}, section.parts);
  }
  page.Check({"Model parts"}, ModelPartPage());
}

// The top level's table names every section the file may have and says which are required.
TEST(LevelFormatPage, ListsEverySectionOfTheFile) {
  const FormatPageTables page(FormatPage());
  const PageTable* top = page.Find("Top level");
  ASSERT_NE(top, nullptr);
  const std::vector<FieldPage> sections = LevelFilePage();
  for (const FieldPage& section : sections) {
    const auto row = std::find_if(top->rows.begin(), top->rows.end(),
                                  [&](const PageRow& r) { return r.key == section.key; });
    ASSERT_NE(row, top->rows.end()) << "the section `" << section.key << "` has no row";
    EXPECT_EQ(row->cells.back(), section.byDefault == "required" ? "required" : "optional")
        << section.key;
  }
  EXPECT_EQ(top->rows.size(), sections.size());
}

}  // namespace
}  // namespace sushi
