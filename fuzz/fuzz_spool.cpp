// Printer streams as spool_to_png reads them: checked, then drawn page by page.
#include "tools/spool_to_png/spool_render.h"

// Passes the end that check_spool fills in on to draw_spool, so a refused stream is not drawn. The
// page callback returns false for a page beyond the size limits or with a wrong pixel count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpoolSource source;
    source.held = std::span<const uint8_t>(data, size);
    SpoolEnd checked, end;
    std::string error;
    if (!check_spool(source, checked, &error))
        return 0;
    draw_spool(
        source, checked,
        [](Framebuffer&& page, std::string*) {
            return page.width <= MAX_PAGE_WIDTH && page.height <= MAX_PAGE_HEIGHT &&
                   page.pixels.size() == static_cast<size_t>(page.width) * page.height;
        },
        end, &error);
    return 0;
}
