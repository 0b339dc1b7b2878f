// The INGEST program: a GRIB or netCDF 500 hPa analysis to KOVRA's input file.
//
//     INGEST [--earlier FILE] [--member N] [--extend] SOURCE OUTPUT(.50R | folder)
//     INGEST --help | --version
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Returns the exit status: 0 when every output file was written, 1 on a refusal (one line on
// err naming the file or argument), 2 on a usage error.
int run_ingest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
