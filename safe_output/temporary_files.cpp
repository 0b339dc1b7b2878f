/*
 * Keeps a fixed table of temporary file names so that a signal that ends the program can first
 * remove those files. A caller blocks the signals with hold_signals, creates its file, records the
 * name and restores the mask; the name is dropped once the file is renamed or unlinked. Threads
 * and the handler share the table without a lock, through each slot's atomic state.
 */
#include "safe_output/temporary_files.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr int SLOTS = 64;            // outputs open at once, over all threads
constexpr size_t NAME_BYTES = 4096;  // the longest path the system takes, with its end
constexpr int FREE = 0, FILLING = 1, HELD = 2;

struct Slot {
    std::atomic<int> state{FREE};
    char name[NAME_BYTES]{};
};

Slot slots[SLOTS];

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Runs inside a signal handler, so it takes no lock and allocates nothing: it reads the fixed
// slots, unlinks the held names, then restores the default action and raises the signal again so
// the program still ends by it.
extern "C" void remove_temporary_files(int signal_number) {
    const int saved_errno = errno;
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == HELD) {
            unlink(slot.name);
        }
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    // Blocked while the handler runs: delivered, with its default action, as it returns.
    raise(signal_number);
    errno = saved_errno;
}

void install_handler() {
    static const bool installed = [] {
        static_assert(std::atomic<int>::is_always_lock_free);
        struct sigaction action {};
        action.sa_handler = remove_temporary_files;
        sigemptyset(&action.sa_mask);
        for (int signal_number : HANDLED_SIGNALS) sigaddset(&action.sa_mask, signal_number);
        for (int signal_number : HANDLED_SIGNALS) {
            struct sigaction current {};
            // Only a default action is replaced: a signal ignored from the start, as under nohup,
            // stays ignored.
            if (sigaction(signal_number, nullptr, &current) == 0 &&
                (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) {
                sigaction(signal_number, &action, nullptr);
            }
        }
        return true;
    }();
    (void)installed;
}

}  // namespace

// The mask belongs to the calling thread, so release_signals must run on that same thread with the
// value returned here.
sigset_t hold_signals() {
    install_handler();
    sigset_t handled, previous;
    sigemptyset(&handled);
    for (int signal_number : HANDLED_SIGNALS) sigaddset(&handled, signal_number);
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
    return previous;
}

void release_signals(const sigset_t& previous) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void remember_temporary_file(const std::string& name) {
    install_handler();
    if (name.size() >= NAME_BYTES) {
        return;
    }
    for (Slot& slot : slots) {
        int expected = FREE;
        // FILLING claims the slot against other threads while the handler still skips it, so a
        // half-copied name is never unlinked.
        if (slot.state.compare_exchange_strong(expected, FILLING, std::memory_order_acquire)) {
            std::memcpy(slot.name, name.c_str(), name.size() + 1);
            slot.state.store(HELD, std::memory_order_release);
            return;
        }
    }
}

void forget_temporary_file(const std::string& name) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == HELD && name == slot.name) {
            slot.state.store(FREE, std::memory_order_release);
            return;
        }
    }
}
