// A FIFO with a writer, as a producer program in a shell pipeline would give it: a child process
// holds the FIFO open for writing from the start, so a reader that opens it finds a writer; it
// writes its bytes (before the reader comes, or a while after it has opened the FIFO, so that the
// reader has to wait for them) and then closes its end, which ends the reader's input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

enum class FifoWriting {
    before_the_reader_opens,  // at most 64 KiB, what a FIFO holds
    after_the_reader_waits,   // 200 ms after a reader has the FIFO open
    opens_after_the_reader,   // the FIFO opened for writing only 300 ms after the start
};

struct FifoWriter {
    pid_t pid = -1;

    // Makes the FIFO fifo (which must not exist) and starts the writer; returns once the writer
    // holds it open (at once for opens_after_the_reader).
    FifoWriter(const std::filesystem::path& fifo, const std::string& bytes, FifoWriting when);
    // A writer still waiting for a reader is killed.
    ~FifoWriter();
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;
};
