#include "platform/debug_log.h"

#include <cstdio>
#include <string>

#include "platform/game_object.h"

namespace sushi {

void DebugLog::Log(std::string_view message, const GameObject* context) {
  Write(Kind::Info, message, context);
}

void DebugLog::LogError(std::string_view message, const GameObject* context) {
  Write(Kind::Error, message, context);
}

void DebugLog::Write(Kind kind, std::string_view message, const GameObject* context) {
  std::string text(message);
  if (context != nullptr) text += " (" + context->name() + ")";
  if (echo_) {
    std::fprintf(stderr, "%s%s\n", kind == Kind::Error ? "error: " : "", text.c_str());
  }
  if (listener_) listener_(kind, text);
}

}  // namespace sushi
