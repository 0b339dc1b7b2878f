/*
 * Copies a text file through a caller's line filter while drawing progress dots. Each line is read
 * into one reused string, changed in place by the filter and gathered in OutputLines, which hands
 * full blocks to the temporary output's stream. CopyFiles holds input and output for the whole
 * run, so any early return drops the uncommitted output. The order matters: the input's identity
 * is compared before an output is opened, and the last block is flushed before the commit.
 */
#include "filters/report_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "report_text/text_line.h"
#include "safe_input/safe_input.h"
#include "safe_output/safe_output.h"

namespace {

constexpr size_t OUTPUT_BUFFER_SIZE = 1 << 20;  // bytes gathered per write
// A terminal is shown new dots at most this often; a file or pipe gets them at the end.
constexpr auto DOT_SHOW_INTERVAL = std::chrono::milliseconds(50);

// The output is written beside its target and takes its place only when the copy is complete;
// dropping it on a failure leaves an existing output file as it was.
struct CopyFiles {
    InputFileHandle input;
    SafeOutput output;
    bool progress_line_open = false;  // the console line of dots has no line end yet
};

// Ends an open line of dots and flushes standard output first, so the message starts on its own
// line and after the text already printed. The result is the exit status, which callers return
// directly.
int fail_with(std::string_view program_name, CopyFiles& files, const std::string& message) {
    if (files.progress_line_open) {
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(),
                 message.c_str());
    return 1;
}

// The error number comes in by value and becomes text before fail_with does any console output,
// which could change errno.
int fail(std::string_view program_name, CopyFiles& files, const char* what, const std::string& path,
         int error_number) {
    return fail_with(program_name, files,
                     std::string(what) + " \"" + path + "\": " + std::strerror(error_number));
}

// Output lines gathered into one large block per write.
struct OutputLines {
    std::FILE* file = nullptr;
    std::vector<char> block;
    size_t used = 0;

    // An empty block counts as written. The block is emptied even after a failed write, so its
    // lines cannot be retried and the copy has to end.
    bool flush() {
        bool written = used == 0 || std::fwrite(block.data(), 1, used, file) == used;
        used = 0;
        return written;
    }

    // The line and CR LF; false when a write failed.
    bool put_line(std::string_view line) {
        // The 2 is for CR LF. With 1048500 of 1048576 bytes used, a line of 74 characters still
        // fits exactly, while one of 75 flushes the block first.
        if (block.size() - used < line.size() + 2 && !flush()) {
            return false;
        }
        // A line larger than the whole block has already forced the flush above, so writing it
        // directly keeps the lines in order.
        if (block.size() < line.size() + 2) {
            return write_text_line(file, line);
        }
        std::memcpy(block.data() + used, line.data(), line.size());
        used += line.size();
        block[used++] = '\r';
        block[used++] = '\n';
        return true;
    }
};

struct ProgressDots {
    int line_counter = 0;
    bool to_terminal = false;
    std::chrono::steady_clock::time_point last_shown{};

    void count_line() {
        ++line_counter;
        if (line_counter < LINES_PER_DOT) {
            return;
        }
        line_counter = 0;
        std::fputc('.', stdout);
        if (to_terminal) {
            auto now = std::chrono::steady_clock::now();
            if (now - last_shown >= DOT_SHOW_INTERVAL) {
                std::fflush(stdout);
                last_shown = now;
            }
        }
    }
};

}  // namespace

void put_console_lines(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int copy_reports(std::string_view program_name, const std::string& inputfilespec,
                 const std::string& outputfilespec, ReportLineFilter filter) {
    CopyFiles files;
    // A folder, a device (which never ends) and a FIFO with no writer are refused here.
    InputFile input = open_input_file(inputfilespec, InputKinds::regular_files_and_pipes);
    if (input.file == nullptr) {
        const char* what =
            input.opened ? "cannot read the input file" : "cannot open the input file";
        return fail_with(program_name, files,
                         std::string(what) + " \"" + inputfilespec + "\": " + input.cause);
    }
    files.input = std::move(input.file);
    const struct stat& input_status = input.status;
    struct stat output_status {};
    // stat follows links, so another name for the input is recognised too; when it fails, as for
    // an output that does not exist yet, the comparison is skipped.
    if (stat(outputfilespec.c_str(), &output_status) == 0 &&
        output_status.st_dev == input_status.st_dev &&
        output_status.st_ino == input_status.st_ino) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%.*s: the output file \"%s\" is the input file \"%s\"; nothing written\n",
                     static_cast<int>(program_name.size()), program_name.data(),
                     outputfilespec.c_str(), inputfilespec.c_str());
        return 1;
    }
    try {
        files.output = open_safe_output(outputfilespec);
    } catch (const OutputFileError& error) {
        return fail_with(program_name, files, error.what());
    }
    OutputLines output_lines{files.output.file, std::vector<char>(OUTPUT_BUFFER_SIZE)};

    put_console_lines("\n\nCopying and filtering rawinsonde reports.....");
    files.progress_line_open = true;
    ProgressDots dots;
    dots.to_terminal = isatty(fileno(stdout)) != 0;
    if (dots.to_terminal) {
        std::fflush(stdout);
        dots.last_shown = std::chrono::steady_clock::now();
    }

    TextLineReader reader = make_text_line_reader(files.input.get());
    std::string line;
    // Leaves room for a filter that lengthens a line, as RAOB's does with the station number.
    line.reserve(2 * MAX_TEXT_LINE);
    while (read_text_line(reader, line)) {
        dots.count_line();
        filter.filter_line(line, filter.context);
        if (!output_lines.put_line(line)) {
            return fail(program_name, files, "cannot write the output file", outputfilespec, errno);
        }
    }
    // The loop ends alike at the end of the input and on a read error; without this test a partial
    // copy would be committed as complete.
    if (reader.failed) {
        return fail(program_name, files, "cannot read the input file", inputfilespec,
                    reader.error_number);
    }
    if (!output_lines.flush()) {
        return fail(program_name, files, "cannot write the output file", outputfilespec, errno);
    }
    try {
        commit_safe_output(files.output);
    } catch (const OutputFileError& error) {
        return fail_with(program_name, files, error.what());
    }
    put_console_lines("\n\nFile converted and copied!\n");
    files.progress_line_open = false;
    std::fflush(stdout);
    return 0;
}
