#include "platform/debug_log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/game_object.h"

namespace sushi {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCut = "...";

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so the text must not be empty; PrintableText's loop ensures
  // that.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Only the second byte has a narrowed range: after E0 or F0 a lower one would be overlong,
    // after ED a higher one a surrogate, after F4 a higher one past U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxBytes) {
  std::string printable;
  printable.reserve(std::min(text.size(), maxBytes));
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = SequenceLength(text.substr(i));
    const std::string_view piece = length > 0 ? text.substr(i, length) : kReplacement;
    // The limit counts output bytes, a replacement taking three, and excludes the dots: "abcdefg"
    // with a limit of 5 becomes "abcde...", 8 bytes.
    if (printable.size() + piece.size() > maxBytes) {
      printable += kCut;
      return printable;
    }
    printable += piece;
    // Skipping a single bad byte keeps what follows: E2 then "A" yields one replacement and the
    // "A".
    i += length > 0 ? length : 1;
  }
  return printable;
}

void DebugLog::Log(std::string_view message, const GameObject* context) {
  Write(Kind::Info, message, context);
}

void DebugLog::LogError(std::string_view message, const GameObject* context) {
  Write(Kind::Error, message, context);
}

void DebugLog::Write(Kind kind, std::string_view message, const GameObject* context) {
  std::string text = PrintableText(message);
  if (context != nullptr) text += " (" + PrintableText(context->name()) + ")";
  if (echo_) {
    // The terminal says what each line is; the listener (the trace) gets the text as logged.
    std::fprintf(stderr, "%s%s\n", kind == Kind::Error ? "error: " : "log: ", text.c_str());
  }
  if (listener_) listener_(kind, text);
}

}  // namespace sushi
