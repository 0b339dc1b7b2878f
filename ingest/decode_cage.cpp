#include "ingest/decode_cage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "ingest/ingest_error.h"

#if defined(__SANITIZE_ADDRESS__)
#define INGEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INGEST_UNDER_ASAN 1
#endif
#endif

#if defined(INGEST_UNDER_ASAN)
// Set by the sanitizer runtime (and by a fuzzer, to keep the input that killed it): the child's
// deaths are the library's and are reported by the parent, so the child clears it.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

// The items of the pipe: a kind, a length of 8 bytes and the payload.
enum Item : uint8_t {
    STEP = 'S',
    DATA = 'D',
    REFUSAL = 'R',    // IngestError's text
    OTHER = 'E',      // another exception's text
    STOPPED = 'X',    // the library's words for why it stopped
    NO_MEMORY = 'M',  // an allocation failed
};

constexpr int STOPPED_STATUS = 3;          // the child's exit status after cage_stop
constexpr uint64_t MAX_TEXT = 1 << 16;     // a step or a message, bytes
constexpr uint64_t MAX_DATA = 1ULL << 33;  // one item of data, bytes
constexpr int FIRST_STEP_SECONDS = 30;

void write_all(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(1);  // the parent is gone
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void send_item(int fd, Item kind, const void* data, size_t size) {
    uint8_t header[9];
    header[0] = kind;
    for (int k = 0; k < 8; ++k) header[1 + k] = static_cast<uint8_t>(uint64_t(size) >> (8 * k));
    write_all(fd, header, sizeof header);
    write_all(fd, data, size);
}

void send_text(int fd, Item kind, const std::string& text) {
    send_item(fd, kind, text.data(), std::min<size_t>(text.size(), MAX_TEXT));
}

// The address space the process holds now, bytes.
uint64_t address_space_in_use() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (f != nullptr) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void prepare_child() {
    // A crash ends the child plainly, without a core file or a handler of the parent's (a
    // sanitizer's or a fuzzer's report is about the library, which the parent names).
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGTERM, SIGALRM})
        ::signal(s, SIG_DFL);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
#if defined(INGEST_UNDER_ASAN)
    __sanitizer_set_death_callback(nullptr);
#else
    // The libraries' own words on standard error (the C library's heap checks, an assertion)
    // would be a second line; the parent says what happened.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
#endif
    if (cage_limits_memory()) {
        const rlim_t limit = address_space_in_use() + CAGE_MEMORY_BYTES;
        const rlimit as{limit, limit};
        setrlimit(RLIMIT_AS, &as);
    }
}

std::string as_text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int32_t int_at(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(b[at + k]) << (8 * k);
    return static_cast<int32_t>(v);
}

CageStep step_from(const std::vector<uint8_t>& b) {
    CageStep step;
    if (b.size() < 9)
        return step;
    step.message = int_at(b, 0);
    step.seconds = int_at(b, 4);
    step.decoding = b[8] != 0;
    step.what.assign(b.begin() + 9, b.end());
    return step;
}

// How the child ended, from its exit status and the items it sent.
void classify(int status, Item last, CageOutcome& outcome) {
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        // SIGKILL not sent by the parent: the kernel's out-of-memory killer.
        outcome.end = outcome.signal == SIGABRT   ? CageEnd::Aborted
                      : outcome.signal == SIGKILL ? CageEnd::OutOfMemory
                                                  : CageEnd::Crashed;
        return;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (last == STOPPED && code == STOPPED_STATUS) {
        outcome.end = CageEnd::Stopped;
    } else if (code != 0) {
        outcome.end = CageEnd::Crashed;  // a sanitizer's report ends with a status, not a signal
    } else if (last == REFUSAL || last == OTHER) {
        outcome.end = CageEnd::Refused;
        if (last == OTHER)
            throw std::runtime_error(outcome.text);
    } else if (last == NO_MEMORY) {
        outcome.end = CageEnd::OutOfMemory;
    } else {
        outcome.end = CageEnd::Finished;
    }
}

}  // namespace

bool cage_limits_memory() {
#if defined(INGEST_UNDER_ASAN)
    return false;
#else
    return true;
#endif
}

void cage_step(CageChannel& channel, const CageStep& step) {
    std::vector<uint8_t> b(9);
    for (int k = 0; k < 4; ++k) {
        b[k] = static_cast<uint8_t>(uint32_t(step.message) >> (8 * k));
        b[4 + k] = static_cast<uint8_t>(uint32_t(step.seconds) >> (8 * k));
    }
    b[8] = step.decoding ? 1 : 0;
    b.insert(b.end(), step.what.begin(), step.what.end());
    send_item(channel.fd, STEP, b.data(), std::min<size_t>(b.size(), MAX_TEXT));
}

void cage_send(CageChannel& channel, const void* data, size_t size) {
    send_item(channel.fd, DATA, data, size);
}

void cage_stop(CageChannel& channel, const std::string& library_text) {
    send_text(channel.fd, STOPPED, library_text);
    _exit(STOPPED_STATUS);
}

namespace {

std::string signal_name(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "segmentation fault";
        case SIGBUS:
            return "bus error";
        case SIGFPE:
            return "arithmetic exception";
        case SIGILL:
            return "illegal instruction";
        case SIGABRT:
            return "abort";
        default:
            return std::string("signal ") + std::to_string(signal);
    }
}

}  // namespace

std::string cage_failure(const std::string& path, const CageOutcome& outcome,
                         const std::string& library) {
    std::string cause;
    const bool allocation = outcome.text.find("allocat") != std::string::npos;
    const std::string limit =
        cage_limits_memory()
            ? "the " + std::to_string(CAGE_MEMORY_BYTES >> 20) + " MB INGEST allows a decoding"
            : "the memory there is";
    switch (outcome.end) {
        case CageEnd::Crashed:
            cause = library + " crashed (" +
                    (outcome.signal != 0 ? signal_name(outcome.signal)
                                         : std::string("its process ended without finishing")) +
                    ")";
            break;
        case CageEnd::Aborted:
            cause = library + " aborted";
            break;
        case CageEnd::Stopped:
            cause = allocation ? library + " needs more than " + limit + " (" + outcome.text + ")"
                               : library + " stopped: " + outcome.text;
            break;
        case CageEnd::OutOfMemory:
            cause = "it needs more than " + limit;
            break;
        case CageEnd::TimedOut:
            cause =
                library + " did not finish within " + std::to_string(outcome.step.seconds) + " s";
            break;
        case CageEnd::Finished:
        case CageEnd::Refused:
            cause = outcome.text;
            break;
    }
    const std::string what = outcome.step.what.empty() ? "the file" : outcome.step.what;
    return path + ": " + what + " could not be " + (outcome.step.decoding ? "decoded" : "read") +
           ": " + cause;
}

CageOutcome run_caged(const std::function<void(CageChannel&)>& work) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (pid == 0) {
        close(ends[0]);
        prepare_child();
        CageChannel channel{ends[1]};
        try {
            work(channel);
        } catch (const IngestError& e) {
            send_text(channel.fd, REFUSAL, e.what());
        } catch (const std::bad_alloc&) {
            send_text(channel.fd, NO_MEMORY, "");
        } catch (const std::length_error&) {
            send_text(channel.fd, NO_MEMORY, "");
        } catch (const std::exception& e) {
            send_text(channel.fd, OTHER, e.what());
        }
        _exit(0);
    }
    close(ends[1]);
    const int fd = ends[0];

    CageOutcome outcome;
    outcome.step.seconds = FIRST_STEP_SECONDS;
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::seconds(outcome.step.seconds);
    uint8_t header[9];
    size_t header_have = 0;
    Item kind = DATA, last = DATA;
    uint64_t need = 0;  // payload bytes still to come
    std::vector<uint8_t> small;
    bool timed_out = false;
    bool damaged = false;  // an item longer than any the child sends
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            timed_out = true;
            break;
        }
        uint8_t* into = nullptr;
        size_t room = 0;
        if (header_have < sizeof header) {
            into = header + header_have;
            room = sizeof header - header_have;
        } else if (kind == DATA) {
            into = outcome.data.data() + (outcome.data.size() - need);
            room = need;
        } else {
            into = small.data() + (small.size() - need);
            room = need;
        }
        const ssize_t n = read(fd, into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the child has ended (or failed to write)
        if (header_have < sizeof header) {
            header_have += static_cast<size_t>(n);
            if (header_have < sizeof header)
                continue;
            kind = static_cast<Item>(header[0]);
            need = 0;
            for (int k = 0; k < 8; ++k) need |= uint64_t(header[1 + k]) << (8 * k);
            if (need > (kind == DATA ? MAX_DATA : MAX_TEXT)) {
                damaged = true;
                break;
            }
            if (kind == DATA)
                outcome.data.resize(outcome.data.size() + need);
            else
                small.assign(need, 0);
        } else {
            need -= static_cast<uint64_t>(n);
        }
        if (need > 0)
            continue;
        header_have = 0;
        last = kind;
        if (kind == STEP) {
            outcome.step = step_from(small);
            deadline = Clock::now() + std::chrono::seconds(outcome.step.seconds);
        } else if (kind != DATA) {
            outcome.text = as_text(small);
        }
    }
    if (timed_out || damaged)
        kill(pid, SIGKILL);
    close(fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out) {
        outcome.end = CageEnd::TimedOut;
        return outcome;
    }
    if (damaged || header_have != 0 || need != 0) {
        // Cut off in the middle of an item: however the child ended, its answer is not whole.
        classify(status, DATA, outcome);
        if (outcome.end == CageEnd::Finished)
            outcome.end = CageEnd::Crashed;
        return outcome;
    }
    classify(status, last, outcome);
    return outcome;
}
