/*
 * Looks up flags, triggers and states by name and lists the mistakes in a controller's
 * declarations. Lookups scan in declared order and give an index, or -1 when the name is absent.
 * Problems runs the same lookups over every transition, so it reports the names that a later
 * lookup would fail to find.
 */
#include "platform/anim/animator_controller.h"

#include <fmt/format.h>

namespace sushi {

namespace {

// The first match wins, so a later item with the same name can never be found by name. `nameOf`
// returns a reference in the callers below, which avoids copying a string for each comparison.
template <class T, class NameOf>
int IndexByName(const std::vector<T>& items, std::string_view name, NameOf nameOf) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (nameOf(items[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

std::string LayerLabel(const AnimatorController::Layer& layer, std::size_t index) {
  return fmt::format("layer {} (\"{}\")", index, layer.name);
}

void CheckStates(const AnimatorController::Layer& layer, const std::string& label,
                 std::vector<std::string>& out) {
  if (layer.states.empty()) out.push_back(fmt::format("{}: has no states", label));
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    const AnimatorController::State& state = layer.states[i];
    // Compares with earlier states only, so a pair is reported once; three states sharing a name
    // give three messages, one for the second and two for the third.
    for (std::size_t j = 0; j < i; ++j) {
      if (layer.states[j].name == state.name) {
        out.push_back(fmt::format("{}: state \"{}\" is declared twice", label, state.name));
      }
    }
    for (const AnimatorController::Event& event : state.events) {
      // Both ends are allowed: an event may sit at exactly 0 or exactly 1.
      if (event.normalizedTime < 0.0f || event.normalizedTime > 1.0f) {
        out.push_back(fmt::format("{}: state \"{}\": event \"{}\" at {} lies outside 0..1", label,
                                  state.name, event.name, event.normalizedTime));
      }
    }
  }
}

}  // namespace

int AnimatorController::FindFlag(std::string_view name) const {
  return IndexByName(flags, name, [](const Flag& flag) -> const std::string& { return flag.name; });
}

int AnimatorController::FindTrigger(std::string_view name) const {
  return IndexByName(triggers, name,
                     [](const std::string& trigger) -> const std::string& { return trigger; });
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  // A layer out of range gives the same -1 as an unknown state, so callers need a single test for
  // both.
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  return IndexByName(layers[static_cast<std::size_t>(layer)].states, name,
                     [](const State& state) -> const std::string& { return state.name; });
}

// Gathers every problem instead of stopping at the first, and changes nothing in the controller.
// An empty result means none of these checks failed.
std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> out;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const Layer& layer = layers[l];
    const std::string label = LayerLabel(layer, l);
    const int layerIndex = static_cast<int>(l);
    CheckStates(layer, label, out);
    for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
      const Transition& transition = layer.transitions[t];
      const std::string where = fmt::format("{}: transition {}", label, t);
      // An empty source is legal and means any state, so only a name that was given is looked up.
      if (!transition.from.empty() && FindState(layerIndex, transition.from) < 0) {
        out.push_back(fmt::format("{}: unknown state \"{}\"", where, transition.from));
      }
      // The target has no such exception: an empty name is reported unless a state bears it.
      if (FindState(layerIndex, transition.to) < 0) {
        out.push_back(fmt::format("{}: unknown state \"{}\"", where, transition.to));
      }
      for (const FlagCondition& condition : transition.flags) {
        if (FindFlag(condition.flag) < 0) {
          out.push_back(fmt::format("{}: undeclared flag \"{}\"", where, condition.flag));
        }
      }
      // The trigger is optional, so a transition may depend on flags or on the end of the state
      // alone.
      if (!transition.trigger.empty() && FindTrigger(transition.trigger) < 0) {
        out.push_back(fmt::format("{}: undeclared trigger \"{}\"", where, transition.trigger));
      }
    }
  }
  return out;
}

}  // namespace sushi
