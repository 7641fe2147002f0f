#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/json_reader.h"

namespace sushi {

class Engine;
class GameObject;
class LevelData;
struct Layout;

// One placed entry of the level's layout: its kind, its unique name, the scene it stands in, where
// it stands and which way it faces (kinds that are placed), and the values its kind reads.
struct LayoutEntry {
  const struct LayoutKind* kind = nullptr;
  std::string name;
  std::string scene = "land";
  glm::vec3 position{0.0f};
  float heading = 0.0f;  // degrees about y
  std::string path;      // "$.layout[3]", for problems found after reading
  std::any values;

  template <class T>
  const T& Values() const {
    return std::any_cast<const T&>(values);
  }
};

// What a scene's builder hands to each entry's builder.
struct LayoutBuild {
  Engine& engine;
  const Layout& layout;
  // The scene's floor object; floors hang their slabs below it.
  GameObject& ground;
};

// A kind of layout entry: its name in the level data, its field table (behind `read`), the names
// its reference fields must resolve to (behind `resolve`) and its builder. Made by MakeLayoutKind.
struct LayoutKind {
  std::string name;
  // Reads "position" and "heading".
  bool placed = true;
  // How many entries of the kind one scene needs at least and may have at most (0: no limit);
  // a limit gives its reason in `tooMany`.
  int minPerScene = 0;
  int maxPerScene = 0;
  std::string tooMany;
  std::function<std::any(JsonReader&, const nlohmann::json& values, const std::string& path)> read;
  std::function<void(JsonReader&, const Layout&, const LayoutEntry&)> resolve;
  // The entry's save ids, each with the key it was read from.
  std::function<std::vector<std::pair<std::string, int>>(const LayoutEntry&)> saveIds;
  std::function<void(const LayoutBuild&, const LayoutEntry&)> build;
  // Optional. Checks the names of the level's own kinds (products, fish) that the entry's values
  // hold and points the values at them; run once the whole level is read.
  std::function<void(JsonReader&, const LevelData&, LayoutEntry&)> resolveLevel;
  // Optional. Wires the entry's objects to the entries it names, once every entry of its scene is
  // built (an entry may name one further down the file).
  std::function<void(const LayoutBuild&, const LayoutEntry&)> link;
};

// The level's placed entries, in the file's order, every name unique and every reference
// resolved.
struct Layout {
  std::vector<LayoutEntry> entries;

  const LayoutEntry* Find(const std::string& name) const;
  std::vector<const LayoutEntry*> InScene(const std::string& scene, const std::string& kind) const;
};

// The scenes a layout entry may stand in.
const std::vector<std::string>& LayoutScenes();

// A field naming another entry of the layout, of one of `kinds`; checked once every entry is read.
template <class T>
Field<T> LayoutRef(const char* key, std::string T::*member, std::vector<std::string> kinds) {
  Field<T> ref = field::String(key, member);
  ref.refersTo = std::move(kinds);
  ref.refName = [member](const T& record) { return record.*member; };
  return ref;
}

// A station's save id: the number its contents and purchases are kept under ("purchase{0}", the
// interstitial store), a whole number of at least 0, unique across the layout (checked once every
// entry is read).
template <class T>
Field<T> LayoutSaveId(const char* key, int T::*member) {
  Field<T> id = field::Int(key, member, AtLeast(0));
  id.saveIdOf = [member](const T& record) { return record.*member; };
  return id;
}

// Checks that `target`, named by the entry's field `key`, is an entry of one of `kinds`.
void ResolveLayoutRef(JsonReader& reader, const Layout& layout, const LayoutEntry& entry,
                      const std::string& key, const std::string& target,
                      const std::vector<std::string>& kinds);

// A layout kind from its field table and builder: the table gives the keys it reads and its
// references, the builder makes the entry's objects from the values read.
template <class T>
LayoutKind MakeLayoutKind(
    std::string name, const Fields<T>& fields,
    std::function<void(const LayoutBuild&, const LayoutEntry&, const T&)> build) {
  LayoutKind kind;
  kind.name = std::move(name);
  kind.read = [&fields](JsonReader& reader, const nlohmann::json& values, const std::string& path) {
    T record;
    reader.Read(values, path, fields, record);
    return std::any(std::move(record));
  };
  kind.resolve = [&fields](JsonReader& reader, const Layout& layout, const LayoutEntry& entry) {
    for (const Field<T>& field : fields) {
      if (!field.refName) continue;
      const std::string target = field.refName(entry.Values<T>());
      if (!target.empty())
        ResolveLayoutRef(reader, layout, entry, field.key, target, field.refersTo);
    }
  };
  kind.saveIds = [&fields](const LayoutEntry& entry) {
    std::vector<std::pair<std::string, int>> ids;
    for (const Field<T>& field : fields) {
      if (field.saveIdOf) ids.emplace_back(field.key, field.saveIdOf(entry.Values<T>()));
    }
    return ids;
  };
  if (build) {
    kind.build = [build](const LayoutBuild& b, const LayoutEntry& entry) {
      build(b, entry, entry.Values<T>());
    };
  }
  return kind;
}

// Reads the layout array `value` at `path` in two passes: every entry with its kind's field
// table, then the names and save ids (unique) and references (to an entry of an allowed kind) and
// the kinds' counts per scene. Problems name the JSON path.
void ReadLayout(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                const std::vector<LayoutKind>& kinds, Layout& layout);

}  // namespace sushi
