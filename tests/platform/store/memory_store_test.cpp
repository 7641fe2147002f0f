// What the memory store does beyond the behaviour it shares with the SQLite store
// (store_backends_test.cpp).

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"

namespace sushi {
namespace {

TEST(MemoryStore, EachStoreKeepsItsOwnValues) {
  MemoryStore first;
  MemoryStore second;
  first.SetInt("money", 500);
  second.SetFloat("money", 1.5f);
  second.DeleteAll();
  EXPECT_EQ(first.GetInt("money"), 500);
  EXPECT_FALSE(second.HasKey("money"));
}

}  // namespace
}  // namespace sushi
