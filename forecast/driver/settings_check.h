// The checks a run's settings pass before anything of the run is done: the settings the
// driver acts on (map layout, screen mode and the pair of them) and the model's own; and the
// display settings the maps are drawn by, taken from checked settings.
#pragma once

#include <optional>
#include <string>

#include "forecast/maps/display_settings.h"
#include "forecast/model/run_settings.h"

// Nothing when map_layout, screen_mode and their pairing are ones the program draws, else the
// refusal: one line naming the setting, its value and the values allowed.
std::optional<std::string> check_display_settings(const RunSettings& settings);

// The display checks, then the model's (check_model_settings); the first refusal, or nothing.
std::optional<std::string> check_run_settings(const RunSettings& settings);

// The display settings of settings that check_display_settings has let through.
DisplaySettings display_settings_of(const RunSettings& settings);
