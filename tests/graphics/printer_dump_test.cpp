// The printer dump's byte streams, compared byte for byte with the streams built here from
// the printer commands, through a spool file in a scratch folder.
#include "forecast/graphics/printer_dump.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Dump {
    VirtualPc pc;
    PrinterDump dump;
    std::filesystem::path folder;

    Dump(const std::string& name, int mode) : folder(scratch_folder(name)) {
        start_screen(pc, mode, folder);
        dump.screen_max_y = static_cast<int16_t>(mode == 12 ? 479 : mode == 9 ? 349 : 199);
    }
    Bytes print(float mode) {
        auto before = spool();
        dump_screen_to_printer(pc, dump, mode);
        auto after = spool();
        return Bytes(after.begin() + static_cast<long>(before.size()), after.end());
    }
    Bytes spool() {
        close_everything(pc);  // writes out what the channel holds
        return file_bytes(folder / "KOVRA.PRN");
    }
};

// The pixel path's stream for the 80 bands of pin patterns given (band 0 = columns 632..639).
Bytes pixel_stream(const std::vector<std::array<uint8_t, 480>>& bands) {
    Bytes out;
    for (const auto& band : bands) {
        out.insert(out.end(), {27, 51, 25, 13, 10, 27, 75, 224, 1});
        out.insert(out.end(), band.begin(), band.end());
    }
    out.insert(out.end(), {12, 13, 10, 27, 50, 13, 10});
    return out;
}

// The two-colour path's stream for the 80 bands of captured bytes (index: 199 - row).
Bytes two_colour_stream(const std::vector<std::array<uint8_t, 200>>& bands) {
    Bytes out = {27, 65, 8};
    for (int n = 0; n < 9; ++n) out.insert(out.end(), {13, 10});
    for (const auto& band : bands) {
        out.insert(out.end(), {27, 65, 8, 27, 75, 144, 1});
        for (uint8_t b : band) out.insert(out.end(), {b, b});
        out.insert(out.end(), {13, 10});
    }
    for (int n = 0; n < 10; ++n) out.insert(out.end(), {13, 10});
    out.insert(out.end(), {27, 65, 12, 27, 50, 12, 13, 10});
    return out;
}

bool all_zero(const PrinterDump& dump) {
    for (int v : dump.band_columns)
        if (v != 0)
            return false;
    return true;
}

}  // namespace

TEST(GraphicsPrinterDump, EmptyAndDarkGreyScreensPrintBlankPages) {
    const Bytes blank =
        pixel_stream(std::vector<std::array<uint8_t, 480>>(80, std::array<uint8_t, 480>{}));
    ASSERT_EQ(blank.size(), 39127u);
    Dump empty("dump-empty", 12);
    EXPECT_EQ(empty.print(12), blank);

    Dump grey("dump-grey", 12);
    std::fill(grey.pc.screen.pixels.begin(), grey.pc.screen.pixels.end(), 8);
    EXPECT_EQ(grey.print(12), blank);
    EXPECT_TRUE(all_zero(grey.dump));
}

TEST(GraphicsPrinterDump, PixelPathTurnsTheScreenCounterClockwise) {
    Dump d("dump-pixels", 12);
    d.pc.screen.at(639, 0) = 15;   // first band, top pin, first dot column
    d.pc.screen.at(632, 479) = 1;  // first band, bottom pin, last dot column
    // Last band (columns 0..7), row 5: pins 8, 4 and 1 make 13, sent as 12.
    d.pc.screen.at(3, 5) = 2;
    d.pc.screen.at(2, 5) = 3;
    d.pc.screen.at(0, 5) = 7;
    // Row 6: pins 8 and 2 make 10, sent as it is; dark grey adds nothing.
    d.pc.screen.at(3, 6) = 4;
    d.pc.screen.at(1, 6) = 9;
    d.pc.screen.at(0, 6) = 8;
    std::vector<std::array<uint8_t, 480>> bands(80, std::array<uint8_t, 480>{});
    bands[0][0] = 128;
    bands[0][479] = 1;
    bands[79][5] = 12;
    bands[79][6] = 10;
    const Bytes expected = pixel_stream(bands);
    EXPECT_EQ(d.print(12), expected);
    EXPECT_TRUE(all_zero(d.dump));
    // A second dump of the same screen sends the same stream again.
    EXPECT_EQ(d.print(12), expected);
}

TEST(GraphicsPrinterDump, ScreenOf350RowsStillSends480Columns) {
    Dump d("dump-mode9", 9);
    std::fill(d.pc.screen.pixels.begin(), d.pc.screen.pixels.end(), 15);
    std::array<uint8_t, 480> band{};
    std::fill(band.begin(), band.begin() + 350, 255);
    EXPECT_EQ(d.print(9), pixel_stream(std::vector<std::array<uint8_t, 480>>(80, band)));
}

// The rows scanned end at screen_max_y, whatever the screen holds below it.
TEST(GraphicsPrinterDump, PixelPathScansRowsUpToTheLastScreenRow) {
    Dump d("dump-last-row", 12);
    d.dump.screen_max_y = 349;
    d.pc.screen.at(639, 349) = 15;
    d.pc.screen.at(639, 350) = 15;
    std::vector<std::array<uint8_t, 480>> bands(80, std::array<uint8_t, 480>{});
    bands[0][349] = 128;
    EXPECT_EQ(d.print(12), pixel_stream(bands));
    EXPECT_TRUE(all_zero(d.dump));

    // A last row past the band's 480 columns is held to the band.
    Dump tall("dump-tall", 12);
    tall.dump.screen_max_y = 1000;
    tall.pc.screen.at(639, 479) = 15;
    bands[0][349] = 0;
    bands[0][479] = 128;
    EXPECT_EQ(tall.print(12), pixel_stream(bands));
    EXPECT_TRUE(all_zero(tall.dump));
    EXPECT_EQ(tall.dump.screen_max_y, 1000);
}

TEST(GraphicsPrinterDump, TwoColourPathSendsEachCaptureTwiceClockwise) {
    Dump d("dump-two-colour", 2);
    std::vector<std::array<uint8_t, 200>> bands(80, std::array<uint8_t, 200>{});
    ASSERT_EQ(two_colour_stream(bands).size(), 32769u);
    EXPECT_EQ(d.print(2), two_colour_stream(bands));

    // Band 3, row 199 (the first capture of its line): pixels 28, 29 and 31 make 13.
    for (int x : {28, 29, 31}) d.pc.screen.at(x, 199) = 1;
    // Band 0, row 0 (the last capture): pixels 4 and 6 make 10; pixel 0 is the top pin.
    for (int x : {0, 4, 6}) d.pc.screen.at(x, 0) = 1;
    bands[3][0] = 13;
    bands[0][199] = 128 + 8 + 2;
    set_world_window(d.pc, 0, 0, 1000, 1000);  // the two-colour path resets it itself
    EXPECT_EQ(d.print(2), two_colour_stream(bands));
    EXPECT_FALSE(d.pc.window.set);
}
