#pragma once

#include "content/level/json_reader.h"
#include "effects/effect_settings.h"

namespace sushi {

// The field table of the level data's "effects": the sparkle, the burst, the rising numbers and
// the balance's roll.
const Fields<EffectSettings>& EffectFields();

}  // namespace sushi
