// spool_to_png SPOOL OUT_PREFIX: the pages of a printer spool file as PNG pictures
// OUT_PREFIX-1.png, OUT_PREFIX-2.png, ..., one per printed page.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forecast/front_ends/png_image.h"
#include "spool_render.h"

namespace {
const std::array<Rgb, 2> PAPER_AND_INK = {{{255, 255, 255}, {0, 0, 0}}};
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: spool_to_png SPOOL OUT_PREFIX\n"
                     "  renders the printer spool file SPOOL (for example KOVRA.PRN) as pages\n"
                     "  OUT_PREFIX-1.png, OUT_PREFIX-2.png, ... (216 pixels an inch)\n");
        return 2;
    }
    const std::string spool = argv[1], prefix = argv[2];
    std::ifstream in(spool, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "spool_to_png: %s: cannot open the spool file\n", spool.c_str());
        return 1;
    }
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "spool_to_png: %s: cannot read the spool file\n", spool.c_str());
        return 1;
    }
    std::string error;
    int pages = 0;
    bool page_failed = false;
    const bool rendered = render_spool(
        stream,
        [&](Framebuffer&& page, std::string* why) {
            const std::string path = prefix + "-" + std::to_string(++pages) + ".png";
            page_failed = !write_indexed_png(path, page, why, PAPER_AND_INK);
            if (page_failed)
                return false;
            std::printf("%s\n", path.c_str());
            return true;
        },
        &error);
    if (!rendered) {
        // A page that cannot be written names its file; a bad stream names its byte.
        if (page_failed)
            std::fprintf(stderr, "spool_to_png: %s\n", error.c_str());
        else
            std::fprintf(stderr, "spool_to_png: %s: %s\n", spool.c_str(), error.c_str());
        return 1;
    }
    if (pages == 0)
        std::printf("spool_to_png: %s: no page printed\n", spool.c_str());
    return 0;
}
