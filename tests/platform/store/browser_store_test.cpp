// The browser build's save: what reaches the browser's storage and when, and what happens to text
// in the slot that is not a readable save. What it shares with the other stores (reads after
// writes, commits and reopening; the observer) is in store_backends_test.cpp.
// The page's real local storage is covered by the browser tests (web/tests/).

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/store/browser_store.h"
#include "platform/store/fake_browser_storage.h"

namespace sushi {
namespace {

constexpr const char* kSlot = "sushi.save";

using testing::OpenOn;
using testing::Slots;

// Opens a store and expects the opening to have nothing to report. The caller owns the store, and
// `slots` must outlive it because the fake storage holds a reference to it.
std::unique_ptr<BrowserStore> OpenClean(Slots& slots) {
  BrowserStore::OpenResult opened = OpenOn(slots);
  EXPECT_EQ(opened.message, "");
  return std::move(opened.store);
}

// The slots other than the save itself: where unreadable text was kept.
std::map<std::string, std::string, std::less<>> AsideSlots(const Slots& slots) {
  // Erases from a copy, so the storage under test keeps its save.
  auto texts = slots.texts;
  texts.erase(kSlot);
  return texts;
}

TEST(BrowserStore, WritesReachTheStorageOnlyAtCommitAllInOneWrite) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 5);
  store->SetFloat("position_x", 2.0f);
  store->DeleteKey("position_x");
  store->SetFloat("position_z", 3.0f);
  // The count covers the opening too: opening an empty storage must not write a save by itself.
  EXPECT_EQ(slots.writes, 0);
  EXPECT_EQ(store->GetInt("money"), 5);  // visible at once in memory
  store->Commit();
  EXPECT_EQ(slots.writes, 1);
  store->Commit();  // nothing changed since: nothing is written
  EXPECT_EQ(slots.writes, 1);

  auto reopened = OpenClean(slots);
  EXPECT_EQ(reopened->GetInt("money"), 5);
  // Set and deleted within one batch, so the key must not turn up in the stored text.
  EXPECT_FALSE(reopened->HasKey("position_x"));
  EXPECT_EQ(reopened->GetFloat("position_z"), 3.0f);
}

TEST(BrowserStore, UncommittedWritesAreLostWithTheStore) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 5);
  store->Commit();
  store->SetInt("money", 6);
  // Dropping the store must not commit: the 6 is lost and the 5 from the last commit is read.
  store.reset();
  EXPECT_EQ(OpenClean(slots)->GetInt("money"), 5);
}

TEST(BrowserStore, DeleteAllIsCommittedLikeAnyOtherChange) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 5);
  store->SetInt("level", 2);
  store->Commit();
  store->DeleteAll();
  // A write that follows DeleteAll in the same batch must survive it: level goes from 2 to deleted
  // to 3 and reopens as 3, while money stays gone.
  store->SetInt("level", 3);
  store->Commit();
  auto reopened = OpenClean(slots);
  EXPECT_FALSE(reopened->HasKey("money"));
  EXPECT_EQ(reopened->GetInt("level"), 3);
}

TEST(BrowserStore, AFailedCommitKeepsTheChangesForTheNextOne) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 5);
  store->Commit();
  slots.isFull = true;
  store->SetInt("money", 7);
  // Deleting a key that was never set must not make the store forget that money is still
  // unwritten.
  store->DeleteKey("absent");
  store->Commit();
  EXPECT_NE(store->commitError().find(kSlot), std::string::npos) << store->commitError();
  // This opening works although the storage is full, since the fake refuses writes but still
  // reads.
  EXPECT_EQ(OpenClean(slots)->GetInt("money"), 5);  // the stored save is the last good one

  slots.isFull = false;
  // Nothing is set between the two commits, so the 7 can only come from changes held since the
  // failed one. Success must also clear the error.
  store->Commit();
  EXPECT_EQ(store->commitError(), "");
  EXPECT_EQ(OpenClean(slots)->GetInt("money"), 7);
}

TEST(BrowserStore, LoadingASaveIsNotReportedAsChanges) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 1);
  store->Commit();
  // The count to compare with. If loading marked its entries as changed, the commit below would
  // add a write.
  const int writes = slots.writes;
  auto reopened = OpenClean(slots);
  reopened->Commit();
  EXPECT_EQ(slots.writes, writes);
}

// One text that is not a readable save. `name` becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct UnreadableCase {
  const char* name;
  const char* text;
  const char* reason;  // in the name the text is kept under
};

class UnreadableSave : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableSave, IsKeptAsideWhileANewSaveStarts) {
  Slots slots;
  slots.texts[kSlot] = GetParam().text;
  BrowserStore::OpenResult opened = OpenOn(slots);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  // An empty movedAside would pass here, as an empty string is found in any text; the prefix check
  // that follows catches that.
  EXPECT_NE(opened.message.find(opened.movedAside), std::string::npos) << opened.message;
  // With position 0, rfind can match only at the start, so this tests a prefix such as
  // "sushi.save.damaged-". What follows the dash is left open.
  EXPECT_EQ(opened.movedAside.rfind(std::string(kSlot) + "." + GetParam().reason + "-", 0), 0u)
      << opened.movedAside;
  const auto aside = AsideSlots(slots);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside.begin()->first, opened.movedAside);
  EXPECT_EQ(aside.begin()->second, GetParam().text);  // kept exactly as it was found
  // Some of the cases hold a money entry, which must not leak into the new save.
  EXPECT_FALSE(opened.store->HasKey("money"));

  // The slot holds a readable save again, so the next start finds nothing to move.
  opened.store->SetInt("money", 3);
  opened.store->Commit();
  auto reopened = OpenClean(slots);
  EXPECT_EQ(reopened->GetInt("money"), 3);
  EXPECT_EQ(AsideSlots(slots).size(), 1u);
}

// Valid JSON that does not name this game and version 1 is "foreign". Text that does not parse, or
// that names both but has missing or bad entries, is "damaged". The int case fails because
// 3000000000000 is above the largest int, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    BrowserStore, UnreadableSave,
    ::testing::Values(
        UnreadableCase{"NotJson", "{\"game\": \"sushi\", \"entr", "damaged"},
        UnreadableCase{"Empty", "", "damaged"},
        UnreadableCase{"AnotherGame", R"({"game": "tetris", "version": 1, "entries": {}})",
                       "foreign"},
        UnreadableCase{"NotAnObject", "[1, 2, 3]", "foreign"},
        UnreadableCase{"AnotherVersion", R"({"game": "sushi", "version": 2, "entries": {}})",
                       "foreign"},
        UnreadableCase{"NoEntries", R"({"game": "sushi", "version": 1})", "damaged"},
        UnreadableCase{"AnEntryOfNoKind",
                       R"({"game": "sushi", "version": 1, "entries": {"money": {"text": "x"}}})",
                       "damaged"},
        UnreadableCase{
            "AnIntOutOfRange",
            R"({"game": "sushi", "version": 1, "entries": {"money": {"int": 3000000000000}}})",
            "damaged"},
        UnreadableCase{"AnEntryOfTwoKinds",
                       R"({"game": "sushi", "version": 1,
                           "entries": {"money": {"int": 1, "float": 1.5}}})",
                       "damaged"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return param.param.name; });

TEST(BrowserStore, AnUnreadableSaveNeverTakesTheNameOfOneKeptBefore) {
  Slots slots;
  // The two openings follow each other at once, so the names must differ even when both are made
  // at the same moment.
  slots.texts[kSlot] = "first";
  std::string firstAside = OpenOn(slots).movedAside;
  slots.texts[kSlot] = "second";
  std::string secondAside = OpenOn(slots).movedAside;
  ASSERT_FALSE(firstAside.empty());
  ASSERT_FALSE(secondAside.empty());
  EXPECT_NE(firstAside, secondAside);
  EXPECT_EQ(slots.texts[firstAside], "first");
  EXPECT_EQ(slots.texts[secondAside], "second");
}

TEST(BrowserStore, AnUnreadableSaveThatCannotBeKeptAsideIsLeftAsItWas) {
  Slots slots;
  slots.texts[kSlot] = "not a save";
  // The text cannot be copied to another slot, so no store may be opened: its first commit would
  // overwrite the only copy.
  slots.isFull = true;
  BrowserStore::OpenResult opened = OpenOn(slots);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.message.find(kSlot), std::string::npos) << opened.message;
  EXPECT_EQ(slots.texts[kSlot], "not a save");
  EXPECT_EQ(slots.texts.size(), 1u);
}

TEST(BrowserStore, StoresItsSaveAsJsonTextNamingTheGame) {
  Slots slots;
  auto store = OpenClean(slots);
  store->SetInt("money", 900);
  store->SetFloat("position_x", 1.5f);
  store->Commit();
  // Parsed without the store, so the stored layout itself is pinned, not just what the store can
  // read back. 1.5 is exact both as a float and as a double, which makes the plain comparison
  // below valid.
  const nlohmann::json save = nlohmann::json::parse(slots.texts[kSlot]);
  EXPECT_EQ(save["game"], "sushi");
  EXPECT_EQ(save["version"], 1);
  EXPECT_EQ(save["entries"]["money"]["int"], 900);
  EXPECT_EQ(save["entries"]["position_x"]["float"], 1.5);
}

}  // namespace
}  // namespace sushi
