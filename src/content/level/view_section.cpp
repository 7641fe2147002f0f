/*
 * Ties the JSON keys of the follow camera and the fish counter to their settings, with the range a
 * value must keep. The tables are handed out by reference, and whoever reads the level data runs
 * them through a JsonReader. Only iconInset is checked against another key, which makes the order
 * of the counter's table matter.
 */
#include "content/level/view_section.h"
#include "content/level/world_bounds.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

const Fields<CameraSettings> kCameraFields = {
    field::Vec("offset", &CameraSettings::offset, WorldCoordinate()),
    field::Vec("eulerAngles", &CameraSettings::eulerAngles),
    field::Float("sharpness", &CameraSettings::sharpness, AtLeast(0)),
    field::Float("viewWidth", &CameraSettings::viewWidth, Between(0, 5000)),
};

// The icon's inset is checked against the row height, which may come after it in the file.
void ReadIconInset(JsonReader& reader, const Json& value, const std::string& at,
                   FishCounterSettings& counter) {
  const auto inset = reader.FloatValue(value, at, AtLeast(0));
  if (!inset) return;
  const float rowHeight = counter.rowHeight;
  // Stored before the size check, so a reported inset still ends up in the settings. With a row
  // height of 84, an inset of 8 leaves a 68 pixel icon, while 42 uses up the whole row and is
  // reported.
  counter.iconInset = *inset;
  if (*inset * 2.0f >= rowHeight) {
    reader.Problem(at, "must leave room for the icon: less than half the row height");
  }
}

const Fields<FishCounterSettings> kFishCounterFields = {
    field::Vec("position", &FishCounterSettings::position),
    field::Float("rowHeight", &FishCounterSettings::rowHeight, AtLeast(1)),
    field::Color("panelColor", &FishCounterSettings::panelColor),
    field::Color("iconColor", &FishCounterSettings::iconColor),
    field::Color("textColor", &FishCounterSettings::textColor),
    field::Float("rowWidth", &FishCounterSettings::rowWidth, AtLeast(1)),
    // Read after the row height, which it is checked against.
    field::Custom<FishCounterSettings>("iconInset", ReadIconInset)
        .Shows([](const FishCounterSettings& c) { return c.iconInset; }, AtLeast(0)),
};

}  // namespace

const Fields<CameraSettings>& CameraFields() {
  return kCameraFields;
}
const Fields<FishCounterSettings>& FishCounterFields() {
  return kFishCounterFields;
}

}  // namespace sushi
