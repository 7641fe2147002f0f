#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace sushi {

class GameObject;

// Outside text (a file's bytes, a path, a library's message) made fit for a log line or a trace:
// every byte that is not part of valid UTF-8 becomes U+FFFD, and text longer than `maxBytes` is cut
// at a character boundary and ends in "...". The result is always valid UTF-8.
std::string PrintableText(std::string_view text,
                          std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The debug log: message and error lines, each with an optional context object whose name is
// printed with it. Lines go to standard error, each after "log: " or "error: " (a bare "0" would
// read as junk there), and to whoever listens (the trace), as logged. A line may carry outside
// text: it is made valid UTF-8 first, so no listener ever sees raw bytes.
class DebugLog {
 public:
  enum class Kind { Info, Error };
  using Listener = std::function<void(Kind kind, std::string_view text)>;

  void Log(std::string_view message, const GameObject* context = nullptr);
  void LogError(std::string_view message, const GameObject* context = nullptr);

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Tests keep standard error quiet.
  void SetEchoToStderr(bool value) { echo_ = value; }

 private:
  void Write(Kind kind, std::string_view message, const GameObject* context);

  Listener listener_;
  bool echo_ = true;
};

}  // namespace sushi
