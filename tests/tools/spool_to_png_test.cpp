// spool_to_png: hand-made printer streams to pages, where the dots land, and bad streams.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/png_reader/png_reader.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tools/spool_to_png/spool_render.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in order. An empty part adds nothing, which lets a test case leave out its
// spacing command.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds ESC K, a two-byte count with the low byte first, and one byte for each dot column. 480
// columns give the count bytes 224 and 1, as 224 + 1 * 256 = 480. Two bytes can count up to 65535
// columns.
Bytes bit_image(const Bytes& columns) {
    // Sized once and filled in place: GCC 12 at -O3 takes an insert after a four-byte list for
    // a write past the list (a false -Warray-bounds).
    Bytes out(4 + columns.size());
    out[0] = 27;
    out[1] = 'K';
    out[2] = static_cast<uint8_t>(columns.size() % 256);
    out[3] = static_cast<uint8_t>(columns.size() / 256);
    std::copy(columns.begin(), columns.end(), out.begin() + 4);
    return out;
}

// A stream checked and drawn as spool_to_png does it: the pages handed over, and why the stream
// was not rendered whole (refused, or its last printout cut off).
struct Rendering {
    std::vector<Framebuffer> pages;
    bool whole = false;
    std::string error;
};

Rendering render_stream(const Bytes& stream) {
    SpoolSource source;
    source.held = stream;
    SpoolEnd checked, end;
    Rendering rendering;
    if (!check_spool(source, checked, &rendering.error))
        return rendering;
    const PageDone keep = [&](Framebuffer&& page, std::string*) {
        rendering.pages.push_back(std::move(page));
        return true;
    };
    if (!draw_spool(source, checked, keep, end, &rendering.error))
        return rendering;
    if (end.cut_off) {
        rendering.error = end.cut_cause;
        return rendering;
    }
    rendering.whole = true;
    return rendering;
}

std::vector<Framebuffer> render(const Bytes& stream) {
    Rendering rendering = render_stream(stream);
    EXPECT_TRUE(rendering.whole) << rendering.error;
    return std::move(rendering.pages);
}

// The rows of column band (dot column x) that hold a dot, as pixel rows of the page.
std::vector<int> dotted_rows(const Framebuffer& page, long dot_x) {
    // Looks at the leftmost pixel of the dot column, which is enough because a dot fills the whole
    // width of its column. One dot is three pixels high, so a single pin shows up as three rows.
    std::vector<int> rows;
    const int x = static_cast<int>(dot_column_left(dot_x));
    for (int y = 0; y < page.height; ++y)
        if (page.at(x, y))
            rows.push_back(y);
    return rows;
}

// Counts pixels of colour 1, not printer dots: one dot covers 3 rows by 3 or 4 pixels, hence 9 or
// 12 in this count.
long dots(const Framebuffer& page) {
    return std::count(page.pixels.begin(), page.pixels.end(), 1);
}

const Bytes CRLF = {13, 10};

}  // namespace

TEST(SpoolToPng, BitImageDotsLandAtThePinsAndColumns) {
    const auto pages = render(cat({bit_image({0x80, 0x01, 0x00, 0xFF}), CRLF, {12}}));
    ASSERT_EQ(pages.size(), 1u);
    const Framebuffer& page = pages[0];
    EXPECT_EQ(page.width, 8 * 216);
    EXPECT_EQ(page.height, 11 * 216);
    // A pin is 1/72 inch, or 3 of the page's 216 pixels an inch. Bit 7 covers rows 0 to 2, and bit
    // 0, seven pins lower, starts at row 7 * 3 = 21.
    EXPECT_EQ(dotted_rows(page, 0), (std::vector<int>{0, 1, 2})) << "bit 7 is the top pin";
    EXPECT_EQ(dotted_rows(page, 1), (std::vector<int>{21, 22, 23})) << "bit 0 the bottom pin";
    EXPECT_TRUE(dotted_rows(page, 2).empty());
    EXPECT_EQ(dotted_rows(page, 3).size(), 24u);
    // Dot columns are 18/5 pixels wide: 3, 4, 3, 4 ... (columns 0..3 cover pixels 0..13).
    EXPECT_EQ(dots(page), 3 * 3 + 4 * 3 + 4 * 24);
    // Pixel 13 is the last one of dot column 3 and pixel 14 the first of column 4, which was not
    // printed; a wrong rounding of the column edges would show here.
    EXPECT_EQ(page.at(13, 0), 1);
    EXPECT_EQ(page.at(14, 0), 0);
}

TEST(SpoolToPng, LineSpacingCommandsMoveThePaper) {
    struct Case {
        Bytes spacing;
        int first_row_of_second_line;  // pixels, 216 an inch
    };
    // ESC A counts in 1/72 inch, or 3 pixels, and ESC 3 in 1/216 inch, or 1 pixel. ESC 2 goes back
    // to 1/6 inch, 36 pixels, and a spacing of 0 makes the line feed leave the paper where it is.
    const std::vector<Case> cases = {
        {{}, 36},             // the printer starts at 1/6 inch
        {{27, 'A', 8}, 24},   // 8/72 inch
        {{27, '3', 25}, 25},  // 25/216 inch
        {{27, 'A', 8, 27, '2'}, 36},
        {{27, '3', 0}, 0},
    };
    for (const Case& c : cases) {
        // The second line begins with a blank column, so its dot falls in column 1 and can be told
        // from the first line's dot in column 0 even when both lines lie on the same row.
        const auto pages = render(cat({c.spacing, bit_image({0x80}), CRLF, bit_image({0, 0x80})}));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(dotted_rows(pages[0], 0).front(), 0);
        EXPECT_EQ(dotted_rows(pages[0], 1).front(), c.first_row_of_second_line);
    }
    // CR alone goes back to the left margin on the same line; a line goes on where the last ended.
    const auto same_line =
        render(cat({bit_image({0x80}), {13}, bit_image({0x01}), bit_image({0x80})}));
    // Column 0 was printed twice, before and after the CR, and keeps the dots of both passes: the
    // top pin from 0x80 and the bottom pin from 0x01. The third image follows the second without a
    // CR and so lands in column 1.
    EXPECT_EQ(dotted_rows(same_line[0], 0), (std::vector<int>{0, 1, 2, 21, 22, 23}));
    EXPECT_EQ(dotted_rows(same_line[0], 1), (std::vector<int>{0, 1, 2}));
}

TEST(SpoolToPng, FormFeedsMakePagesAndPaperRunsOn) {
    EXPECT_TRUE(render({}).empty());
    EXPECT_TRUE(render(cat({CRLF, CRLF})).empty()) << "paper moved but nothing printed";
    EXPECT_EQ(render({12, 12}).size(), 2u) << "every form feed gives out a sheet, blank or not";
    // The line feed after the first form feed moves the second sheet down by 36 rows, and 0x02 is
    // the seventh pin from the top, 6 * 3 = 18 rows lower. The CR LF after the last form feed must
    // not open a third page.
    const auto two = render(cat({bit_image({1}), {12, 13, 10}, bit_image({2}), {12}, CRLF}));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(dotted_rows(two[1], 0), (std::vector<int>{36 + 18, 36 + 19, 36 + 20}))
        << "pin 6, one line of 1/6 inch below the top of the sheet";

    // 67 lines of 1/6 inch run past the 11-inch sheet: the last line lands on the next one.
    Bytes long_stream;
    for (int line = 0; line < 67; ++line) long_stream = cat({long_stream, bit_image({0x80}), CRLF});
    const auto run_on = render(long_stream);
    ASSERT_EQ(run_on.size(), 2u);
    EXPECT_EQ(dotted_rows(run_on[0], 0).size(), 66u * 3);
    EXPECT_EQ(dotted_rows(run_on[1], 0), (std::vector<int>{0, 1, 2}));
}

TEST(SpoolToPng, TheScreenDumpStreamsFillOnePage) {
    // The two-colour dump: 9 blank lines of 8/72 inch, 80 lines of 400 dot columns, 10 blank
    // lines, spacing back to 1/6 inch, form feed: exactly 11 inches.
    Bytes two_colour = {27, 'A', 8};
    // The 9 + 80 + 10 = 99 lines of 24 rows take 2376 rows, the exact height of a sheet. The paper
    // therefore stands at the sheet's end when the form feed comes, and that must not give out a
    // second, blank page.
    for (int i = 0; i < 9; ++i) two_colour = cat({two_colour, CRLF});
    for (int band = 0; band < 80; ++band) {
        Bytes columns(400, 0);
        if (band == 0)
            columns[0] = columns[1] = 0x80;  // the screen's pixel (0, 199)
        two_colour = cat({two_colour, {27, 'A', 8}, bit_image(columns), CRLF});
    }
    for (int i = 0; i < 10; ++i) two_colour = cat({two_colour, CRLF});
    two_colour = cat({two_colour, {27, 'A', 12, 27, '2', 12, 13, 10}});
    ASSERT_EQ(two_colour.size(), 32769u);
    auto pages = render(two_colour);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].height, 11 * 216);
    // Nine blank lines of 24 rows put the first band at row 216, one inch down. The pixel is
    // doubled into dot columns 0 and 1, which are 3 and 4 pixels wide.
    EXPECT_EQ(dotted_rows(pages[0], 0), (std::vector<int>{216, 217, 218}));
    EXPECT_EQ(dots(pages[0]), 3 * (4 + 3));

    // The pixel dump: 80 bands of 480 dot columns, 25/216 inch apart, each after CR LF.
    Bytes pixel;
    for (int band = 0; band < 80; ++band) {
        Bytes columns(480, 0);
        if (band == 79)
            columns[479] = 0x01;  // the screen's pixel (7, 479)
        // Here the line feed comes before the band, so the first band already lies 25 rows down
        // and the last one at 80 * 25 = 2000. Bit 0 adds 21 rows, which gives 2021 to 2023.
        pixel = cat({pixel, {27, '3', 25, 13, 10}, bit_image(columns)});
    }
    pixel = cat({pixel, {12, 13, 10, 27, '2', 13, 10}});
    // Each band takes 5 bytes of spacing and CR LF, 4 of the image command and 480 of columns: 80
    // * 489 = 39120, and the ending adds 7.
    ASSERT_EQ(pixel.size(), 39127u);
    pages = render(pixel);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(dotted_rows(pages[0], 479),
              (std::vector<int>{80 * 25 + 21, 80 * 25 + 22, 80 * 25 + 23}));
}

TEST(SpoolToPng, OtherBytesAreRefusedWithTheirOffset) {
    std::vector<std::pair<Bytes, std::string>> cases = {
        {{13, 10, 'A'}, "byte 2: byte 65 ('A') is not a command of the screen dump"},
        {{0}, "byte 0: byte 0 is not a command of the screen dump"},
        {{13, 27, '@'}, "byte 1: ESC 64 ('@') is not a command of the screen dump"},
        {{27, 'L', 1, 0, 0}, "byte 0: ESC 76 ('L') is not a command of the screen dump"},
        {{27}, "byte 0: ESC at the end of the stream, without its command"},
        {{10, 27, 'A'}, "byte 1: ESC A at the end of the stream, without its count"},
        {{27, 'K', 1}, "byte 0: ESC K at the end of the stream, without its count"},
        {{27, 'K', 224, 1, 0, 0},
         "byte 0: ESC K announces 480 dot columns, but the stream ends after 2"},
    };
    // A line longer than the widest carriage (13.6 inches of 60 dots) is no printout.
    const Bytes half_line = bit_image(Bytes(480, 0));
    cases.push_back({cat({half_line, half_line}),
                     "byte 484: the line runs past 816 dot columns, the widest carriage"});
    // A bad byte after whole pages: no page is made at all.
    cases.push_back({cat({bit_image({1}), {12}, {'x'}}),
                     "byte 6: byte 120 ('x') is not a command of the screen dump"});
    for (const auto& [stream, message] : cases) {
        const Rendering rendering = render_stream(stream);
        EXPECT_FALSE(rendering.whole) << message;
        EXPECT_EQ(rendering.error, message);
        EXPECT_TRUE(rendering.pages.empty()) << message;
    }
}

TEST(SpoolToPng, ProgramWritesNumberedPages) {
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    const std::string tool = SPOOL_TO_PNG;
    const std::string spool = (folder / "KOVRA.PRN").string();
    {
        const Bytes stream = cat({bit_image({0xFF}), {12}, bit_image({0x0F}), {12}});
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool is started on it.
        std::ofstream(spool, std::ios::binary)
            .write(reinterpret_cast<const char*>(stream.data()), static_cast<long>(stream.size()));
    }
    ASSERT_EQ(run_program(tool, {spool, (folder / "print").string()}, folder).exit_status, 0);
    Framebuffer page;
    ASSERT_TRUE(read_indexed_png((folder / "print-2.png").string(), page, nullptr));
    // 0x0F sets the four lower pins, and 4 * 3 = 12 rows tell the second page from the first,
    // which has 24.
    EXPECT_EQ(dotted_rows(page, 0).size(), 12u);
    EXPECT_TRUE(std::filesystem::exists(folder / "print-1.png"));

    {
        std::ofstream(spool, std::ios::binary) << "\x1b"
                                                  "K"
                                                  "\x05";
    }
    // The first line the tool writes, on either stream.
    auto first_line = [](const ProgramRun& run) {
        // The error text is put first, so the console's first line is returned just when the tool
        // wrote no errors.
        std::istringstream lines(run.errors + run.console);
        std::string line;
        std::getline(lines, line);
        return line;
    };
    const ProgramRun bad = run_program(tool, {spool, (folder / "bad").string()}, folder);
    EXPECT_NE(bad.exit_status, 0);
    EXPECT_EQ(first_line(bad),
              "spool_to_png: " + spool +
                  ": the printout from byte 0 is cut off (byte 0: ESC K at the end "
                  "of the stream, without its count); no page was written");
    EXPECT_EQ(run_program(tool, {}, folder).exit_status, 2) << "usage";

    {
        // The spool is complete again, so the failure below can come from the output folder alone,
        // which does not exist.
        const Bytes stream = cat({bit_image({0xFF}), {12}});
        std::ofstream(spool, std::ios::binary)
            .write(reinterpret_cast<const char*>(stream.data()), static_cast<long>(stream.size()));
    }
    const std::string nowhere = (folder / "no-folder" / "print").string();
    const ProgramRun lost = run_program(tool, {spool, nowhere}, folder);
    EXPECT_NE(lost.exit_status, 0);
    EXPECT_EQ(first_line(lost), "spool_to_png: " + nowhere +
                                    "-1.png: cannot create the file (No such file or directory)");
}

namespace {

// Runs the tool in the scratch folder with the arguments, separated by blanks.
ProgramRun run_tool(const std::filesystem::path& folder, const std::string& arguments) {
    // The text is split at blanks, so a name containing a blank cannot be passed this way. The
    // tests give names relative to the scratch folder, and the messages they expect quote them in
    // that form.
    std::istringstream words(arguments);
    std::vector<std::string> list;
    for (std::string word; words >> word;) {
        list.push_back(word);
    }
    return run_program(SPOOL_TO_PNG, list, folder);
}

void write_bytes(const std::filesystem::path& path, const Bytes& stream) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()), static_cast<long>(stream.size()));
}

}  // namespace

TEST(SpoolToPng, ACutOffLastPrintoutLeavesTheWholeOnesAndIsNamed) {
    // Two whole printouts (each ended by its form feed and the spacing reset after it), then a
    // third cut inside its bit image, as when a run is stopped while it prints.
    const Bytes whole = cat({bit_image({0xFF}), {12, 13, 10, 27, '2', 13, 10}});
    const Bytes cut_off = cat({whole, whole, {27, '3', 25, 13, 10}, {27, 'K', 224, 1, 0xFF}});
    const Rendering rendering = render_stream(cut_off);
    EXPECT_FALSE(rendering.whole);
    EXPECT_EQ(rendering.pages.size(), 2u);
    EXPECT_EQ(rendering.error,
              "byte 29: ESC K announces 480 dot columns, but the stream ends after 1");

    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    write_bytes(folder / "KOVRA.PRN", cut_off);
    const ProgramRun run = run_tool(folder, "KOVRA.PRN page");
    EXPECT_EQ(run.exit_status, 1) << "the spool was not rendered whole";
    EXPECT_EQ(run.console, "page-1.png\npage-2.png\n");
    EXPECT_EQ(run.errors,
              "spool_to_png: KOVRA.PRN: the printout from byte 18 is cut off (byte 29: ESC K "
              "announces 480 dot columns, but the stream ends after 1); the 2 pages before it "
              "were written\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "page-2.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "page-3.png"));
}

TEST(SpoolToPng, NoPageIsWrittenOverTheSpoolItselfAndOnlyFilesAreRead) {
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    const Bytes two_pages = cat({bit_image({0xFF}), {12}, bit_image({0x0F}), {12}});
    write_bytes(folder / "p-2.png", two_pages);
    std::filesystem::create_symlink("p-2.png", folder / "q-1.png");
    // In the first case the clash comes with page 2, and page 1 must not have been written by
    // then. In the second the spool is a symbolic link whose name is also that of page 1.
    for (const auto& [arguments, page] : std::vector<std::pair<std::string, std::string>>{
             {"p-2.png p", "p-2.png: page 2"}, {"q-1.png q", "q-1.png: page 1"}}) {
        const ProgramRun run = run_tool(folder, arguments);
        EXPECT_EQ(run.exit_status, 1) << arguments;
        // Both spool names are 7 characters long, so substr(0, 7) cuts the name out of the
        // arguments.
        EXPECT_EQ(run.errors, "spool_to_png: " + page + " would be written over the spool file " +
                                  arguments.substr(0, 7) + "; choose another OUT_PREFIX\n");
        EXPECT_EQ(run.console, "") << "nothing is written before the names are checked";
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "p-2.png"), two_pages.size());
    EXPECT_FALSE(std::filesystem::exists(folder / "p-1.png"));

    // Opening a FIFO for reading normally waits for a writer, and there is none here, so the tool
    // has to look at the kind of file before an ordinary open or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "dir");
    EXPECT_EQ(run_tool(folder, "fifo x").errors,
              "spool_to_png: fifo: is not a regular file (a spool file is read twice)\n");
    EXPECT_EQ(run_tool(folder, "dir x").errors,
              "spool_to_png: dir: is a folder, not a spool file\n");
    EXPECT_EQ(run_tool(folder, "none x").errors,
              "spool_to_png: none: cannot open the spool file (No such file or directory)\n");
}

TEST(SpoolToPng, APageThatCannotBeWrittenKeepsTheOldOneAndLeavesNoTemporaryFile) {
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    write_bytes(folder / "KOVRA.PRN", cat({bit_image({0xFF}), {12}}));
    scratch.write("page-1.png", "old");
    // A limit of 512 bytes: the page picture is larger.
    const ProgramRun run =
        run_program(SPOOL_TO_PNG, {"KOVRA.PRN", "page"}, folder, "", {}, {.file_size_limit = 512});
    EXPECT_EQ(run.exit_status, 1);
    // rfind with position 0 tests whether the text starts with this prefix. The reason in the
    // brackets is left open.
    EXPECT_EQ(run.errors.rfind("spool_to_png: page-1.png: cannot write the PNG file (", 0), 0u)
        << run.errors;
    EXPECT_EQ(read_bytes(folder / "page-1.png"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // A temporary file left behind would make this three.
    EXPECT_EQ(entries, 2);  // the spool and the old page
}
