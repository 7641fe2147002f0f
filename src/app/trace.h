#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sushi {

class Clock;

// The run's trace: JSON lines, one event a line, each with the frame number, the game clock and
// the event name first. The same run gives the same bytes.
class Trace {
 public:
  using Fields = nlohmann::ordered_json;

  explicit Trace(const Clock& clock) : clock_(clock) {}

  // Opens the trace file; returns an error message naming the file, or "" on success.
  std::string Open(const std::string& path);
  // Tests read the lines back instead of opening a file.
  void SetSink(std::function<void(const std::string& line)> sink) { sink_ = std::move(sink); }
  bool IsOn() const { return file_.is_open() || sink_ != nullptr; }

  void Event(std::string_view ev, Fields fields = Fields::object());
  void Flush();

  // A float as the trace shows it: its shortest decimal form (1.1, not 1.100000023841858),
  // which reads back as the same float.
  static double Shown(float value);
  // The game clock as the trace shows it: rounded to the microsecond.
  static double ShownTime(double seconds);

 private:
  const Clock& clock_;
  std::ofstream file_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace sushi
