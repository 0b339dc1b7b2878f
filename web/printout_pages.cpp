// The printout of the page's run as pictures of its pages: the spool file KOVRA.PRN drawn by
// the printout renderer (tools/spool_to_png/spool_render.h), each page handed to the page,
// which shows it and offers it as a PNG picture.
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "tools/spool_to_png/spool_render.h"

// clang-format off
EM_JS(void, page_printout_page, (const uint8_t* dots, int width, int height), {
    if (Module.kovraPrintoutPage)
        Module.kovraPrintoutPage(HEAPU8.subarray(dots, dots + width * height), width, height);
});
// clang-format on

// The number of pages handed over, or -1 when the spool file cannot be read or drawn (the
// reason on standard error).
extern "C" EMSCRIPTEN_KEEPALIVE int kovra_printout_pages() {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen("KOVRA.PRN", "rb"),
                                                               std::fclose);
    if (!file) {
        std::cerr << "KOVRA.PRN: nothing has been printed\n";
        return -1;
    }
    std::string error;
    SpoolSource check{.file = file.get()};
    SpoolEnd checked;
    if (!check_spool(check, checked, &error)) {
        std::cerr << "KOVRA.PRN: " << error << "\n";
        return -1;
    }
    SpoolSource draw{.file = file.get()};
    SpoolEnd drawn;
    const PageDone page_done = [](Framebuffer&& page, std::string*) {
        page_printout_page(page.pixels.data(), page.width, page.height);
        return true;
    };
    if (!draw_spool(draw, checked, page_done, drawn, &error)) {
        std::cerr << "KOVRA.PRN: " << error << "\n";
        return -1;
    }
    return static_cast<int>(drawn.pages);
}
