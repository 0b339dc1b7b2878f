// The analysis map's background and texts, drawn on the first pass of the time loop.
#pragma once

#include "forecast/driver/kovra_run.h"

// display_heights from the initial geopotential (level 1, in decametres), the background of
// the top-left quadrant or the full-size map, the date title, and on the full-size map of
// screen 12 the run-parameter block; a scheme other than the classic one is named under the
// title (screens 2 and 9), after it (four panels) or under the parameter block (full size,
// screen 12).
void show_analysis_panel(KovraRun& run);

// The analysis date as titles show it: day text, month name, time text.
std::string analysis_date_text(const DriverState& driver);

// The text that names a scheme other than the classic one on the full-size analysis map:
// " Scheme: modern" for the preset, " Scheme: modified" for any other choice (the run log
// says which); the four-panel map shows "(modern)" or "(modified)" after its title.
std::string scheme_panel_text(const ForecastScheme& scheme);

// " Domain: hemisphere" in the place of the scheme's text; "(hemisphere)" on four panels.
std::string domain_panel_text(ForecastDomain domain);

// The classic scheme on the regional domain: the run whose screens carry no note of either.
bool is_classic_run(const KovraRun& run);
