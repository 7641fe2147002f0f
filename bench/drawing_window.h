#pragma once

#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "render/gl_api.h"
#include "render/renderer.h"
#include "render/window.h"

namespace sushi {

// The real window with the renderer in it, in which the drawing benchmarks measure whole frames.
class DrawingWindow {
 public:
  // Says what is wrong with the run after a step, or null while it measures what it should.
  using Check = std::function<const char*(Engine&)>;

  // A window without vsync and with `samples` times multisampling (0: none), and the renderer;
  // null when either cannot be had, and the benchmark is skipped with the reason.
  static std::unique_ptr<DrawingWindow> Open(benchmark::State& state, int samples) {
    std::string error;
    Window::Settings settings;
    settings.hasVsync = false;
    settings.samples = samples;
    auto drawing = std::unique_ptr<DrawingWindow>(new DrawingWindow());
    drawing->window_ = Window::Open(settings, error);
    if (!drawing->window_) {
      state.SkipWithError(("no window (" + error + "): run under xvfb-run").c_str());
      return nullptr;
    }
    drawing->renderer_ = Renderer::Create("", error);
    if (!drawing->renderer_) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
    return drawing;
  }

  void PollEvents(Engine& engine) { window_->PollEvents(engine.input()); }

  // Three frames to warm up (shaders compile on first use), then the measured ones: a step, the
  // drawing, the swap and the wait for the rasteriser to finish. A complaint of `check` after a
  // step ends the run as an error. Reports the rate, and the draw calls and meshes of the last
  // frame drawn.
  void MeasureFrames(benchmark::State& state, Engine& engine, const Check& check = {}) {
    FrameStats stats;
    for (int i = 0; i < 3; ++i) {
      engine.Step();
      stats = renderer_->Draw(engine, window_->framebufferSize());
      glFinish();
    }
    for (auto _ : state) {
      engine.Step();
      if (const char* problem = check ? check(engine) : nullptr) {
        state.SkipWithError(problem);
        break;
      }
      stats = renderer_->Draw(engine, window_->framebufferSize());
      window_->SwapBuffers();
      glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = static_cast<double>(stats.meshInstances);
  }

 private:
  DrawingWindow() = default;

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace sushi
