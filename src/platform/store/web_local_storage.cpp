#include "platform/store/web_local_storage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace sushi {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off

// The length in UTF-8 bytes of the slot's text, or -1 when the slot is empty or local storage
// cannot be read (turned off, or the page is sandboxed).
EM_JS(int, LocalStorageLength, (const char* name), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});

// Copies the slot's text, as UTF-8 with a closing zero, into `out` of `size` bytes.
EM_JS(void, LocalStorageCopy, (const char* name, char* out, int size), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    stringToUTF8(text === null ? "" : text, out, size);
  } catch (e) {
    stringToUTF8("", out, size);
  }
});

// 0 when stored, 1 when the quota is full, 2 when local storage refuses writes.
EM_JS(int, LocalStorageWrite, (const char* name, const char* text, int length), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text, length));
    return 0;
  } catch (e) {
    return e && e.name === "QuotaExceededError" ? 1 : 2;
  }
});

// clang-format on

}  // namespace

std::optional<std::string> WebLocalStorage::Read(std::string_view name) const {
  const std::string key(name);
  const int length = LocalStorageLength(key.c_str());
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LocalStorageCopy(key.c_str(), text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string WebLocalStorage::Write(std::string_view name, std::string_view text) {
  const std::string key(name);
  switch (LocalStorageWrite(key.c_str(), text.data(), static_cast<int>(text.size()))) {
    case 0:
      return {};
    case 1:
      return "the browser's storage for this page is full";
    default:
      return "the browser does not let this page store data";
  }
}

}  // namespace sushi

#endif  // __EMSCRIPTEN__
