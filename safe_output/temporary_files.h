// The temporary files of the outputs being written, removed when a signal ends the program.
//
// remember_temporary_file notes a name as it is created and forget_temporary_file drops it once
// the file has been renamed over its target or removed. The first name remembered installs a
// handler for SIGINT, SIGTERM and SIGHUP, each where it still has its default action (a
// program's own handler, SDL's in a window, and a signal ignored from the start, as under
// nohup, are kept). The handler removes every file remembered, then lets the signal end the
// program as it would have: the default action restored and the signal raised again, so the
// parent sees an end by that signal. SIGXFSZ needs none: it is ignored (see safe_output.h), so
// a write beyond the file-size limit fails and the output removes its own file.
//
// The names are kept in a fixed table of fixed-size slots, read by the handler with nothing
// but atomic loads and unlink; a name that does not fit, or finds every slot taken, is not
// remembered (its output is still removed on every other way out).
#pragma once

#include <csignal>
#include <string>

// Installs the handler and blocks the handled signals, returning the mask to restore with
// release_signals: a file created and remembered between the two can never be left behind by a
// signal that falls between its creation and its name being noted.
sigset_t hold_signals();
void release_signals(const sigset_t& previous);

void remember_temporary_file(const std::string& name);
void forget_temporary_file(const std::string& name);
