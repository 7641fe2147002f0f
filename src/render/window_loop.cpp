/*
 * Carries one windowed run from its options to an exit code. Setup goes from the frames folder to
 * the font, the window and the renderer, and a failure at any of these returns its own code before
 * a step is run. The loop then polls input, steps the engine, draws, saves pictures if asked, and
 * swaps. Once the loop is entered, each way out of it leads to the store's commit at the end.
 */
#include "render/window_loop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/store/store.h"
#include "render/font.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/window.h"

namespace sushi {

namespace {

void Report(const std::string& message) {
  std::fprintf(stderr, "sushi: %s\n", message.c_str());
}

// Writes the frame just drawn as the `index`-th picture of the frames-out folder.
bool WriteNumberedFrame(const std::string& folder, int index, glm::ivec2 size, std::string& error) {
  // Six digits with leading zeros keep the names in frame order when sorted as text: index 12
  // gives frame-000012.png.
  const std::string path =
      (std::filesystem::path(folder) / fmt::format("frame-{:06d}.png", index)).string();
  return Screenshot::Capture(size).WritePng(path, error);
}

}  // namespace

int WindowLoop::Run(Engine& engine, const WindowOptions& options, const BeforeFrame& beforeFrame) {
  const bool writesFrames = !options.framesOutPath.empty();
  // Frames written out pace like a screenshot: one fixed step a frame, whatever the machine.
  const bool isScreenshotRun = !options.screenshotPath.empty() || writesFrames;
  if (writesFrames) {
    std::error_code made;
    std::filesystem::create_directories(options.framesOutPath, made);
    if (made || !std::filesystem::is_directory(options.framesOutPath)) {
      Report(fmt::format("frames folder \"{}\" cannot be made ({})", options.framesOutPath,
                         made ? made.message() : "a file of that name is in the way"));
      return kNoScreenshot;
    }
  }
  Window::Settings settings;
  settings.size = {options.width, options.height};
  settings.isFullscreen = options.fullscreen;
  settings.hasVsync = options.hasVsync && !isScreenshotRun;
  settings.samples = options.samples;
  std::string error;
  // The font first: a missing one stops the game before any window flashes up.
  std::unique_ptr<Font> font =
      Font::Load(options.fontPath.empty() ? Font::kDefaultPath : options.fontPath, error);
  if (!font) {
    Report(error);
    return kNoRenderer;
  }
  // Declared before the renderer, so on return the renderer is destroyed first, while the window
  // still exists.
  std::unique_ptr<Window> window = Window::Open(settings, error);
  if (window && settings.samples > 1 && window->IsSoftwareRenderer()) {
    // On a CPU rasteriser multisampling would cost the frame rate: open again without it.
    window.reset();
    settings.samples = 0;
    window = Window::Open(settings, error);
  }
  if (!window) {
    Report(error + ". Run with --headless to play without a window.");
    return kNoWindow;
  }
  std::unique_ptr<Renderer> renderer = Renderer::Create(std::move(font), error);
  if (!renderer) {
    Report(error);
    return kNoRenderer;
  }

  // A screenshot run needs an end, so a count of 0 becomes one frame; in a normal run 0 sets no
  // limit.
  const int frames = isScreenshotRun ? std::max(options.frames, 1) : options.frames;
  // At least 1, since the loop takes a remainder by it.
  const int every = std::max(options.framesOutEvery, 1);
  FrameClock clock(isScreenshotRun ? FrameClock::Pace::OneStepPerFrame
                                   : FrameClock::Pace::RealTime);
  int frame = 0;
  int code = kDone;
  while (!window->ShouldClose()) {
    window->PollEvents(engine.input());
    // A paused pass steps and draws nothing and leaves `frame` as it is; `continue` leads back to
    // the close test, so the window can still be closed while paused.
    if (!isScreenshotRun && window->IsPaused()) {
      clock.Pause();
      engine.audio().SetPaused(true);
      window->WaitEvents();
      continue;
    }
    engine.audio().SetPaused(false);
    FrameClock::RunSteps(engine, clock.StepsFor(window->Seconds()), beforeFrame);
    renderer->Draw(engine, window->framebufferSize());
    ++frame;
    // With `every` at 3, frames 3, 6 and 9 become pictures 1, 2 and 3. Captures come before the
    // swap, after which the back buffer's content is undefined.
    if (writesFrames && frame % every == 0 &&
        !WriteNumberedFrame(options.framesOutPath, frame / every, window->framebufferSize(),
                            error)) {
      Report(error);
      code = kNoScreenshot;
      break;
    }
    if (!options.screenshotPath.empty() && frame >= frames) {
      if (!Screenshot::Capture(window->framebufferSize()).WritePng(options.screenshotPath, error)) {
        Report(error);
        code = kNoScreenshot;
      }
      break;
    }
    window->SwapBuffers();
    if (frames > 0 && frame >= frames) break;
  }
  // Reached after a failed picture too, so the store is still committed then.
  if (engine.hasStore()) engine.store().Commit();
  return code;
}

}  // namespace sushi
