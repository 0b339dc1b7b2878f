// An input file opened so that no name on a command line can make a program wait for ever or
// read without end.
//
// The file is opened without waiting (O_NONBLOCK) and its type looked at before anything is
// read: opening a FIFO for reading normally waits until some program opens it for writing,
// which may never happen. A FIFO or pipe that a program holds open for writing is read as
// usual, waiting for its data as a pipe on standard input is; one that nobody writes to (and
// that holds no data) is refused once a writer has had two seconds to open it. The byte read to
// tell the two apart is put back into the stream, so the reader still gets every byte. A folder
// is refused; a device, a socket and the like are refused unless the caller takes them (a
// device such as /dev/zero never ends, so a program that reads its input to the end would
// never end either).
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

// Which kinds of file a reader takes.
enum class InputKinds {
    regular_files_and_pipes,  // regular files and FIFOs or pipes with a writer
    any_but_folders,          // and devices too (a terminal typing a script)
};

struct InputFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFileHandle = std::unique_ptr<std::FILE, InputFileCloser>;

// What opening gave: the stream, or why there is none, for the caller's own message.
struct InputFile {
    InputFileHandle file;   // open for reading from the start, reads waiting as usual
    struct stat status {};  // of the open file, when file is not null
    bool opened = false;    // the open itself succeeded (file null: the file was refused)
    int error_number = 0;   // errno of a failed open, EISDIR for a folder, 0 for other refusals
    std::string cause;      // "No such file or directory", "Is a directory",
                            // "it is a device, not a regular file", "it is a FIFO with no writer"
};

// Opens path for reading; waits for a writer no more than two seconds and never throws.
InputFile open_input_file(const std::string& path, InputKinds kinds);
