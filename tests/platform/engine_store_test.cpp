// The frame loop's save: a failing save is told in the log when it starts failing and when it
// works again, not once a frame, and the writes of the failing frames are not lost.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/store/staged_store.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;

// A save on a disk that can fill up; what was written last is kept.
class FillingDisk final : public StagedStore {
 public:
  bool isFull = false;
  Changes written;

 protected:
  std::string WriteChanges(bool, const Changes& changes) override {
    if (isFull) return "\"save.db\": the disk is full";
    for (const auto& [key, value] : changes) written.insert_or_assign(key, value);
    return {};
  }
};

class EngineStore : public testing::EngineTest {
 protected:
  EngineStore() {
    engine.SetStore(&disk);
    engine.log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      lines.push_back((kind == DebugLog::Kind::Error ? "error: " : "info: ") + std::string(text));
    });
  }

  FillingDisk disk;
  std::vector<std::string> lines;
};

TEST_F(EngineStore, AFailingSaveIsLoggedOnceAndSoIsItsRecovery) {
  disk.SetInt("money", 5);
  engine.Step();
  EXPECT_TRUE(lines.empty());

  disk.isFull = true;
  for (int frame = 0; frame < 3; ++frame) {
    disk.SetInt("money", 6 + frame);
    engine.Step();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("error: The game could not be saved"));
  EXPECT_THAT(lines[0], HasSubstr("the disk is full"));

  disk.isFull = false;
  StepFrames(3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "info: Saving works again");
  EXPECT_EQ(disk.written.at("money"), StagedStore::Value(8));
}

}  // namespace
}  // namespace sushi
