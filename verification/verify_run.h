// The VERIFY program as a function, so tests run it whole: the command line, the console
// text and the exit status.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// args excludes the program name; executable is the program's own path (it finds the
// installed settings and map data). Returns the exit status: 0 done, 1 a refused input or
// failed run, 2 a command line that cannot be used.
int run_verify(const std::vector<std::string>& args, const std::filesystem::path& executable,
               std::ostream& out, std::ostream& err);
