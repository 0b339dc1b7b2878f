// The hemispheric model's settings in words, for the run log and forecast.nc.
#pragma once

#include <string>
#include <vector>

#include "forecast/hemisphere/hemisphere_forecast.h"

// "truncation T42", "equivalent_barotropic on" (or off).
std::vector<std::string> hemisphere_settings_lines(const HemisphereSettings& settings);

// "hemispheric barotropic, T42, equivalent barotropic" (or "..., plain barotropic").
std::string hemisphere_summary(const HemisphereSettings& settings);
