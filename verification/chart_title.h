// The lines of text at the head of the skill chart: which schemes, on what domain, over which
// period and how many pairs, so a chart shown by itself on a slide says what it is of.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "verification/verification.h"

// "5 to 20 January 1996", "28 December 1995 to 3 January 1996"; without a year "5 to 20
// January". The analyses are in time order on one time line; year is that of the first.
std::string period_text(const std::vector<AnalysisFile>& analyses, std::optional<int> year);

// The title lines, for example
//   "How good is the forecast? Schemes classic and modern beside persistence"
//   "Domain regional 25 x 20, 5 to 20 January 1996, 79 pairs (5 more left out)"
// runs holds one verification per scheme, all over the same pairs; the hemispheric model's
// say "Domain hemisphere, ..." in the second line.
std::vector<std::string> chart_title_lines(std::span<const Verification> runs,
                                           std::optional<int> year);
