// VELDRIX: copies a file of rawinsonde reports for the skew-T plotting program, taking out the
// 925-hPa groups, trimming report lines to "TTAA"/"TTBB" and turning "=" into ";".
//
// "--version" as the one argument shows the version instead of the usage text that a single
// argument gives; in any other place it is a file name like any other.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "command_line/version_text.h"
#include "filters/report_copy.h"
#include "filters/skewt_filter.h"
#include "safe_output/safe_output.h"

namespace {

// Clears the console screen; a file or pipe gets no control sequence.
void clear_console() {
    if (isatty(fileno(stdout)) != 0) {
        put_console_lines("\033[H\033[2J");
    }
}

void filter_line(std::string& line, void* context) {
    filter_skewt_line(*static_cast<SkewtFilterState*>(context), line);
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the copy
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        put_console_lines(version_text("VELDRIX") + "\n");
        std::fflush(stdout);
        return 0;
    }
    clear_console();
    put_console_lines(
        "SKEW-T COPY AND FILTER PROGRAM\n"
        "V1.1A  3/4/92\n"
        "\n");
    if (argc < 3 || argv[2][0] == '\0') {
        put_console_lines(
            "This program strips the 92xxx data group out of the\n"
            "rawinsonde observation so that the SKEW-T program can\n"
            "process it correctly.  The original file is then deleted.\n"
            "\n"
            "Usage:\n"
            "VELDRIX [inputfilespec] [outputfilespec]\n");
        std::fflush(stdout);
        return 0;
    }
    SkewtFilterState state;
    return copy_reports("VELDRIX", argv[1], argv[2], ReportLineFilter{filter_line, &state});
}
