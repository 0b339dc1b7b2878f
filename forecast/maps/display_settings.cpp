/*
 * Turns each setting into its enumerator's number as a float, so mode_12 gives 12.
 */
#include "forecast/maps/display_settings.h"

float setting_value(ScreenMode mode) {
    return static_cast<float>(static_cast<int>(mode));
}

float setting_value(MapLayout layout) {
    return static_cast<float>(static_cast<int>(layout));
}

float setting_value(ContourStyle style) {
    return static_cast<float>(static_cast<int>(style));
}
