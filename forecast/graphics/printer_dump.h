// The screen dump to an eight-pin dot-matrix printer (ESC/P bit images), the page printed
// sideways. Screen mode 2 takes the two-colour path (a quarter turn clockwise, each screen
// row printed as two dot columns, 32,769 bytes); every other mode the pixel path (a quarter
// turn counter-clockwise, colours 0 and 8 left blank, 39,127 bytes).
#pragma once

#include <array>
#include <cstdint>

#include "forecast/services/virtual_pc.h"

constexpr int BAND_COLUMN_COUNT = 481;  // entries 0..480; entry 480 is never used

// Created once at start-up with the program's other arrays.
struct PrinterDump {
    // Pin pattern (0..255, bit 7 the top pin) of every printed column of the band being built;
    // all zero between dumps.
    std::array<uint8_t, BAND_COLUMN_COUNT> band_columns{};
    // Last pixel row of the screen: 199 for mode 2, 349 for mode 9, 479 for mode 12.
    int16_t screen_max_y = 479;
};

// Sends the whole graphics screen to the printer. The pixel path expects the world window
// reset; the two-colour path resets it itself. The screen is only read.
void dump_screen_to_printer(VirtualPc& pc, PrinterDump& dump, float screen_mode);
