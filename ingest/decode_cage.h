// The libraries INGEST decodes its sources with (ecCodes and the JPEG 2000 decoder under it,
// the netCDF library) crash, abort, hang or ask for gigabytes on some damaged files, and no
// check of INGEST's own can foresee every case. Their work is therefore done in a child
// process: it has an address-space limit (beyond what the process held when it began) and a
// time limit for each step it announces, and hands what it read back through a pipe. The
// parent learns how the child ended and turns a crash, an abort, a memory failure or a hang
// into one line naming the file, the message and the step.
//
// The child reports its steps (the message and what it does with it) before each one; the
// time limit runs from the latest step, so a file of many messages is not cut short while a
// message that hangs is. Under the address sanitizer, which reserves terabytes of address
// space, the address-space limit is left out; the time limit and INGEST's count checks stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the child is doing: a message (0: the file as a whole) and a step of it.
struct CageStep {
    int message = 0;
    bool decoding = false;  // decoding the data, not reading keys or headers
    std::string what;       // "its valid time", "the JPEG 2000 data", "the variable z"
    int seconds = 0;        // how long the step may take
};

// The child's end of the pipe.
struct CageChannel {
    int fd = -1;
};

// Announces the next step; its time limit runs from here.
void cage_step(CageChannel& channel, const CageStep& step);
// Hands bytes back to the parent (they arrive in order, as one stream).
void cage_send(CageChannel& channel, const void* data, size_t size);
// Ends the child at once with the library's own words for why it stopped (an internal check
// that failed); safe to call from a library's callback.
[[noreturn]] void cage_stop(CageChannel& channel, const std::string& library_text);

enum class CageEnd {
    Finished,     // the work returned; data holds what it sent
    Refused,      // the work threw IngestError: refusal holds its text
    Crashed,      // a signal other than an abort ended the child
    Aborted,      // the child aborted (an assertion, the C library's heap checks)
    Stopped,      // the library said why it stopped (cage_stop)
    OutOfMemory,  // an allocation failed under the limit
    TimedOut,     // a step took longer than its limit
};

struct CageOutcome {
    CageEnd end = CageEnd::Finished;
    CageStep step;              // the last step the child announced
    std::string text;           // Refused: the refusal; Stopped: the library's words
    int signal = 0;             // Crashed, Aborted: 0 when the child exited with a status
    std::vector<uint8_t> data;  // what the child sent
};

// The address space a child may take beyond what the process held when it began, bytes: what
// the decoding of the largest grid INGEST takes (MAX_SOURCE_POINTS) needs, with room to spare.
constexpr uint64_t CAGE_MEMORY_BYTES = 1ULL << 30;
// How long a step may take, s. Reading a message's keys takes well under 0.1 s (the first
// message of a process also has the library read its definition files); decoding the values
// and positions of a global 0.1-degree grid (6.5 M points) takes 0.2 to 0.6 s.
constexpr int CAGE_READ_SECONDS = 5;
constexpr int CAGE_DECODE_SECONDS = 30;
// Whether the address-space limit applies in this build (not under the address sanitizer).
bool cage_limits_memory();

// Runs work in a child process and waits for it. work's IngestError becomes Refused.
CageOutcome run_caged(const std::function<void(CageChannel&)>& work);

// The one line for a child that did not finish: "PATH: the JPEG 2000 data of GRIB message 3
// could not be decoded: ecCodes crashed (segmentation fault)". library names the library.
std::string cage_failure(const std::string& path, const CageOutcome& outcome,
                         const std::string& library);
