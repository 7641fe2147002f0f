#pragma once

// Runs a scene in a real window for the screen tests and reads the last frame back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scenes.h"
#include "platform/ui/ui_rect.h"
#include "render/window_loop.h"

namespace sushi::testing {

// An engine with one scene registered under `sceneName` and loaded, as the game starts.
class ScreenRun : public ::testing::Test {
 protected:
  void Use(const std::string& sceneName, Scenes::Builder builder) {
    engine.log().SetEchoToStderr(false);
    engine.scenes().Register(sceneName, std::move(builder));
    engine.scenes().Load(sceneName);
  }

  // Runs `frames` frames in a `windowSize` window and returns the last one.
  Picture Shoot(int frames, const WindowLoop::BeforeFrame& beforeFrame = {}) {
    WindowOptions options;
    options.width = windowSize.x;
    options.height = windowSize.y;
    options.screenshotPath = TempPath("frame.png").string();
    options.frames = frames;
    const int code = WindowLoop::Run(engine, options, beforeFrame);
    EXPECT_EQ(code, WindowLoop::kDone);
    Picture picture = Picture::Load(options.screenshotPath);
    // SUSHI_KEEP_SCREENSHOTS=folder keeps the frames to look at.
    if (const char* keep = std::getenv("SUSHI_KEEP_SCREENSHOTS")) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
      // A parameterised test's name holds slashes.
      std::replace(name.begin(), name.end(), '/', '.');
      std::filesystem::copy_file(options.screenshotPath, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(options.screenshotPath);
    return picture;
  }

  // The first object of that name; null before the scene is built (in the first frame's step).
  GameObject* Find(const std::string& name) {
    for (const auto& object : engine.objects()) {
      if (object->name() == name) return object.get();
    }
    return nullptr;
  }
  // The first object of that name in `root`'s tree: the player's own part where helpers, built
  // first, are made of parts of the same names.
  GameObject* FindIn(const std::string& name, const GameObject& root) {
    for (const auto& object : engine.objects()) {
      if (object->name() == name && object->transform().IsChildOf(root.transform())) {
        return object.get();
      }
    }
    return nullptr;
  }
  // Where the UI rectangle of that name stands on the screen; empty (a failure) when none has it.
  UiRect::Rect RectOf(const std::string& name) {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? object->GetComponent<UiRect>()->ScreenRect() : UiRect::Rect{};
  }

  Engine engine;
  // A portrait phone unless a test turns it.
  glm::ivec2 windowSize{540, 960};
};

}  // namespace sushi::testing
