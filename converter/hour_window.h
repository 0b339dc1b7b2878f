// The hour window that `optionalraobtime` chooses: "00" or "0" keeps the reports of 23, 00,
// 01 and 02 UTC, "12" those of 11, 12, 13 and 14 UTC, and any other text (or none) keeps every
// report. The argument is compared exactly, so "012", "12Z" or " 12" keep every report.
#pragma once

#include <string_view>

enum class HourWindow { every_hour, around_00, around_12 };

HourWindow hour_window_from_argument(std::string_view optionalraobtime);

bool hour_passes(HourWindow window, std::string_view hour_text);
