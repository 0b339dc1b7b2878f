// The skill chart, skill.png: the mean RMS error and the mean S1 score of the interior against
// forecast lead, the forecast and persistence one line each, for a slide or a handout.
//
// It is drawn on the 640 x 480 screen of the virtual PC with its bitmap font and written with
// a light palette: colour 0 (the screen and the text cells' ground) is white, 15 (text and
// axes) black, the forecast red, persistence a dashed blue. At lead 0 both are 0: the forecast
// starts from the analysis itself.
#pragma once

#include <filesystem>

#include "verification/verification.h"

// Throws VerifyError naming the file when it cannot be written.
void write_skill_chart(const Verification& verification, const std::filesystem::path& png);
