#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/level/json_reader.h"
#include "platform/nav/nav_geometry.h"

namespace sushi {

class Engine;
class GameObject;
class LevelKinds;
struct Layout;

// The most entries a layout may have, and so the most names a list of references may hold: each
// entry's objects are built and its footprints checked against every other entry's.
inline constexpr std::size_t kMaxLayoutEntries = 1000;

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
  // A point given along the entry's own axes (turned by its heading), in world space.
  glm::vec3 WorldPoint(glm::vec3 local) const;
};

// The objects each entry's builder made at the top of the scene's tree, by the entry's name.
using LayoutRoots = std::map<std::string, std::vector<GameObject*>>;

// What a scene's builder hands to each entry's builder.
struct LayoutBuild {
  Engine& engine;
  const Layout& layout;
  // The scene's floor object; floors hang their slabs below it.
  GameObject& ground;
  // Set by BuildLayout: what the entries built so far made, and the work left for the end.
  LayoutRoots* roots = nullptr;
  std::vector<std::function<void()>>* afterAll = nullptr;

  // The top-level objects the entry named `name` built; empty until it is built.
  std::vector<GameObject*> RootsOf(const std::string& name) const;
  // Runs `link` once every entry of the scene is built: for references to other entries' objects,
  // which may stand further down the file.
  void AfterAll(std::function<void()> link) const;
};

// Builds every entry of `scene` with its kind's builder, in the file's order, remembering the
// objects each one made, then runs the kinds' `link` for each entry and what the builders left
// for the end.
void BuildLayout(const LayoutBuild& build, const std::string& scene);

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
  // Adds a check of the kind's own to `resolve`, run after its references are resolved.
  void AlsoResolve(std::function<void(JsonReader&, const Layout&, const LayoutEntry&)> check) {
    resolve = [names = std::move(resolve), check = std::move(check)](
                  JsonReader& reader, const Layout& layout, const LayoutEntry& entry) {
      if (names) names(reader, layout, entry);
      check(reader, layout, entry);
    };
  }
  // The entry's save ids, each with the key it was read from.
  std::function<std::vector<std::pair<std::string, int>>(const LayoutEntry&)> saveIds;
  std::function<void(const LayoutBuild&, const LayoutEntry&)> build;
  // Optional. Checks the names of the level's own kinds (products, fish) that the entry's values
  // hold and points the values at them; run once the whole level is read.
  std::function<void(JsonReader&, const LevelKinds&, LayoutEntry&)> resolveLevel;
  // Optional. Wires the entry's objects to the entries it names, once every entry of its scene is
  // built (an entry may name one further down the file).
  std::function<void(const LayoutBuild&, const LayoutEntry&)> link;
  // Optional. The boxes the entry's objects stand on the floor with, in world space: what the
  // player and the customers walk around. The same boxes its builder gives the navigation surface,
  // for the checks of where people can stand, which run before anything is built.
  std::function<std::vector<NavObstacle>(const LayoutEntry&)> footprints;
  // The keys its table reads, as the format page gives them (see FieldPage).
  std::function<std::vector<FieldPage>()> page;
};

// The level's placed entries, in the file's order, every name unique and every reference
// resolved.
struct Layout {
  std::vector<LayoutEntry> entries;

  const LayoutEntry* Find(const std::string& name) const;
  std::vector<const LayoutEntry*> InScene(const std::string& scene, const std::string& kind) const;
};

// A box of `size` centred at `centre` along the entry's own axes, as a footprint on the floor.
NavObstacle LayoutFootprint(const LayoutEntry& entry, glm::vec3 centre, glm::vec3 size);

// The scenes a layout entry may stand in.
const std::vector<std::string>& LayoutScenes();

// A field of a layout kind's table: a field of any record, or one that names other entries of the
// layout or holds a save id, which the layout checks once every entry is read.
// A table holding such fields is a LayoutFields<T>; the base is not public, so that such a field
// cannot be put into a plain Fields<T>, which would drop what the layout checks.
template <class T>
struct LayoutField : private Field<T> {
  // Not explicit: a kind's table lists plain fields among its own.
  LayoutField(Field<T> field) : Field<T>(std::move(field)) {}
  using Field<T>::key;
  using Field<T>::read;
  using Field<T>::required;
  using Field<T>::page;
  using Field<T>::Page;
  using typename Field<T>::Record;

  // Set on a field that names another entry of the level's layout (see LayoutRef): the kinds it
  // may name and how to get the name from the record.
  std::vector<std::string> refersTo;
  std::function<std::string(const T&)> refName;
  // The same for a field holding a list of names (see LayoutRefs).
  std::function<std::vector<std::string>(const T&)> refNames;
  // Set on a field that holds a station's save id (see LayoutSaveId): how to get it from the
  // record. Save ids are unique across the whole layout.
  std::function<int(const T&)> saveIdOf;

  LayoutField Required() const {
    LayoutField copy = *this;
    copy.required = true;
    return copy;
  }
};
// A layout kind's field table.
template <class T>
using LayoutFields = std::vector<LayoutField<T>>;

// A field naming another entry of the layout, of one of `kinds`; checked once every entry is read.
template <class T>
LayoutField<T> LayoutRef(const char* key, std::string T::*member, std::vector<std::string> kinds) {
  LayoutField<T> ref = field::String(key, member);
  ref.refersTo = std::move(kinds);
  ref.refName = [member](const T& record) { return record.*member; };
  return ref;
}

// A field naming a list of other entries, each of one of `kinds` (an array of names). With no
// kinds, each may be an entry of any kind that builds placed objects.
template <class T>
LayoutField<T> LayoutRefs(const char* key, std::vector<std::string> T::*member,
                          std::vector<std::string> kinds) {
  LayoutField<T> refs = field::Custom<T>(key, [member](JsonReader& r, const nlohmann::json& v,
                                                       const std::string& at, T& record) {
                          if (!v.is_array()) {
                            r.Problem(at, "expected an array of entry names");
                            return;
                          }
                          if (!r.WithinLimit(v, at, kMaxLayoutEntries, "entry names")) return;
                          for (std::size_t i = 0; i < v.size(); ++i) {
                            if (auto name = r.StringValue(v[i], JsonReader::Index(at, i))) {
                              (record.*member).push_back(*name);
                            }
                          }
                        }).Shows([member](const T& record) { return record.*member; });
  refs.refersTo = std::move(kinds);
  refs.refNames = [member](const T& record) { return record.*member; };
  return refs;
}

// A station's save id: the number its contents and purchases are kept under ("purchase{0}", the
// interstitial store), a whole number of at least 0, unique across the layout (checked once every
// entry is read).
template <class T>
LayoutField<T> LayoutSaveId(const char* key, int T::*member) {
  LayoutField<T> id = field::Int(key, member, AtLeast(0));
  id.saveIdOf = [member](const T& record) { return record.*member; };
  return id;
}

// Checks that `target`, named by the entry's field `key`, is an entry of one of `kinds` (with no
// kinds: of a placed kind with a builder). False when it is not.
bool ResolveLayoutRef(JsonReader& reader, const Layout& layout, const LayoutEntry& entry,
                      const std::string& key, const std::string& target,
                      const std::vector<std::string>& kinds);

// A layout kind from its field table and builder: the table gives the keys it reads and its
// references, the builder makes the entry's objects from the values read. The table is a
// LayoutFields<T> when it names other entries or holds save ids, else it may be a Fields<T>.
template <class T, class FieldList>
LayoutKind MakeLayoutKindOf(
    std::string name, const FieldList& fields,
    std::function<void(const LayoutBuild&, const LayoutEntry&, const T&)> build) {
  LayoutKind kind;
  kind.name = std::move(name);
  kind.read = [&fields](JsonReader& reader, const nlohmann::json& values, const std::string& path) {
    T record;
    reader.Read(values, path, fields, record);
    return std::any(std::move(record));
  };
  kind.page = [&fields] { return PageOf(fields, T{}); };
  if constexpr (std::is_same_v<FieldList, LayoutFields<T>>) {
    kind.resolve = [&fields](JsonReader& reader, const Layout& layout, const LayoutEntry& entry) {
      for (const LayoutField<T>& field : fields) {
        if (!field.refName) continue;
        const std::string target = field.refName(entry.Values<T>());
        if (!target.empty())
          ResolveLayoutRef(reader, layout, entry, field.key, target, field.refersTo);
      }
      for (const LayoutField<T>& field : fields) {
        if (!field.refNames) continue;
        const std::vector<std::string> targets = field.refNames(entry.Values<T>());
        for (std::size_t i = 0; i < targets.size(); ++i) {
          ResolveLayoutRef(reader, layout, entry, JsonReader::Index(field.key, i), targets[i],
                           field.refersTo);
        }
      }
    };
    kind.saveIds = [&fields](const LayoutEntry& entry) {
      std::vector<std::pair<std::string, int>> ids;
      for (const LayoutField<T>& field : fields) {
        if (field.saveIdOf) ids.emplace_back(field.key, field.saveIdOf(entry.Values<T>()));
      }
      return ids;
    };
  } else {
    kind.resolve = [](JsonReader&, const Layout&, const LayoutEntry&) {};
  }
  if (build) {
    kind.build = [build](const LayoutBuild& b, const LayoutEntry& entry) {
      build(b, entry, entry.Values<T>());
    };
  }
  return kind;
}
template <class T>
LayoutKind MakeLayoutKind(
    std::string name, const Fields<T>& fields,
    std::function<void(const LayoutBuild&, const LayoutEntry&, const T&)> build) {
  return MakeLayoutKindOf<T>(std::move(name), fields, std::move(build));
}
template <class T>
LayoutKind MakeLayoutKind(
    std::string name, const LayoutFields<T>& fields,
    std::function<void(const LayoutBuild&, const LayoutEntry&, const T&)> build) {
  return MakeLayoutKindOf<T>(std::move(name), fields, std::move(build));
}

// The keys every layout entry has (the placed kinds' "position" and "heading" among them), as
// the format page gives them.
std::vector<FieldPage> LayoutEntryPage();

// Reads the layout array `value` at `path` in two passes: every entry with its kind's field
// table, then the names and save ids (unique) and references (to an entry of an allowed kind) and
// the kinds' counts per scene. Problems name the JSON path.
void ReadLayout(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                const std::vector<LayoutKind>& kinds, Layout& layout);

}  // namespace sushi
