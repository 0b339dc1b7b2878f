// RAOB: copies and tidies a file of rawinsonde reports ("TTAA", "TTBB", "PPBB" parts); with the
// switch /S every "=" becomes ";".
//
// "--version" as the one argument shows the version instead of the usage text that a single
// argument gives; in any other place it is a file name like any other.
#include <cstdio>
#include <string>
#include <string_view>

#include "command_line/version_text.h"
#include "filters/raob_filter.h"
#include "filters/report_copy.h"
#include "safe_output/safe_output.h"

namespace {

void filter_line(std::string& line, void* context) {
    filter_raob_line(line, *static_cast<bool*>(context));
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the copy
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        put_console_lines(version_text("RAOB") + "\n");
        std::fflush(stdout);
        return 0;
    }
    put_console_lines(
        "\n"
        "RAWINSONDE FILTER UTILITY\n"
        "V1.0  6/21/93\n");
    if (argc < 3 || argv[2][0] == '\0') {
        put_console_lines(
            "\n"
            "Usage:\n"
            "RAOB [inputfilespec] [outputfilespec] [/S]\n");
        std::fflush(stdout);
        return 0;
    }
    bool semicolon_mode = argc > 3 && is_semicolon_switch(argv[3]);
    return copy_reports("RAOB", argv[1], argv[2], ReportLineFilter{filter_line, &semicolon_mode});
}
