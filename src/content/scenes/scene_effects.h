#pragma once

namespace sushi {

class Engine;
class MoneyManager;
struct EffectSettings;

// The land scene's effects, made once the stations, the panel and the balance stand, and wired to
// the signals of what they show: a sparkle and "+N" on each bundle the player picks up, "−N" at
// each payment into a field and on each card bought, a burst where a field is bought, and the
// balance on screen rolling to each new value. The numbers have a screen canvas of their own,
// over the upgrades panel. With cheats on, nothing costs or earns, so no number shows.
void BuildLandEffects(Engine& engine, const EffectSettings& effects, MoneyManager& balance);

inline constexpr const char* kSparklesName = "Sparkles";
inline constexpr const char* kBurstsName = "Bursts";
inline constexpr const char* kRisingNumbersName = "Rising Numbers";

}  // namespace sushi
