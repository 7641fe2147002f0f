#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sushi {

// An animation controller described as data: its parameters (bool flags and triggers) and its
// layers of named states with the transitions between them. Layer 0 is the base layer; the
// layers above it play on top of it (a jump over the walk). One controller may be shared by
// every animator of a kind (all customers), so an animator never changes it.
class AnimatorController {
 public:
  // A point of a state at which the animator calls the functions bound to `name`.
  struct Event {
    float normalizedTime = 0.0f;  // 0 is the start of the state, 1 its end
    std::string name;
  };

  struct State {
    std::string name;
    float lengthSeconds = 1.0f;  // 0 or less: the state ends as soon as it plays
    bool isLooping = true;
    std::vector<Event> events;
  };

  struct FlagCondition {
    std::string flag;
    bool value = true;
  };

  // Taken when every condition holds: each flag equals its value, the trigger (when one is
  // named) is set, and (with `waitsForEnd`) the state has played to its end at least once.
  struct Transition {
    std::string from;  // empty: from any state other than `to`
    std::string to;
    std::vector<FlagCondition> flags;
    std::string trigger;  // empty: none
    bool waitsForEnd = false;
    float blendSeconds = 0.0f;  // how long the state left still shows under the new one
  };

  struct Layer {
    std::string name;
    std::vector<State> states;            // the layer starts in the first one
    std::vector<Transition> transitions;  // tried in this order; the first that holds is taken
  };

  struct Flag {
    std::string name;
    bool defaultValue = false;
  };

  std::vector<Flag> flags;
  std::vector<std::string> triggers;
  std::vector<Layer> layers;

  // Indices by name, -1 when there is none.
  int FindFlag(std::string_view name) const;
  int FindTrigger(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;

  // What is wrong with the data, one line each naming the layer, the state or transition and
  // the problem; empty when the controller is sound. Whoever builds a controller from level data
  // reports these: an animator silently ignores what it cannot use.
  std::vector<std::string> Problems() const;
};

}  // namespace sushi
