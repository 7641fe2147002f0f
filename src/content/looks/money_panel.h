#pragma once

namespace sushi {

class GameObject;
class MoneyManager;
struct MoneySettings;

// The balance of the land scene with its panel at the top of the screen: a money icon and, on its
// own object beside it, the balance in plain digits (the label that pulses on every change).
MoneyManager& BuildMoneyBalance(GameObject& canvas, const MoneySettings& settings);

inline constexpr const char* kMoneyName = "Money";
inline constexpr const char* kMoneyPanelName = "Money Panel";
inline constexpr const char* kMoneyIconName = "Money Icon";
inline constexpr const char* kMoneyTextName = "Money Text";

}  // namespace sushi
