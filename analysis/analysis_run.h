// The ANALYZE program as a function, so tests can run it whole: the command line, the
// console text and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args excludes the program name. Returns the exit status.
int run_analyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
