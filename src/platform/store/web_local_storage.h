#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/browser_store.h"

namespace sushi {

// The page's local storage as the browser store's slots. It is written at once and survives
// reloads and browser restarts; each write of a slot replaces its text whole. Browser build only.
class WebLocalStorage final : public BrowserStore::Storage {
 public:
  std::optional<std::string> Read(std::string_view name) const override;
  std::string Write(std::string_view name, std::string_view text) override;
};

}  // namespace sushi
