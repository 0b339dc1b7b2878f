// The companion of an input file (MMDDHHZ.hemisphere.nc beside MMDDHHZ.50R) as a hemispheric
// run takes it: the lines that refuse a companion that is missing, unreadable or of another
// time, each naming it and the INGEST command that makes it.
#pragma once

#include <optional>
#include <string>

#include "model_grid/hemisphere_analysis.h"

// "<companion>: <what>; make it with INGEST --hemisphere SOURCE <input>", input being the
// input file's name without its folder.
std::string companion_refusal(const std::string& companion, const std::string& input,
                              const std::string& what);

// A line from the companion's reader ("<path>: <what>") as companion_refusal words it, the
// path shown as companion.
std::string companion_reader_refusal(const std::string& companion, const std::string& path,
                                     const std::string& input, const std::string& reader_line);

// Nothing when analysis is valid at the month, day and hour of input's name (and in year when
// it is not 0); else the refusal, as "holds 15 January 2011 00 UTC, not 15 January 12 UTC of
// 011512Z.50R". A name that gives no time is refused too.
std::optional<std::string> companion_time_refusal(const std::string& companion,
                                                  const std::string& input, int year,
                                                  const HemisphereAnalysis& analysis);
