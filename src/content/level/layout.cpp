/*
 * Reads a JSON array of entries into a Layout, checks it as a whole, and builds one scene's
 * objects from it. Each entry's shared keys are read here and the rest by its kind; names, save
 * ids, references and counts are checked once the whole list is in. Building is staged too: build
 * functions first, then links, then deferred calls. Problems collect in the JsonReader, so one bad
 * entry does not hide the next.
 */
#include "content/level/layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "content/level/world_bounds.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// The keys every entry has, read by the layout itself.
struct Common {
  std::string kind;
  std::string name;
  std::string scene = "land";
  glm::vec3 position{0.0f};
  float heading = 0.0f;
};

// Read for every entry, before its kind is known.
const Fields<Common> kCommonFields = {
    field::String("kind", &Common::kind).Required(),
    field::String("name", &Common::name).Required(),
    field::String("scene", &Common::scene),
};

// Read only when the kind is placed; for other kinds these keys are left among the values handed
// to the kind's reader.
const Fields<Common> kPlacedFields = {
    field::Vec("position", &Common::position, WorldCoordinate()),
    field::Float("heading", &Common::heading, Degrees()),
};

}  // namespace

// Defaults come from a fresh Common, so the page shows what an entry gets when it leaves a key
// out, such as "land" for the scene.
std::vector<FieldPage> LayoutEntryPage() {
  std::vector<FieldPage> page = PageOf(kCommonFields, Common{});
  for (FieldPage& placed : PageOf(kPlacedFields, Common{})) page.push_back(std::move(placed));
  return page;
}

namespace {

// The entry's own values: everything but the common keys.
Json OwnValues(const Json& entry, bool placed) {
  // Works on a copy, as the entry is still needed whole. A kind that reads its values with
  // JsonReader::Read would otherwise report the shared keys as unknown fields. Erasing an absent
  // key does nothing.
  Json values = entry;
  for (const Field<Common>& field : kCommonFields) values.erase(field.key);
  if (placed) {
    for (const Field<Common>& field : kPlacedFields) values.erase(field.key);
  }
  return values;
}

// The result points into `kinds` and is stored in the entry, so that vector must outlive the
// layout and not change.
const LayoutKind* FindKind(const std::vector<LayoutKind>& kinds, const std::string& name) {
  for (const LayoutKind& kind : kinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// Reads one entry; false when it cannot be kept (no known kind, no name).
bool ReadEntry(JsonReader& reader, const Json& json, const std::string& path,
               const std::vector<LayoutKind>& kinds, LayoutEntry& entry) {
  if (!json.is_object()) {
    reader.Problem(path, "expected an object");
    return false;
  }
  Common common;
  // Read reports every key its table lacks, so it gets an object with just the shared keys; the
  // others belong to the kind.
  const Json commonKeys = [&] {
    Json keys = Json::object();
    for (const Field<Common>& field : kCommonFields) {
      if (json.contains(field.key)) keys[field.key] = json.at(field.key);
    }
    return keys;
  }();
  reader.Read(commonKeys, path, kCommonFields, common);
  entry.path = path;
  entry.kind = FindKind(kinds, common.kind);
  if (entry.kind == nullptr) {
    if (!common.kind.empty()) {
      std::vector<std::string> names;
      for (const LayoutKind& kind : kinds) names.push_back(kind.name);
      reader.Problem(path + ".kind",
                     fmt::format("\"{}\" is not one of {}",
                                 common.kind.substr(0, JsonReader::kMaxQuoted), NameList(names)));
    }
    return false;
  }
  const auto& scenes = LayoutScenes();
  // An unknown scene does not end the reading, so problems in the entry's remaining values are
  // still reported.
  if (std::find(scenes.begin(), scenes.end(), common.scene) == scenes.end()) {
    reader.Problem(path + ".scene",
                   fmt::format("\"{}\" is not one of {}",
                               common.scene.substr(0, JsonReader::kMaxQuoted), NameList(scenes)));
  }
  if (entry.kind->placed) {
    Json placedKeys = Json::object();
    for (const Field<Common>& field : kPlacedFields) {
      if (json.contains(field.key)) placedKeys[field.key] = json.at(field.key);
    }
    reader.Read(placedKeys, path, kPlacedFields, common);
  }
  entry.name = common.name;
  entry.scene = common.scene;
  entry.position = common.position;
  entry.heading = common.heading;
  // Runs before the name is tested, so a nameless entry still has its own values checked.
  entry.values = entry.kind->read(reader, OwnValues(json, entry.kind->placed), path);
  if (common.name.empty()) {
    // A missing name was already reported by Read as a required key.
    if (json.contains("name")) reader.Problem(path + ".name", "must not be empty");
    return false;
  }
  return true;
}

// emplace keeps the first entry of a name, so later ones are reported against it: three entries
// named "A" give two problems, both quoting the first one's path.
void CheckNames(JsonReader& reader, const Layout& layout) {
  std::map<std::string, const LayoutEntry*> seen;
  for (const LayoutEntry& entry : layout.entries) {
    const auto [at, isNew] = seen.emplace(entry.name, &entry);
    if (!isNew) {
      reader.Problem(entry.path + ".name",
                     fmt::format("\"{}\" is already the name of {}",
                                 entry.name.substr(0, JsonReader::kMaxQuoted), at->second->path));
    }
  }
}

// One map serves all kinds and both scenes, so an id must be unique in the whole layout, also
// among the keys of a single entry.
void CheckSaveIds(JsonReader& reader, const Layout& layout) {
  std::map<int, const LayoutEntry*> seen;
  for (const LayoutEntry& entry : layout.entries) {
    if (!entry.kind->saveIds) continue;
    for (const auto& [key, id] : entry.kind->saveIds(entry)) {
      const auto [at, isNew] = seen.emplace(id, &entry);
      if (!isNew) {
        reader.Problem(
            entry.path + "." + key,
            fmt::format("save id {} is already used by \"{}\" ({})", id,
                        at->second->name.substr(0, JsonReader::kMaxQuoted), at->second->path));
      }
    }
  }
}

// Counts the kept entries for each pairing of scene and kind, so a minimum applies to each scene
// separately.
void CheckCounts(JsonReader& reader, const Layout& layout, const std::vector<LayoutKind>& kinds,
                 const std::string& path) {
  for (const std::string& scene : LayoutScenes()) {
    for (const LayoutKind& kind : kinds) {
      const auto entries = layout.InScene(scene, kind.name);
      const int count = static_cast<int>(entries.size());
      // Too few entries leave none to point at, so the problem goes to the array's own path.
      if (count < kind.minPerScene) {
        reader.Problem(
            path, fmt::format("the {} scene needs at least {} {} entr{}", scene, kind.minPerScene,
                              kind.name, kind.minPerScene == 1 ? "y" : "ies"));
      }
      // A maximum of 0 means no upper limit. Otherwise the index `maxPerScene` is the first
      // surplus entry: with a maximum of 1 and two entries, entries[1] is named.
      if (kind.maxPerScene > 0 && count > kind.maxPerScene) {
        reader.Problem(entries[static_cast<std::size_t>(kind.maxPerScene)]->path,
                       fmt::format("the {} scene has more than {} {} entr{}{}", scene,
                                   kind.maxPerScene, kind.name, kind.maxPerScene == 1 ? "y" : "ies",
                                   kind.tooMany.empty() ? "" : ": " + kind.tooMany));
      }
    }
  }
}

}  // namespace

// Rotates about the vertical axis only, then moves by the position. At heading 90 the cosine is 0
// and the sine 1, so local (0, 0, 1) becomes (1, 0, 0) from the position.
glm::vec3 LayoutEntry::WorldPoint(glm::vec3 local) const {
  // A positive heading turns +z toward +x.
  const float radians = glm::radians(heading);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return position + glm::vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
}

// The obstacle takes half sizes: a size of (2, 1, 4) is passed as (1, 0.5, 2). The centre is local
// to the entry and turns with its heading.
NavObstacle LayoutFootprint(const LayoutEntry& entry, glm::vec3 centre, glm::vec3 size) {
  return {entry.WorldPoint(centre), size * 0.5f, entry.heading};
}

const LayoutEntry* Layout::Find(const std::string& name) const {
  for (const LayoutEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Keeps the order of the file, which CheckCounts relies on to name the first surplus entry. The
// pointers hold only while `entries` is unchanged.
std::vector<const LayoutEntry*> Layout::InScene(const std::string& scene,
                                                const std::string& kind) const {
  std::vector<const LayoutEntry*> found;
  for (const LayoutEntry& entry : entries) {
    if (entry.scene == scene && entry.kind != nullptr && entry.kind->name == kind) {
      found.push_back(&entry);
    }
  }
  return found;
}

const std::vector<std::string>& LayoutScenes() {
  static const std::vector<std::string> scenes = {"land", "water"};
  return scenes;
}

// Stops at the first failed check, so a reference gives at most one problem. An empty `kinds`
// accepts any placed kind that has a build function. The layout must be fully read, or a target
// further down the list would seem missing.
bool ResolveLayoutRef(JsonReader& reader, const Layout& layout, const LayoutEntry& entry,
                      const std::string& key, const std::string& target,
                      const std::vector<std::string>& kinds) {
  const std::string path = JsonReader::Join(entry.path, key);
  const std::string quoted = target.substr(0, JsonReader::kMaxQuoted);
  const LayoutEntry* found = layout.Find(target);
  if (found == nullptr) {
    reader.Problem(path, fmt::format("no entry named \"{}\"", quoted));
    return false;
  }
  if (kinds.empty() && !(found->kind->placed && found->kind->build)) {
    reader.Problem(path, fmt::format("\"{}\" is a {} entry, which builds no objects", quoted,
                                     found->kind->name));
    return false;
  }
  if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), found->kind->name) == kinds.end()) {
    reader.Problem(path, fmt::format("\"{}\" is a {} entry; expected {}", quoted, found->kind->name,
                                     NameList(kinds)));
    return false;
  }
  // Each scene is built by its own BuildLayout call with its own table of roots, so a target in
  // the other scene would have no objects to link to.
  if (found->scene != entry.scene) {
    reader.Problem(path, fmt::format("\"{}\" stands in the {} scene, not the {} scene", quoted,
                                     found->scene, entry.scene));
    return false;
  }
  return true;
}

// Gives an empty list for an unknown name, and also for an entry not built yet; during the build
// stage only entries earlier in the list are found.
std::vector<GameObject*> LayoutBuild::RootsOf(const std::string& name) const {
  if (roots == nullptr) return {};
  const auto found = roots->find(name);
  return found == roots->end() ? std::vector<GameObject*>{} : found->second;
}

// Without a queue the link runs at once, so a caller need not know whether a whole layout is being
// built.
void LayoutBuild::AfterAll(std::function<void()> link) const {
  if (afterAll != nullptr) {
    afterAll->push_back(std::move(link));
  } else {
    link();
  }
}

void BuildLayout(const LayoutBuild& build, const std::string& scene) {
  LayoutRoots roots;
  std::vector<std::function<void()>> afterAll;
  // Carries the caller's engine, layout and ground, but a table and queue local to this call, so
  // neither may be used after it returns.
  LayoutBuild own{build.engine, build.layout, build.ground, &roots, &afterAll};
  const auto& objects = build.engine.objects();
  for (const LayoutEntry& entry : build.layout.entries) {
    if (entry.scene != scene || !entry.kind->build) continue;
    const std::size_t before = objects.size();
    entry.kind->build(own, entry);
    // The objects appended since, at the top of the tree, are the entry's.
    std::vector<GameObject*>& made = roots[entry.name];
    for (std::size_t i = before; i < objects.size(); ++i) {
      // Children are skipped, as they come with their parent.
      if (objects[i]->transform().parent() == nullptr) made.push_back(objects[i].get());
    }
  }
  // A separate loop, so that an entry can link to one further down the list.
  for (const LayoutEntry& entry : build.layout.entries) {
    if (entry.scene == scene && entry.kind->link) entry.kind->link(own, entry);
  }
  // A queued function must not call AfterAll on this build: growing the vector would invalidate
  // the loop.
  for (const auto& link : afterAll) link();
}

void ReadLayout(JsonReader& reader, const Json& value, const std::string& path,
                const std::vector<LayoutKind>& kinds, Layout& layout) {
  // Cleared first, so a refused value leaves an empty layout and not the previous one.
  layout.entries.clear();
  if (!value.is_array()) {
    reader.Problem(path, "expected an array of entries");
    return;
  }
  if (!reader.WithinLimit(value, path, kMaxLayoutEntries, "entries")) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    LayoutEntry entry;
    // The path uses the index in the JSON array, so it stays right after entries have been
    // dropped.
    if (ReadEntry(reader, value[i], JsonReader::Index(path, i), kinds, entry)) {
      layout.entries.push_back(std::move(entry));
    }
  }
  // Second pass, once every name is known.
  CheckNames(reader, layout);
  CheckSaveIds(reader, layout);
  // `resolve` is called without a test, unlike `build`, `link` and `saveIds`, so every kind must
  // set it.
  for (const LayoutEntry& entry : layout.entries) entry.kind->resolve(reader, layout, entry);
  CheckCounts(reader, layout, kinds, path);
}

}  // namespace sushi
