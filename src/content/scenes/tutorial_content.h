#pragma once

namespace sushi {

class Engine;
class GameObject;
class MoneyGoal;
class TutorialManager;
class LevelData;
class UiRect;

// The money goal banner of the land scene: "Earn $N" at the top of the screen, hidden (local scale
// 0) until the tutorial starts a goal. Build it before the tutorial.
MoneyGoal& BuildMoneyGoal(GameObject& canvas);

// The tutorial of the land scene from the level data's "tutorial": the hint box on `canvas`, the
// guide arrow, the player's arrow under `player`, the steps and the hint triggers on the objects
// their layout entries built (an entry whose kind builds no object of its name gets an empty
// marker at its place), and the tip at the upgrades button when the scene has the panel. Build it
// last: after the hub, the player, the stations and the banner, as it reads them as it wakes.
// The game camera is wired when the scene has one.
TutorialManager& BuildTutorial(Engine& engine, const LevelData& level, GameObject& canvas,
                               GameObject& player);

inline constexpr const char* kBannerName = "Money Goal";
inline constexpr const char* kBannerTextName = "Money Goal Text";
inline constexpr const char* kHintBoxName = "Hint Box";
inline constexpr const char* kHintTextName = "Hint Text";
inline constexpr const char* kGuideArrowName = "Guide Arrow";
inline constexpr const char* kPlayerGuideName = "Player Guide";
inline constexpr const char* kUpgradesTipName = "Upgrades Tip";
inline constexpr const char* kUpgradesTipTextName = "Upgrades Tip Text";

}  // namespace sushi
