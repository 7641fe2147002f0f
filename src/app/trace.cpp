#include "app/trace.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/clock.h"
#include "platform/debug_log.h"

namespace sushi {

std::string Trace::Open(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) return "cannot write the trace file " + path;
  return "";
}

void Trace::Event(std::string_view ev, Fields fields) {
  if (!IsOn()) return;
  std::string text;
  // Fields carry outside text (paths, keys, a library's messages): a byte that is not UTF-8 is
  // written as U+FFFD, and nothing the writer meets ever throws into the frame loop.
  try {
    Fields line = Fields::object();
    line["frame"] = clock_.frameCount();
    line["t"] = ShownTime(clock_.time());
    line["ev"] = ev;
    for (auto& [key, value] : fields.items()) line[key] = value;
    text = line.dump(-1, ' ', false, Fields::error_handler_t::replace);
  } catch (const std::exception& e) {
    text = fmt::format(R"({{"frame":{},"ev":"trace.error","text":{}}})", clock_.frameCount(),
                       Fields(PrintableText(e.what())).dump());
  }
  if (sink_) sink_(text);
  if (file_.is_open()) file_ << text << '\n';
}

void Trace::Flush() {
  if (file_.is_open()) file_.flush();
}

double Trace::ShownTime(double seconds) {
  // Microseconds are plenty, and keep the numbers readable.
  return std::round(seconds * 1e6) / 1e6;
}

double Trace::Shown(float value) {
  if (!std::isfinite(value)) return value;
  // The JSON reader, not strtod: the decimal point must not depend on the locale.
  return nlohmann::json::parse(fmt::format("{}", value)).get<double>();
}

}  // namespace sushi
