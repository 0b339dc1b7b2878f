// The headless front end: no window. Keys and answer lines come from a key script; with batch
// set, every wait the script does not answer is answered as the continue key does ("c" at a key
// wait, the empty line at an answer line). With a snapshot folder, every wait for a key or an
// answer line and the end of the run leave a numbered snapshot there: NNN-key, NNN-answer,
// NNN-end (.png and .txt), numbered from 001 in the order they happen.
//
// When the script has run out and batch is not set, the run ends at the next wait: the end
// snapshot is written, every file is closed and ProgramEnd{0, "key script ran out at wait N"}
// is thrown, so a script never leaves the program hanging.
#pragma once

#include <string>

#include "forecast/front_ends/key_script.h"
#include "forecast/services/virtual_pc.h"

struct HeadlessSettings {
    KeyScript script;
    bool batch = false;
    std::string snapshot_folder;  // empty: no snapshots
};

// Installs the hooks in pc.front. The snapshot folder is created when missing; a folder that
// cannot be made is refused with false and error naming it.
bool install_headless_front_end(VirtualPc& pc, HeadlessSettings settings, std::string* error);
