#include "app/trace.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/clock.h"

namespace sushi {

std::string Trace::Open(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) return "cannot write the trace file " + path;
  return "";
}

void Trace::Event(std::string_view ev, Fields fields) {
  if (!IsOn()) return;
  Fields line = Fields::object();
  line["frame"] = clock_.frameCount();
  // Microseconds are plenty, and keep the numbers readable.
  line["t"] = std::round(clock_.time() * 1e6) / 1e6;
  line["ev"] = ev;
  for (auto& [key, value] : fields.items()) line[key] = value;
  const std::string text = line.dump();
  if (sink_) sink_(text);
  if (file_.is_open()) file_ << text << '\n';
}

void Trace::Flush() {
  if (file_.is_open()) file_.flush();
}

double Trace::Shown(float value) {
  if (!std::isfinite(value)) return value;
  // The JSON reader, not strtod: the decimal point must not depend on the locale.
  return nlohmann::json::parse(fmt::format("{}", value)).get<double>();
}

}  // namespace sushi
