/*
 * Checks that an engine can be constructed and stepped with no setup.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

TEST(Smoke, Builds) {
  sushi::Engine engine;
  engine.Step();
}
