#include "platform/store/json_within.h"

#include <utility>
#include <vector>

namespace sushi {

namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, as the library's own builder does, but leaves out
// every value nested past the limit. The library's parse with a callback would do the same, but it
// looks through the whole parent container at the end of every value it keeps, so reading a long
// array of objects would grow with the square of its length.
class DepthLimitedBuilder {
 public:
  DepthLimitedBuilder(Json& root, std::size_t maxDepth, WhenTooDeep whenTooDeep)
      : root_(root), maxDepth_(maxDepth), whenTooDeep_(whenTooDeep) {}

  bool IsTooDeep() const { return isTooDeep_; }

  // The parser's events; false stops the parsing.
  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Json::number_integer_t value) { return Add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value); }
  bool string(Json::string_t& value) { return Add(std::move(value)); }
  bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& key) {
    if (skipped_ == 0) key_ = std::move(key);
    return true;
  }
  // The library hands over an exception of its own type (a parse_error, an out_of_range).
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  // Puts a new value where it goes: the root, the end of the open array or the open object's
  // last key. Null when it is left out.
  Json* Place(Json value) {
    if (skipped_ > 0) return nullptr;
    if (open_.size() > maxDepth_) {
      isTooDeep_ = true;
      return nullptr;
    }
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A key given twice keeps its last value, as with the library's own builder.
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool GoesOn() const { return !isTooDeep_ || whenTooDeep_ == WhenTooDeep::kReadOn; }
  bool Add(Json value) {
    Place(std::move(value));
    return GoesOn();
  }
  bool Open(Json container) {
    Json* placed = Place(std::move(container));
    if (placed != nullptr) {
      open_.push_back(placed);
    } else {
      ++skipped_;
    }
    return GoesOn();
  }
  bool Close() {
    if (skipped_ > 0) {
      --skipped_;
    } else {
      open_.pop_back();
    }
    return true;
  }

  Json& root_;
  std::size_t maxDepth_;
  WhenTooDeep whenTooDeep_;
  bool isTooDeep_ = false;
  std::vector<Json*> open_;  // the containers being filled, outermost first
  std::size_t skipped_ = 0;  // containers open inside one left out
  Json::string_t key_;
};

}  // namespace

bool ParseJsonWithin(const std::string& text, std::size_t maxDepth, Json& root,
                     WhenTooDeep whenTooDeep) {
  root = Json();
  DepthLimitedBuilder builder(root, maxDepth, whenTooDeep);
  Json::sax_parse(text, &builder);
  return !builder.IsTooDeep();
}

}  // namespace sushi
