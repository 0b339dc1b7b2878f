// make_sample_input ETA_TEXT OUTPUT: writes a KOVRA model input file from the Eta analysis.
#include <cstdio>
#include <exception>
#include <iostream>

#include "command_line/tool_command_line.h"
#include "model_grid/eta_analysis.h"

namespace {

const char* const USAGE = "usage: make_sample_input ETA_ANALYSIS_TEXT OUTPUT.50R\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

}  // namespace

// Returns 0 once the file is written, 2 for a wrong operand count and 1 when an exception is
// caught.
int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    // A status that is set ends the run with that exit code; otherwise parsed is ready to use.
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "make_sample_input", USAGE, parsed))
        return *status;
    if (parsed.operands.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string& eta_text = parsed.operands[0];
    const std::string& output = parsed.operands[1];
    try {
        // The analysis is read and converted before write_input_file is entered, so a refused text
        // leaves the output path untouched.
        write_input_file(output, input_from_eta(read_eta_analysis(eta_text)));
        std::printf("wrote %s (161 records of 100 bytes)\n", output.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_input: %s\n", e.what());
        return 1;
    }
    return 0;
}
