// The scores as a person reads them (the console table) and as a program reads them
// (scores.csv).
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "verification/verification.h"

// One line per pair (initial, valid, lead, the interior's bias, RMS and S1 and the core's RMS
// and S1, forecast beside persistence, and which won), then the means by lead with "forecast
// beats persistence in N of M".
void write_score_table(std::ostream& out, const Verification& verification);

// The CSV text: a header line, then, scheme after scheme, one line per pair, region and kind
// (forecast or persistence): initial,valid,lead_h,region,kind,bias_m,rms_m,s1,in_means,scheme.
// The scheme is its summary with spaces for commas ("classic --beta on"), so it needs no quotes.
std::string score_csv(std::span<const Verification> runs);
