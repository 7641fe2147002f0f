#include "content/level/effects_section.h"

#include "content/level/world_bounds.h"

namespace sushi {

namespace {

// Each particle and each number is an object made at start and kept for the run: a few dozen
// read as plenty.
constexpr int kMaxParticles = 64;
constexpr int kMaxPooled = 64;
// Reference pixels: a number as tall as a third of a phone's short side is already too much.
constexpr double kMaxFontSize = 200;

const Fields<EffectSettings::Particles> kParticleFields = {
    field::Color("color", &EffectSettings::Particles::color),
    field::Int("count", &EffectSettings::Particles::count, Between(1, kMaxParticles)),
    field::Float("size", &EffectSettings::Particles::size, WorldLength()),
    field::Float("reach", &EffectSettings::Particles::reach, WorldLength()),
    field::Float("height", &EffectSettings::Particles::height, WorldLength()),
    field::Float("seconds", &EffectSettings::Particles::seconds, PositiveSeconds()),
    field::Int("pool", &EffectSettings::Particles::pool, Between(1, kMaxPooled)),
};

const Fields<EffectSettings::Numbers> kNumberFields = {
    field::Color("earnColor", &EffectSettings::Numbers::earnColor),
    field::Color("payColor", &EffectSettings::Numbers::payColor),
    field::Color("boxColor", &EffectSettings::Numbers::boxColor),
    field::Float("fontSize", &EffectSettings::Numbers::fontSize, Between(1, kMaxFontSize)),
    field::Float("rise", &EffectSettings::Numbers::rise, WorldLength()),
    field::Float("seconds", &EffectSettings::Numbers::seconds, PositiveSeconds()),
    field::Float("joinSeconds", &EffectSettings::Numbers::joinSeconds, Seconds()),
    field::Int("pool", &EffectSettings::Numbers::pool, Between(1, kMaxPooled)),
};

const Fields<EffectSettings> kEffectFields = {
    field::Record("sparkle", &EffectSettings::sparkle, kParticleFields),
    field::Record("burst", &EffectSettings::burst, kParticleFields),
    field::Record("numbers", &EffectSettings::numbers, kNumberFields),
    field::Float("rollSeconds", &EffectSettings::rollSeconds, Seconds()),
};

}  // namespace

const Fields<EffectSettings>& EffectFields() {
  return kEffectFields;
}

}  // namespace sushi
