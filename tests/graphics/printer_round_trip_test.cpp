// A printed map read back: the test map is dumped into a spool file, spool_to_png renders the
// page, and every dot of the page is compared with the screen pixel the dump turned onto it.
// Pages have 216 pixels an inch: a pin is 3 pixels high, dot column k starts at pixel 3.6 k.
#include <gtest/gtest.h>

#include <cstdlib>

#include "forecast/graphics/printer_dump.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/test_map.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/program_run.h"

namespace {

constexpr int PIN_PIXELS = 3;

bool dot_at(const Framebuffer& page, long column, long line_top, int pin) {
    const int x = static_cast<int>(column * 18 / 5) + 1;
    const int y = static_cast<int>(line_top) + PIN_PIXELS * pin + 1;
    return x < page.width && y < page.height && page.at(x, y) != 0;
}

long dots_on(const Framebuffer& page) {
    long count = 0;
    for (int y = 1; y < page.height; y += PIN_PIXELS)
        for (long k = 0; (k * 18 / 5) + 1 < page.width; ++k)
            count += page.at(static_cast<int>(k * 18 / 5) + 1, y) != 0;
    return count;
}

Framebuffer print_and_render(VirtualPc& pc, PrinterDump& dump, float mode,
                             const std::filesystem::path& folder) {
    pc.files.directory = folder.string();
    dump_screen_to_printer(pc, dump, mode);
    close_everything(pc);
    const ProgramRun render = run_program(
        SPOOL_TO_PNG, {(folder / "KOVRA.PRN").string(), (folder / "page").string()}, folder);
    EXPECT_EQ(render.exit_status, 0) << render.errors;
    Framebuffer page;
    std::string error;
    EXPECT_TRUE(read_indexed_png((folder / "page-1.png").string(), page, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "page-2.png"));
    return page;
}

}  // namespace

TEST(GraphicsPrinterRoundTrip, PixelPathPrintsEveryColourButBackgroundAndDarkGrey) {
    VirtualPc pc;
    draw_test_map(pc, 12, 1, {0, 0, 837, 627});
    reset_world_window(pc);
    draw_box(pc, 10, 400, 60, 440, 8);                  // dark grey leaves the paper blank
    for (int x : {0, 2, 3}) pc.screen.at(x, 470) = 15;  // pins 1, 4 and 8: worth 13
    PrinterDump dump;
    dump.screen_max_y = 479;
    const Framebuffer page = print_and_render(pc, dump, 12, scratch_folder("round-trip-pixels"));
    ASSERT_GT(page.width, 0);

    long expected_dots = 0, wrong = 0;
    for (int band = 0; band < 80; ++band) {
        const long line_top = 25L * (band + 1);  // each band's line starts after CR LF at 25/216
        for (int y = 0; y < 480; ++y) {
            int value = 0;
            for (int pin = 0; pin < 8; ++pin) {
                const int c = pc.screen.at(639 - 8 * band - pin, y);
                if (c > 0 && c != 8)
                    value |= 128 >> pin;
            }
            if (value == 13)
                value = 12;
            for (int pin = 0; pin < 8; ++pin) {
                const bool lit = value & (128 >> pin);
                expected_dots += lit;
                wrong += lit != dot_at(page, y, line_top, pin);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(dots_on(page), expected_dots);
    EXPECT_GT(expected_dots, 1000);
}

TEST(GraphicsPrinterRoundTrip, TwoColourPathPrintsEachRowTwiceTurnedClockwise) {
    VirtualPc pc;
    draw_test_map(pc, 2, 1, {0, 0, 639, 479});
    PrinterDump dump;
    dump.screen_max_y = 199;
    const Framebuffer page = print_and_render(pc, dump, 2, scratch_folder("round-trip-two"));
    ASSERT_GT(page.width, 0);

    long expected_dots = 0, wrong = 0;
    for (int band = 0; band < 80; ++band) {
        const long line_top = 24L * (9 + band);  // nine blank lines of 8/72 inch first
        for (int y = 0; y < 200; ++y)
            for (int pin = 0; pin < 8; ++pin) {
                const bool lit = pc.screen.at(8 * band + pin, y) != 0;
                expected_dots += 2 * lit;
                for (long column : {2L * (199 - y), 2L * (199 - y) + 1})
                    wrong += lit != dot_at(page, column, line_top, pin);
            }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(dots_on(page), expected_dots);
    EXPECT_GT(expected_dots, 1000);
}
