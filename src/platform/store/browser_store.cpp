#include "platform/store/browser_store.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/store/json_within.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Entries = std::map<std::string, MemoryStore::Value, std::less<>>;

// The layout of the save's text; a text with another number was written by another version.
constexpr int kLayoutVersion = 1;
// A save nests three levels deep ({"entries": {"money": {"int": 1}}}); text nested much deeper is
// not a save, and is not kept in memory while it is read.
constexpr int kMaxDepth = 16;
// How much of the text a message quotes.
constexpr size_t kMaxQuoted = 80;

std::string Quoted(std::string_view text) {
  if (text.size() <= kMaxQuoted) return std::string(text);
  return std::string(text.substr(0, kMaxQuoted)) + "...";
}

// JSON has no NaN or infinities, so the first saves stored those floats as words. None is written
// now; one read back is left out when the save is opened.
Json EncodeFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);
}

bool DecodeFloat(const Json& json, float& value) {
  if (json.is_number()) {
    const double number = json.get<double>();
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(number);
    return true;
  }
  if (!json.is_string()) return false;
  const std::string& word = json.get_ref<const std::string&>();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (word == "nan") value = std::numeric_limits<float>::quiet_NaN();
  if (word == "inf") value = kInfinity;
  if (word == "-inf") value = -kInfinity;
  return word == "nan" || word == "inf" || word == "-inf";
}

bool DecodeInt(const Json& json, int& value) {
  if (json.is_number_unsigned()) {
    const auto number = json.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    value = static_cast<int>(number);
    return true;
  }
  if (!json.is_number_integer()) return false;
  const auto number = json.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// One entry is {"int": n} or {"float": x}.
bool DecodeValue(const Json& json, MemoryStore::Value& value) {
  if (!json.is_object() || json.size() != 1) return false;
  int number = 0;
  float real = 0.0f;
  if (json.contains("int") && DecodeInt(json["int"], number)) {
    value = number;
    return true;
  }
  if (json.contains("float") && DecodeFloat(json["float"], real)) {
    value = real;
    return true;
  }
  return false;
}

std::string Encode(std::string_view game, const Entries& entries) {
  Json values = Json::object();
  for (const auto& [key, value] : entries) {
    if (const int* number = std::get_if<int>(&value)) {
      values[key] = {{"int", *number}};
    } else {
      values[key] = {{"float", EncodeFloat(std::get<float>(value))}};
    }
  }
  const Json save = {{"game", game}, {"version", kLayoutVersion}, {"entries", std::move(values)}};
  // A key that is not UTF-8 is written with replacement characters rather than thrown over.
  return save.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads a save's text; returns why it is not a readable save of `game`, or "". `isForeign` tells
// someone else's text (or another version's) from a damaged save.
std::string Decode(std::string_view game, const std::string& text, Entries& entries,
                   bool& isForeign) {
  // Read in linear time: a damaged or hand-edited slot of any shape must not stall the page.
  Json save;
  isForeign = false;
  try {
    if (!ParseJsonWithin(text, kMaxDepth, save)) {
      return fmt::format("it is nested deeper than {} levels", kMaxDepth);
    }
  } catch (const Json::exception&) {
    return "it is not JSON";
  }
  isForeign = true;
  if (!save.is_object() || !save.contains("game") || save["game"] != std::string(game)) {
    return "it is not a save of this game";
  }
  const Json version = save.contains("version") ? save["version"] : Json();
  if (version != kLayoutVersion) {
    return fmt::format("it is a save of another version (layout {}, this one reads {})",
                       Quoted(version.dump(-1, ' ', false, Json::error_handler_t::replace)),
                       kLayoutVersion);
  }
  isForeign = false;
  if (!save.contains("entries") || !save["entries"].is_object()) {
    return "its entries are missing";
  }
  for (const auto& [key, json] : save["entries"].items()) {
    MemoryStore::Value value;
    if (!DecodeValue(json, value)) {
      return fmt::format("entry \"{}\" holds {}, not one int or one float", Quoted(key),
                         Quoted(json.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    entries.emplace(key, value);
  }
  return {};
}

}  // namespace

BrowserStore::OpenResult BrowserStore::Open(std::unique_ptr<Storage> storage,
                                            std::string_view game) {
  std::unique_ptr<BrowserStore> store(new BrowserStore(std::move(storage), std::string(game)));
  const std::optional<std::string> text = store->storage_->Read(store->slot_);
  if (!text) return {.store = std::move(store)};

  Entries entries;
  bool isForeign = false;
  const std::string problem = Decode(game, *text, entries, isForeign);
  if (problem.empty()) {
    // The base class's setters: loading is not a change to stage or to report.
    std::vector<std::string> notes;
    for (auto entry = entries.begin(); entry != entries.end();) {
      const auto& [key, value] = *entry;
      if (const int* number = std::get_if<int>(&value)) {
        store->MemoryStore::SetInt(key, *number);
      } else if (std::isfinite(std::get<float>(value))) {
        store->MemoryStore::SetFloat(key, std::get<float>(value));
      } else {
        notes.push_back(fmt::format(
            "save \"{}\": entry \"{}\" holds {}, not a finite number; the game reads its default",
            store->slot_, Quoted(key), std::get<float>(value)));
        entry = entries.erase(entry);
        continue;
      }
      ++entry;
    }
    store->saved_ = std::move(entries);
    return {.store = std::move(store), .notes = std::move(notes)};
  }

  const std::string what =
      fmt::format("save \"{}\" in the browser's storage cannot be read: {}", store->slot_, problem);
  std::string error;
  std::string aside = store->MoveAside(*text, isForeign ? "foreign" : "damaged", error);
  if (aside.empty()) {
    return {.message = fmt::format("{}; it could not be kept aside: {}", what, error)};
  }
  std::string message = fmt::format("{}; kept it as \"{}\" and started a new save", what, aside);
  return {.store = std::move(store), .message = std::move(message), .movedAside = std::move(aside)};
}

BrowserStore::BrowserStore(std::unique_ptr<Storage> storage, std::string game)
    : storage_(std::move(storage)), game_(std::move(game)), slot_(game_ + ".save") {}

std::string BrowserStore::MoveAside(const std::string& text, std::string_view reason,
                                    std::string& error) {
  const std::string base =
      fmt::format("{}.{}-{:%Y%m%d-%H%M%S}", slot_, reason, fmt::localtime(std::time(nullptr)));
  std::string aside = base;
  for (int number = 2; storage_->Read(aside).has_value(); ++number) {
    aside = fmt::format("{}-{}", base, number);
  }
  error = storage_->Write(aside, text);
  if (!error.empty()) return {};
  // The slot now holds an empty save, so the text is moved aside once, not at every start.
  ClearOnNextCommit();
  Commit();
  return aside;
}

std::string BrowserStore::WriteChanges(bool clearFirst, const Changes& changes) {
  Entries next = clearFirst ? Entries() : saved_;
  for (const auto& [key, value] : changes) {
    if (value) {
      next.insert_or_assign(key, *value);
    } else if (auto found = next.find(key); found != next.end()) {
      next.erase(found);
    }
  }
  const std::string problem = storage_->Write(slot_, Encode(game_, next));
  if (!problem.empty()) {
    return fmt::format("cannot save to \"{}\" in the browser's storage: {}", slot_, problem);
  }
  saved_ = std::move(next);
  return {};
}

}  // namespace sushi
