// An output file written as a whole or not at all.
//
// open_safe_output resolves the name (a symbolic link is followed to its target, which is the
// file that gets replaced), refuses an existing output that is a folder, a FIFO, a device or a
// socket, and one that may not be written, and creates a temporary file beside the target, in
// the same folder and so on the same file system. Everything is written to the temporary file;
// commit_safe_output checks every write and the close, flushes a file that replaces another to
// the disk (a new file replaces nothing a crash could take, so it is left to the system's
// write-back), gives it the old file's permission bits (a new file gets 0666 less the umask)
// and only then renames it over the target. On every failure, and when a SafeOutput is dropped
// without a commit (an early return, an exception), the temporary file is removed and an existing
// output stays exactly as it was.
//
// Opening one switches SIGXFSZ to "ignore" for the whole program, so a file-size limit fails
// the write with EFBIG instead of killing the program half-way. A program ended by SIGINT,
// SIGTERM or SIGHUP while outputs are open removes their temporary files first and still ends
// by that signal (temporary_files.h); a handler of the program's own is left in place.
//
// Replacing a file gives it a new inode: other hard links to the old one keep the old content.
//
// Outputs may be opened, written and committed on several threads at once (each output on one
// thread at a time): the umask, which can only be read by setting it for a moment, is read once
// when the program starts.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// A failure to open, write or replace an output file. what() is
// `<operation> "<path>": <cause>`, with path as the caller named it.
struct OutputFileError : std::runtime_error {
    std::string operation;  // "cannot create the output file", "cannot write the output file"
    std::string path;
    std::string cause;     // "No space left on device", "it is a folder", ...
    int error_number = 0;  // errno of the failure, 0 where none applies

    OutputFileError(std::string operation, std::string path, std::string cause, int error_number);
};

struct SafeOutput {
    std::string path;              // as named
    std::string target;            // the file that is replaced: path with its links followed
    std::string temporary;         // the file written, empty once committed or discarded
    std::FILE* file = nullptr;     // open on temporary; write through write_safe_output or directly
    int error_number = 0;          // errno of the first failed write_safe_output
    bool written_by_name = false;  // the stream is closed; a library writes temporary by name
    bool target_existed = false;
    mode_t target_mode = 0;  // permission bits of the existing target, or of a new file
    uid_t target_uid = 0;    // and its owner
    gid_t target_gid = 0;

    SafeOutput() = default;
    SafeOutput(SafeOutput&& other) noexcept;
    SafeOutput& operator=(SafeOutput&& other) noexcept;
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;
    ~SafeOutput();
};

// Throws OutputFileError when path cannot be written (see above); nothing is touched then.
SafeOutput open_safe_output(const std::string& path);

// Appends bytes; false after a failed write (the first failure's errno is kept).
bool write_safe_output(SafeOutput& output, std::string_view bytes);

// For a library that writes a file only by its name (netCDF, say): closes the stream and leaves
// the temporary file to the caller, who writes output.temporary by name and then commits or
// discards as with a stream. commit_safe_output opens the temporary again to flush and
// replace, and refuses it when it is no longer a regular file.
void write_safe_output_by_name(SafeOutput& output);

// Replaces the target by what was written; throws OutputFileError (the target untouched and the
// temporary file removed) when any write, the flush, the close or the rename failed.
void commit_safe_output(SafeOutput& output);

// Closes and removes the temporary file; the target stays as it was.
void discard_safe_output(SafeOutput& output) noexcept;

// The whole of bytes as the file path, through open, write and commit.
void write_whole_file(const std::string& path, std::string_view bytes);

// path with its symbolic links followed to the file they end at (which need not exist);
// throws OutputFileError for a loop of links.
std::string resolve_output_target(const std::string& path);

// For a program whose standard output is a console of progress lines, called first thing: a
// reader that goes away (`program ... | head -c1`) makes writes fail with EPIPE instead of
// killing the program half-way (SIGPIPE ignored), and so does a write beyond the file-size limit
// with EFBIG, in any file the program writes (SIGXFSZ ignored); a closed standard input, output
// or error is opened on /dev/null, so no file the program opens later takes its number and
// receives console text.
void guard_standard_streams();
