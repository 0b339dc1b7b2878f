#include "converter/process_run.h"

#include "converter/convert_reports.h"
#include "converter/file_error.h"
#include "safe_input/safe_input.h"
#include "safe_output/safe_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

// Holds ten fields, as many as a line from format_record. The extern declaration in the header
// gives this const object external linkage, so the header must stay included here.
const char* const END_OF_DATA_LINE = "-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9";

namespace {

constexpr const char* USAGE_LINES[] = {
    " ",
    "QUILLOX V1.0A",
    " ",
    "QUILLOX converts TTAA files into AFOS .50S files compatible with",
    "AFOS applications.",
    " ",
    "Usage:",
    "PROCESS [infile] [outfile] [optionalraobtime]",
    " ",
    "If you are crunching rawinsonde reports, insert a value in",
    "\"optionalraobtime\" (either 00 or 12) so that other times will be",
    "ignored by Quorvix.  If you enter \"00\", Quorvix will",
    "allow only 23Z, 00Z, 01Z, and 02Z data.  If you enter \"12\", Quorvix",
    "will allow only 11Z, 12Z, 13Z, and 14Z data.",
    " ",
    "Examples:",
    "PROCESS C:\\WXFEED\\CUR_SA.DAT C:\\WEATHER\\DATA.SFC",
    "PROCESS C:\\WXFEED\\UA12Z.DAT C:\\WEATHER\\DATA.UPR 12",
};

// The input opened for the run, or null (after the "does not exist!" lines) when infile is not
// there; throws for an input that is there but cannot be opened or is not read (a folder, a
// device, a FIFO with no writer). It stays open for the run, so a pipe is read once.
InputFileHandle open_input(const std::string& infile, std::FILE* console) {
    InputFile input;
    if (!infile.empty()) {
        input = open_input_file(infile, InputKinds::regular_files_and_pipes);
    }
    if (input.file == nullptr) {
        if (input.opened) {
            throw FileError("cannot read the input file \"" + infile + "\": " + input.cause);
        }
        if (!infile.empty() && input.error_number != ENOENT && input.error_number != ENOTDIR) {
            throw FileError("cannot open the input file \"" + infile + "\": " + input.cause);
        }
        write_console_line(console, "The input file \"" + infile + "\" does not exist!");
        write_console_line(console, " ");
    }
    return std::move(input.file);
}

// Compares device and inode, so two spellings of a path, or a link and its target, count as the
// same file. If either path cannot be examined the answer is false, which is the normal case for
// an output that does not exist yet.
bool same_file(const std::string& first, const std::string& second) {
    struct stat first_status {};
    struct stat second_status {};
    return stat(first.c_str(), &first_status) == 0 && stat(second.c_str(), &second_status) == 0 &&
           first_status.st_dev == second_status.st_dev &&
           first_status.st_ino == second_status.st_ino;
}

// The output is created anew, so it must be neither the input nor the station table.
void refuse_same_file(const std::string& infile, const std::string& outfile,
                      const std::string& station_table_path) {
    if (same_file(infile, outfile)) {
        throw FileError("the output file \"" + outfile + "\" is the input file \"" + infile +
                        "\"; writing it would destroy the input");
    }
    if (same_file(station_table_path, outfile)) {
        throw FileError("the output file \"" + outfile + "\" is the station table \"" +
                        station_table_path + "\"; writing it would destroy the table");
    }
}

// The output file's failures as this program's one error type.
SafeOutput open_output(const std::string& path) {
    // run_process catches only FileError, so an OutputFileError has to be converted before it
    // leaves this function.
    try {
        return open_safe_output(path);
    } catch (const OutputFileError& error) {
        throw FileError(error.what());
    }
}

void commit_output(SafeOutput& output) {
    try {
        commit_safe_output(output);
    } catch (const OutputFileError& error) {
        throw FileError(error.what());
    }
}

int convert(const std::string& infile, const std::string& outfile, HourWindow window,
            const std::string& station_table_path, std::FILE* console, std::FILE* errors) {
    InputFileHandle input = open_input(infile, console);
    if (input == nullptr) {
        return EXIT_FILE_FAILURE;  // nothing was converted: no success to report
    }
    check_station_table(station_table_path);
    refuse_same_file(infile, outfile, station_table_path);

    write_console_line(console, " ");
    write_console_line(console, "QUILLOX 1.0A");
    write_console_line(console, "February 1994");
    write_console_line(console, " ");

    // Written beside the output and put in its place only when complete: a run that fails
    // leaves an existing output as it was.
    SafeOutput output = open_output(outfile);

    ConverterRun run;
    run.input_path = infile;
    run.output_path = outfile;
    run.hour_window = window;
    run.input = make_text_line_reader(input.get());
    run.output = output.file;
    run.console = console;
    run.errors = errors;
    run.station_table = make_station_table(station_table_path);
    convert_reports(run);

    input.reset();
    errno = 0;
    if (!write_text_line(output.file, END_OF_DATA_LINE)) {
        throw file_error("cannot write the output file", outfile, errno);
    }
    commit_output(output);

    std::fputs("\rStripping and processing file....(100% done) \r\n", console);
    write_console_line(console, " ");
    write_console_line(console, "New file processed!");
    return 0;
}

}  // namespace

int run_process(const std::vector<std::string>& arguments, const std::string& station_table_path,
                std::FILE* console, std::FILE* errors) {
    const std::string infile = arguments.size() > 0 ? arguments[0] : "";
    const std::string outfile = arguments.size() > 1 ? arguments[1] : "";
    // A single argument also leads here: without an output name nothing is opened, and the status
    // is 0.
    if (outfile.empty()) {
        for (const char* line : USAGE_LINES) {
            write_console_line(console, line);
        }
        return 0;
    }
    // The window text is a view into arguments, or empty when there is no third argument, which
    // keeps every hour.
    const HourWindow window =
        hour_window_from_argument(arguments.size() > 2 ? arguments[2] : std::string_view());
    try {
        return convert(infile, outfile, window, station_table_path, console, errors);
    } catch (const FileError& error) {
        // Pushes out buffered progress lines first, so that the error line follows them when both
        // streams share a terminal.
        std::fflush(console);
        std::fprintf(errors, "process: %s\n", error.what());
        return EXIT_FILE_FAILURE;
    }
}
