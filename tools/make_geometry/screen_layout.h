// The pixel boxes of everything KOVRA puts on a map screen, for each screen and layout, so
// that the frame and grid can be checked to leave every element room of its own.
//
// Boxes are worked out from the program's drawing rules: the frame's pixel rectangle, the
// strips where contour labels can fall (three-digit labels, left ones from 48 units left of
// the frame, right ones from 5 right, top ones 40 above, bottom ones just below, the digits'
// cell steps and spacing of the stroke font), the text rows and columns of the titles, the
// hour, smoothing and sweep displays, the run-parameter block, and the menu bar. World units
// become pixels as the screen's world windows map them (the window's corners on the first
// and last pixel, each coordinate rounded to the nearest pixel).
#pragma once

#include <string>
#include <vector>

namespace screen_layout {

struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive
};

struct Element {
    std::string name;
    PixelBox box;
    std::vector<std::string> may_overlap = {};  // elements it is drawn over by design
};

struct Screen {
    std::string name;  // e.g. "mode 12 full size"
    int width = 640, height = 480;
    std::vector<Element> elements;
};

struct WorldWindow {
    double x1, y1, x2, y2;
};

// Pixel of a world coordinate in a window on a screen of width x height pixels, not rounded.
double world_to_pixel_x(const WorldWindow& w, int width, double x);
double world_to_pixel_y(const WorldWindow& w, int height, double y);

// The full-size screens of modes 12, 9 and 2, and the 640 x 480 four-panel screen with its
// four quadrant maps and titles.
std::vector<Screen> kovra_screens();

// Pairs of elements on a screen whose boxes share a pixel, and elements off the screen, as
// readable lines; empty when the layout is clean.
std::vector<std::string> layout_faults(const Screen& screen);

// A text table of every screen's boxes, for the documentation.
std::string layout_table();

}  // namespace screen_layout
