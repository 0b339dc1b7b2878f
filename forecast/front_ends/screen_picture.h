// The picture of the virtual PC's screen that a person sees, and the palette it is shown with:
// what every front end shows or writes (window, snapshots, the web page's canvas).
#pragma once

#include <array>
#include <span>

#include "forecast/services/virtual_pc.h"

// Colour 0 black and colour 1 white: how the two-colour screen of mode 2 looks.
extern const std::array<Rgb, 2> TWO_COLOUR_PALETTE;

// The text screen drawn with the 8 x 16 font into cells of 8 x 16 pixels, colour 0 behind.
Framebuffer render_text_screen(const TextScreen& text);

// The picture a person sees: the framebuffer on a graphics screen, the text screen drawn with
// the 8 x 16 character cells (640 x 400, or 640 x 480 for 30 rows) before a graphics mode is
// set.
Framebuffer visible_picture(const VirtualPc& pc);

// The palette a picture of this screen is best shown with: black and white when it is the
// 640 x 200 two-colour screen (every pixel 0 or 1), else the standard 16 colours.
std::span<const Rgb> picture_palette(const Framebuffer& screen);
