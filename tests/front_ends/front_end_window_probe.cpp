// A small program for the window test: opens the window front end on a drawn screen, reports
// every key that reaches poll_key on standard output ("key 61", "key 00 48"), and "closed" when
// the window is closed. Argument: the screen mode (0 for the text screen, 2, 9 or 12).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forecast/front_ends/front_end_window.h"

// Under the address sanitizer: the system's display libraries (the session bus, the GL driver
// SDL loads and unloads) keep a few allocations to the end, which are not this program's.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    const int mode = argc > 1 ? std::atoi(argv[1]) : 2;
    VirtualPc pc;
    init_virtual_pc(pc);
    if (mode != 0) {
        set_video_mode(pc, mode);
        // A white block over the top-left quarter of the screen.
        for (int y = 0; y < pc.screen.height / 2; ++y)
            draw_line(pc, 0, static_cast<float>(y), 319, static_cast<float>(y), 15, SOLID_LINE);
    } else {
        put_text(pc, "READY", true);
    }
    std::string why;
    if (!install_window_front_end(pc, &why)) {
        std::fprintf(stderr, "front_end_window_probe: %s\n", why.c_str());
        return 3;
    }
    std::printf("window open\n");
    std::fflush(stdout);
    try {
        for (;;) {
            const std::string key = poll_key(pc);
            if (key.empty())
                continue;
            std::printf("key");
            for (unsigned char ch : key) std::printf(" %02x", ch);
            std::printf("\n");
            std::fflush(stdout);
        }
    } catch (const ProgramEnd& end) {
        std::printf("closed %d\n", end.status);
        return 0;
    }
}
