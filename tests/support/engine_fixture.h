#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace sushi::testing {

// A bare engine stepped at the fixed 1/60 s, with the debug log kept off standard error.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { engine.log().SetEchoToStderr(false); }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  void StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::llround(seconds / Engine::kFixedStep)));
  }

  Engine engine;
};

// Writes every lifecycle call it gets into a shared journal as "<name>.<Call>".
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (noteUpdates) Note("Update");
  }
  void LateUpdate() override {
    ++lateUpdates;
    if (noteUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int lateUpdates = 0;
  bool noteUpdates = false;

 private:
  void Note(const char* call) { journal_.push_back(name_ + "." + call); }

  std::vector<std::string>& journal_;
  std::string name_;
};

}  // namespace sushi::testing
