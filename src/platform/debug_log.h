#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sushi {

class GameObject;

// The debug log: message and error lines, each with an optional context object whose name is
// printed with it. Lines go to standard error and to whoever listens (the trace).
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
