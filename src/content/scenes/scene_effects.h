#pragma once

namespace sushi {

class GameObject;
class MoneyManager;
struct EffectSettings;

// The land scene's effects, made once the stations, the panel and the balance stand, and wired to
// the signals of what they show: a sparkle and "+N" on each bundle the player picks up, "−N" at
// each payment into a field and on each card bought, a burst where a field is bought, and the
// balance on screen rolling to each new value. Built last on the canvas, so that the numbers
// show over every panel. With cheats on, nothing costs or earns, so no number shows.
void BuildLandEffects(GameObject& canvas, const EffectSettings& effects, MoneyManager& balance);

inline constexpr const char* kSparklesName = "Sparkles";
inline constexpr const char* kBurstsName = "Bursts";
inline constexpr const char* kRisingNumbersName = "Rising Numbers";

}  // namespace sushi
