// The forecast scheme on the command line, the same in every program that runs the model
// (KOVRA, VERIFY): --scheme classic|modern and one option per ingredient of the model's table
// (forecast_scheme.h), each as "--name value" or "--name=value".
#pragma once

#include <string>
#include <vector>

#include "forecast/model/forecast_scheme.h"

// Takes the scheme options out of args, wherever they stand before a "--" and in any order:
// --scheme first sets the preset, wherever it was given, then each ingredient option changes
// it. The other arguments stay in args in their order. A missing or unknown value is a
// UsageError (command_line/usage_messages.h), and then neither scheme nor args is changed.
void take_scheme_options(std::vector<std::string>& args, ForecastScheme& scheme);

// The help entries of the scheme options.
std::string scheme_options_help();
