#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace sushi {

// The game's own events for the trace ("carry", "stack", "zone.fire"...): what a tester, a bot or
// a replay reads of the game beyond the store and the log. Game code asks IsOn() before it builds
// the fields, so a run without a trace pays nothing; the application routes them to the trace.
class GameEvents {
 public:
  using Fields = nlohmann::ordered_json;
  using Sink = std::function<void(std::string_view name, Fields fields)>;

  // `isOn` tells whether anyone listens right now (the trace may be switched on later).
  void SetSink(Sink sink, std::function<bool()> isOn) {
    sink_ = std::move(sink);
    isOn_ = std::move(isOn);
  }
  bool IsOn() const { return sink_ && (!isOn_ || isOn_()); }
  void Emit(std::string_view name, Fields fields = Fields::object()) {
    if (IsOn()) sink_(name, std::move(fields));
  }

 private:
  Sink sink_;
  std::function<bool()> isOn_;
};

}  // namespace sushi
