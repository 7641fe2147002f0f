#pragma once

namespace sushi {

class FishCounter;
class GameObject;
class PlayerContent;

// The fish counter on the screen, in the top-left corner: a fish icon with the number of fish over
// the capacity ("{0}/{1}"), and below it one row per kind in the hold. The icon is the counter
// point that caught fish fly to.
struct FishCounterPanel {
  FishCounter* counter = nullptr;
  GameObject* counterPoint = nullptr;
};

FishCounterPanel BuildFishCounterPanel(GameObject& canvas, const PlayerContent& content);

inline constexpr const char* kFishCounterName = "Fish Counter";
inline constexpr const char* kFishCounterPointName = "Fish Counter Point";

}  // namespace sushi
