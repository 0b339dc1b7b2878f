// The forecast's domain on the command line of KOVRA and VERIFY: --domain regional|hemisphere.
// The regional domain is the model on its own grid with the scheme options; the hemisphere is
// the hemispheric model (forecast/hemisphere/) started from the input file's companion and
// sampled on the same grid, with settings of its own, so the scheme options do not apply to it.
#pragma once

#include <string>
#include <vector>

#include "command_line/option_table.h"

enum class ForecastDomain { regional, hemisphere };

inline constexpr CommandLineOption DOMAIN_OPTION{
    "--domain", "regional|hemisphere",
    "regional (the default): the model on its own grid, with the scheme options below; "
    "hemisphere: the hemispheric model, started from the input file's companion "
    "MMDDHHZ.hemisphere.nc (INGEST --hemisphere makes it) and shown on the same grid and "
    "maps; it has settings of its own, and the scheme options are refused beside it"};

// Takes --domain out of args, wherever it stands before a "--" (the last one given counts),
// and sets domain. A missing or unknown value is a UsageError, and then nothing is changed.
void take_domain_option(std::vector<std::string>& args, ForecastDomain& domain);

// The first scheme option of args (--scheme or an ingredient option, before a "--") as it is
// named, or an empty text.
std::string first_scheme_option(const std::vector<std::string>& args);

// With the hemisphere, a UsageError for the first scheme option of args: those set the
// regional model only. Nothing for the regional domain.
void refuse_scheme_options_beside(ForecastDomain domain, const std::vector<std::string>& args);

// "regional", "hemisphere".
const char* domain_name(ForecastDomain domain);
