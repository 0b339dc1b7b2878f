// The menu bar under a full-size map on the 640 x 480 screen: three buttons "Prnt", "Cont"
// and "End" with their key digits, and the wait for one key that prints, continues or ends.
#pragma once

#include "forecast/graphics/printer_dump.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"

// Draws the buttons when screen_mode is 12 (the caller has reset the world window), then
// waits for a key: "p", "P", "1" print the screen and return; "c", "C", "2" and every
// unlisted key return; "e", "E", "3" end the program (end_program, does not return). While it
// waits, the drawn buttons are the keyboard's click boxes, giving their key digits.
void run_map_menu(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& dump, float screen_mode);
