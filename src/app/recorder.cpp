#include "app/recorder.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/game_keys.h"
#include "app/recording_format.h"
#include "platform/engine.h"
#include "platform/store/store.h"

namespace sushi {

namespace {

using LineJson = nlohmann::ordered_json;

const char* PointerKind(PointerEvent::Type type) {
  switch (type) {
    case PointerEvent::Type::Down:
      return "down";
    case PointerEvent::Type::Move:
      return "move";
    case PointerEvent::Type::Up:
      return "up";
  }
  return "";
}

}  // namespace

std::string Recorder::Open(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file_) return "cannot write the recording file " + path;
  return "";
}

void Recorder::Begin(const std::string& levelIdentity, std::uint64_t seed, const Store& store,
                     const LevelData& level) {
  LineJson header = LineJson::object();
  header[std::string(RecordingFormat::kHeaderKey)] = RecordingFormat::kVersion;
  header["level"] = levelIdentity;
  header["seed"] = seed;
  LineJson saved = LineJson::object();
  GameKeys(level).ForEachKey([&](const std::string& key, bool isFloat) {
    if (!store.HasKey(key)) return;
    // A float is written as a double (with its point), so it reads back as the same float.
    if (isFloat) {
      saved[key] = static_cast<double>(store.GetFloat(key));
    } else {
      saved[key] = store.GetInt(key);
    }
  });
  header["store"] = std::move(saved);
  Write(header.dump());
}

void Recorder::Attach(Engine& engine) {
  // The engine goes before the application that owns this recorder.
  engine.onFrameStarted.Subscribe([this, &engine] { RecordFrame(engine); });
}

void Recorder::RecordFrame(Engine& engine) {
  const Input& input = engine.input();
  LineJson line = LineJson::object();
  line["frame"] = engine.clock().frameCount();
  const double step = engine.clock().deltaTime();
  // The clock keeps its step as a float: the game's fixed step is written as the double it is.
  line["step"] = std::abs(step - Engine::kFixedStep) < 1e-6 ? Engine::kFixedStep : step;
  const glm::vec2 screen = input.screenSize();
  if (!hasScreen_ || screen != screen_) {
    hasScreen_ = true;
    screen_ = screen;
    line["screen"] = {screen.x, screen.y};
  }
  if (!input.pointerEvents().empty()) {
    LineJson pointers = LineJson::array();
    for (const PointerEvent& event : input.pointerEvents()) {
      const glm::dvec2 at = RecordingFormat::ToReference(event.position, screen);
      pointers.push_back({PointerKind(event.type), event.id, at.x, at.y});
    }
    line["pointer"] = std::move(pointers);
  }
  LineJson keys = LineJson::object();
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const bool isDown = input.IsKeyDown(static_cast<Key>(k));
    if (isDown == keys_[k]) continue;
    keys_[k] = isDown;
    keys[RecordingFormat::KeyName(static_cast<Key>(k))] = isDown;
  }
  if (!keys.empty()) line["keys"] = std::move(keys);
  Write(line.dump());
}

void Recorder::Write(const std::string& line) {
  const std::string whole = line + "\n";
  if (sink_) sink_(whole);
  // Flushed a line at a time: a killed game leaves every line written.
  if (file_.is_open()) file_ << whole << std::flush;
}

}  // namespace sushi
