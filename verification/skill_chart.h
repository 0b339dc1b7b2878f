// The skill chart, skill.png: the mean RMS error and the mean S1 score of the interior against
// forecast lead, the forecast and persistence one line each, for a slide or a handout.
//
// It is drawn on the 640 x 480 screen of the virtual PC with its bitmap font and written with
// a light palette: colour 0 (the screen and the text cells' ground) is white, 15 (text and
// axes) black, each scheme's forecast a solid line of its own colour (the first red, the
// second green), persistence a dashed blue, with a key. At lead 0 all are 0: the forecast
// starts from the analysis itself.
//
// The value axes are the same whatever the run, so charts of different runs can be laid side
// by side: RMS error 0 to 250 m (the classic scheme's 36-hour interior mean on the January 1996
// series is 202 m), S1 0 to 100. A mean beyond the top is drawn to the top, marked there with
// a triangle and its value written above it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "forecast/services/virtual_pc.h"
#include "verification/verification.h"

constexpr double SKILL_RMS_TOP_M = 250;
constexpr double SKILL_S1_TOP = 100;

// The colour number of the forecast line of the scheme'th run (0 the first).
int skill_scheme_colour(size_t scheme);

// Draws the chart of runs (one verification per scheme, all over the same pairs; year as
// --year gave it) on pc, set to the 640 x 480 screen.
void draw_skill_chart(VirtualPc& pc, std::span<const Verification> runs, std::optional<int> year);

// Draws the chart and writes it; throws VerifyError naming the file when it cannot be written.
void write_skill_chart(std::span<const Verification> runs, std::optional<int> year,
                       const std::filesystem::path& png);
