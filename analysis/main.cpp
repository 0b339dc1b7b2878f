/*
 * Passes the command-line words after the program name to the analysis.
 */
#include <iostream>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_analyze(args, std::cout, std::cerr);
}
