// The hand-over file, the catalogue, the orderly stops of the model, and every file or setting
// the program refuses, each in a working folder of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <fstream>
#include <limits>

#include "forecast/driver/catalogue.h"
#include "forecast/model/initial_state.h"
#include "tests/driver/scripted_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The 1 after the name asks for an automatic start; the run writes the line back with 0.
const std::string AUTO_START_HANDOVER = "\"102400Z.50R\",1\r\n";

Script batch_keys(size_t count) {
    return Script(count, key("c"));
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces field `field` (1..25) of record `record` (from 1) of a model input file.
void patch_record_field(const fs::path& file, int record, int field, float value) {
    // Opening for both input and output keeps the rest of the file; output alone would empty it.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // A record is 25 values of 4 bytes, so 100 bytes. Record 20, field 25 begins at byte 19 * 100
    // + 24 * 4 = 1996.
    io.seekp((record - 1) * 100 + (field - 1) * 4);
    uint8_t bytes[4];
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // The low byte goes first whatever the byte order of the machine running the test.
    for (int b = 0; b < 4; ++b) {
        bytes[b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    io.write(reinterpret_cast<const char*>(bytes), 4);
}

// The old file must go first, because mkfifo fails on a name that exists. The assertion returns
// from this helper alone; the calling test goes on with the failure recorded.
void make_fifo(const ScratchFolder& folder, const char* name) {
    fs::remove(folder.path / name);
    ASSERT_EQ(::mkfifo((folder.path / name).c_str(), 0600), 0) << name;
}

}  // namespace

TEST(HandOver, AnAutomaticStartIsUsedOnceAndTheSameFileIsRewritten) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    folder.write("file2", AUTO_START_HANDOVER);

    // A run that wants more keys than the script holds ends with status 99, so status 0 also shows
    // that eight keys are enough.
    const ScriptedRun first = run_scripted(folder.path, batch_keys(8));
    EXPECT_EQ(first.status, 0) << first.error_output;
    for (const WaitSnapshot& wait : first.waits) {
        EXPECT_NE(wait.kind, WaitKind::answer_line) << "an automatic start asks nothing";
    }
    // The name handed over is shown where the question would offer it.
    ASSERT_FALSE(first.waits.empty());
    // The folder is listed instead of asking for each name: where letter case is ignored, both
    // names would be found for one file. A count of 1 rules out a second hand-over written in the
    // other case.
    const std::vector<std::string> after = names_in(folder.path);
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& n) { return n == "file2" || n == "FILE2"; }),
              1);
    const std::string handover_name = fs::exists(folder.path / "file2") ? "file2" : "FILE2";
    // With the flag back at 0 the automatic start is spent.
    EXPECT_EQ(folder.read(handover_name), "\"102400Z.50R\",0\r\n");

    // The next run asks, offering the same name; Enter takes it. The hand-over already holds
    // the line it would write, so it is the same file afterwards, not a new one renamed over it.
    struct stat kept {};
    ASSERT_EQ(::stat((folder.path / handover_name).c_str(), &kept), 0);
    // The empty answer line accepts the name offered; the keys after it serve the waits that
    // follow.
    const ScriptedRun second = run_scripted(folder.path, Script{line("")} + batch_keys(8));
    EXPECT_EQ(second.status, 0) << second.error_output;
    ASSERT_FALSE(second.waits.empty());
    EXPECT_EQ(second.waits[0].kind, WaitKind::answer_line);
    EXPECT_EQ(text_row(second.waits[0].text, 10), " INPUT FILE OF INITIALIZED DATA ? 102400Z.50R");
    struct stat now {};
    ASSERT_EQ(::stat((folder.path / handover_name).c_str(), &now), 0);
    // A new file renamed into place would bring an inode of its own, even with the same content.
    EXPECT_EQ(now.st_ino, kept.st_ino);
    EXPECT_EQ(folder.read(handover_name), "\"102400Z.50R\",0\r\n");
}

TEST(HandOver, WithBothLetterCasesOnDiskTheFileReadIsTheFileRewritten) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    folder.write("file2", "\"102400Z.50R\",0\r\n");
    // This decoy differs in both name and flag. Had the run read it, it would have started by
    // itself on OTHER.50R, which the folder is not given, and left the empty answer line unused.
    folder.write("FILE2", "\"OTHER.50R\",1\r\n");  // another program's, in the other case
    const ScriptedRun run = run_scripted(folder.path, Script{line("")} + batch_keys(8));
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(folder.read("file2"), "\"102400Z.50R\",0\r\n");
    EXPECT_EQ(folder.read("FILE2"), "\"OTHER.50R\",1\r\n");
}

// Written back between quotes, the name a"b.50R would be read next time as just a, as the second
// half of this test shows. The run therefore stops with the file as it was.
TEST(HandOver, ANameThatCannotBeWrittenBackIsRefusedBeforeAnythingIsTouched) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    const std::string handover = "a\"b.50R,1\r\n";  // an unquoted name may hold a quote
    folder.write("file2", handover);
    const ScriptedRun run = run_scripted(folder.path, batch_keys(8));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_output,
              "file2: the input file name \"a\"b.50R\" holds a quote or a line end, which the "
              "hand-over cannot write back; nothing was changed\n");
    EXPECT_EQ(folder.read("file2"), handover);

    // A quoted name ends at its second quote, and what follows up to the comma is passed over:
    // that name is written back as read.
    folder.write("file2", "\"a\"b.50R\",0\r\n");
    // The typed answer names another file, yet the hand-over still holds the name read from it.
    // The script has no keys, so the status is left unchecked and the hand-over alone is compared.
    const ScriptedRun quoted = run_scripted(folder.path, Script{line("102400Z.50R")});
    EXPECT_EQ(folder.read("file2"), "\"a\",0\r\n") << quoted.error_output;
}

TEST(Catalogue, ScrollsInsideRows13To24) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    // Forty more names cannot fit into the twelve rows from 13 to 24, so the listing has to
    // scroll. The counter in front keeps the names apart where n % 28 + 1 repeats: 1 and 29 both
    // give 02, but the files are 1010212Z.50R and 29010212Z.50R.
    for (int n = 1; n <= 40; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "01%02d12Z.50R", n % 28 + 1);
        folder.write(std::to_string(n) + name, "");
    }
    // With an empty script the run ends at its first question, so status 99 is expected here and
    // the first snapshot holds the finished listing.
    const ScriptedRun run = run_scripted(folder.path, {});
    EXPECT_EQ(run.status, 99);
    ASSERT_FALSE(run.waits.empty());
    const TextScreen& screen = run.waits[0].text;
    // Rows 1, 10 and 12 lie above the window and must still hold their texts after the scrolling.
    EXPECT_EQ(text_row(screen, 1), " Map = Full Size");
    EXPECT_EQ(text_row(screen, 12), std::string(CATALOGUE_HEADER).substr(0, 77));
    EXPECT_EQ(text_row(screen, 10), " INPUT FILE OF INITIALIZED DATA ? 102400Z.50R");
    bool footer_in_window = false;
    // The footer may stand on any row of the window, so each is tried. Only its first 77
    // characters are compared, as with the header.
    for (int row = 13; row <= 24; ++row) {
        footer_in_window |= text_row(screen, row) == std::string(CATALOGUE_FOOTER).substr(0, 77);
    }
    EXPECT_TRUE(footer_in_window);
    // Text on row 25 would mean that the listing ran out below its window.
    EXPECT_EQ(text_row(screen, 25), "");
}

TEST(OrderlyStops, UnusableInitialHeightsStopWithTheirTwoLines) {
    // The cases cover both settings of the source, with a record from the block that each one
    // reads. The values are a negative height, ones far or less far too high, infinity and NaN.
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for too high or too low lets it through.
    const struct {
        int source;  // initial_field_source
        int record;  // a record of its height block
        float height;
    } cases[] = {{0, 20, -99.0f},
                 {1, 140, -99.0f},
                 {0, 10, 1e30f},
                 {1, 125, 1e30f},
                 {0, 1, 7000.5f},
                 {0, 7, std::numeric_limits<float>::infinity()},
                 {0, 7, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " in record " + std::to_string(c.record));
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        set_kovra_setting(folder.path, 9, std::to_string(c.source));
        // Field 25 is the last of its record. One bad value there must be enough to stop the run,
        // so a check that leaves out the end of a record fails here.
        patch_record_field(folder.path / "102400Z.50R", c.record, 25, c.height);
        const ScriptedRun run = run_scripted(folder.path, Script{line("")});
        EXPECT_EQ(run.status, 1) << c.source;
        ASSERT_FALSE(run.waits.empty());
        const TextScreen& screen = run.waits.back().text;
        const UnusableHeightsMessage message =
            unusable_heights_message(static_cast<float>(c.source), "102400Z.50R");
        // Both lines from column 10; a line longer than the row goes on at the next row.
        std::string shown;
        // Cells 720 to 959 are rows 10 to 12 of an 80-column screen, joined without breaks so that
        // a text running over a row's end can be compared in one piece.
        for (size_t cell = 9 * 80; cell < 12 * 80; ++cell) {
            shown += screen.cells[cell].ch;
        }
        const std::string expected = std::string(9, ' ') + message.first_line;
        EXPECT_EQ(shown.substr(0, expected.size()), expected);
        // Offset 89 is row 11, column 10: one whole row after the start of row 10, then nine
        // cells.
        EXPECT_EQ(shown.substr(80 + 9, message.second_line.size()), message.second_line);
        EXPECT_NE(run.error_output.find("102400Z.50R"), std::string::npos) << run.error_output;
        EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1);
    }
    EXPECT_EQ(unusable_heights_message(1, "x").first_line,
              " Data from Balance Approximation Not Available !!");
}

TEST(OrderlyStops, AGribOrNetcdfFileTakenAsInputStopsSoAndIsNamedAsOneForIngest) {
    // Each entry is the signature at the start of a file. The last one is that of HDF5, the
    // container netCDF-4 files use, so it is expected to be called netCDF too.
    const struct {
        std::string first_bytes;
        const char* kind;
    } cases[] = {{"GRIB", "GRIB"},
                 {std::string("CDF\x01", 4), "netCDF"},
                 {std::string("CDF\x02", 4), "netCDF"},
                 {"\x89HDF\r\n\x1a\n", "netCDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        std::string bytes = folder.read("102400Z.50R");
        // Just the first bytes are overwritten and the length stays, so the file still has its
        // full number of records. It is thus not refused as too short, and the run gets as far as
        // the check of the heights.
        bytes.replace(0, c.first_bytes.size(), c.first_bytes);
        folder.write("102400Z.50R", bytes);
        const ScriptedRun run = run_scripted(folder.path, Script{line("")});
        EXPECT_EQ(run.status, 1);
        ASSERT_FALSE(run.waits.empty());
        EXPECT_EQ(text_row(run.waits.back().text, 10),
                  std::string(9, ' ') + unusable_heights_message(0, "102400Z.50R").first_line);
        // The line naming the kind of file must come first on standard error; the count below
        // allows exactly one more line after it.
        EXPECT_EQ(
            run.error_output.substr(0, run.error_output.find('\n') + 1),
            "KOVRA: 102400Z.50R is a " + std::string(c.kind) + " file: bring it in with INGEST\n");
        EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 2)
            << run.error_output;
    }
}

TEST(OrderlyStops, TheSolverFailureStopsMidStep) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    set_kovra_setting(folder.path, 6, "0");  // no error growth allowed: the solver never settles
    const ScriptedRun run = run_scripted(folder.path, Script{line("")} + batch_keys(1));
    EXPECT_NE(run.status, 0);
    ASSERT_FALSE(run.waits.empty());
    const TextScreen& screen = run.waits.back().text;
    // Offset 53 is column 54, where the sweep count begins on this screen. The blank that follows
    // the number is missing here because text_row drops trailing blanks.
    EXPECT_EQ(text_row(screen, 24).substr(53), "Iteration  71");
    EXPECT_EQ(text_row(screen, 25), "relaxation scheme failed convergence test!!!");
    EXPECT_NE(run.error_output.find("converge"), std::string::npos) << run.error_output;
}

TEST(Refusals, EveryBadFileOrSettingIsRefusedWithOneLineAndTheHandOverKept) {
    const struct {
        const char* what;
        std::function<void(const ScratchFolder&)> spoil;
        const char* message;  // a part of the one line on standard error
        // False means that file2 is not looked at afterwards, not that it must have changed; some
        // of those cases remove or replace it themselves.
        bool handover_kept;
    } cases[] = {
        {"no settings file", [](const ScratchFolder& f) { fs::remove(f.path / "KOVRA.d"); },
         "KOVRA.d not found in the current folder: run 'KOVRA --init DIR'", true},
        {"no hand-over file", [](const ScratchFolder& f) { fs::remove(f.path / "file2"); },
         "file2 not found in the current folder", false},
        {"layout 2", [](const ScratchFolder& f) { set_kovra_setting(f.path, 1, "2"); },
         "KOVRA.d: map_layout is 2; the values allowed are 1", true},
        {"screen 1", [](const ScratchFolder& f) { set_kovra_setting(f.path, 4, "1"); },
         "KOVRA.d: screen_mode is 1", true},
        {"four panels on screen 9",
         [](const ScratchFolder& f) {
             // Each of the two values is allowed with a fitting partner, so it is the pair that is
             // refused.
             set_kovra_setting(f.path, 1, "4");
             set_kovra_setting(f.path, 4, "9");
         },
         "KOVRA.d: map_layout 4 (four panels) needs screen_mode 12", true},
        {"time step", [](const ScratchFolder& f) { set_kovra_setting(f.path, 8, "1000"); },
         "time_step_seconds", true},
        {"smoothing interval", [](const ScratchFolder& f) { set_kovra_setting(f.path, 5, "0"); },
         "smooth_every", true},
        {"initial fields", [](const ScratchFolder& f) { set_kovra_setting(f.path, 9, "2"); },
         "initial_field_source", true},
        {"short settings file",
         [](const ScratchFolder& f) {
             const std::string text = f.read("KOVRA.d");
             // After each turn at is the start of the next line; after five turns the text before
             // it is the first five lines, which leaves settings 6 to 9 out.
             size_t at = 0;
             for (int n = 0; n < 5; ++n) {
                 at = text.find('\n', at) + 1;
             }
             f.write("KOVRA.d", text.substr(0, at));
         },
         "KOVRA.d", true},
        {"geometry too large",
         [](const ScratchFolder& f) {
             std::string text = f.read("BARODATA.D");
             // Items 6 and 7, the grid size, make the second line.
             const size_t at = text.find("\n25,20");
             text.replace(at + 1, 2, "30");
             f.write("BARODATA.D", text);
         },
         "BARODATA.D: grid size 30 x 20", false},
        {"picture too large",
         [](const ScratchFolder& f) {
             std::string picture = f.read("map.vga");
             // The length is stored low byte first at offsets 5 and 6: 64877 is 253 * 256 + 109,
             // so the bytes are 109 and 253. The file is then resized to the 7 bytes before the
             // data plus that length, so the picture really has the size it states and is not
             // refused for being cut short.
             const uint16_t length = 64877;
             picture[5] = static_cast<char>(length & 0xFF);
             picture[6] = static_cast<char>(length >> 8);
             picture.resize(7 + length, '\0');
             f.write("map.vga", picture);
         },
         "map.vga", false},
        {"missing input file", [](const ScratchFolder& f) { fs::remove(f.path / "102400Z.50R"); },
         "cannot open the input file 102400Z.50R: No such file or directory\n", false},
        {"short input file",
         [](const ScratchFolder& f) {
             // 16000 bytes are 160 records of 100 bytes, one fewer than needed. The GRIB case
             // below is far shorter still, with 1000 bytes, but must be refused for its kind and
             // not for its record count.
             f.write("102400Z.50R", f.read("102400Z.50R").substr(0, 16000));
         },
         "102400Z.50R holds 160 records; a KOVRA input file has 161 (make one with ANALYZE or "
         "INGEST)",
         false},
        {"a short GRIB file",
         [](const ScratchFolder& f) { f.write("102400Z.50R", "GRIB" + std::string(996, '\2')); },
         "102400Z.50R is a GRIB file: bring it in with INGEST\n", false},
        {"a missing geometry file",
         [](const ScratchFolder& f) { fs::remove(f.path / "BARODATA.D"); },
         "cannot open BARODATA.D: No such file or directory (KOVRA --init DIR makes a working "
         "folder)",
         false},
        {"no input file named", [](const ScratchFolder& f) { f.write("file2", "\"\",1\r\n"); },
         "no input file was named", false},
        {"a 4 MB settings line",
         [](const ScratchFolder& f) { f.write("KOVRA.d", std::string(4 << 20, 'x') + ",1\r\n"); },
         "cannot read KOVRA.d: item 1 is longer than 4095 characters", true},
        // What KOVRA reads must be a regular file: a FIFO would hold the run on its open.
        {"settings a FIFO", [](const ScratchFolder& f) { make_fifo(f, "KOVRA.d"); },
         "cannot open KOVRA.d: not a regular file (a FIFO)", true},
        {"geometry a FIFO", [](const ScratchFolder& f) { make_fifo(f, "BARODATA.D"); },
         "cannot open BARODATA.D: not a regular file (a FIFO)", false},
        {"map picture a FIFO", [](const ScratchFolder& f) { make_fifo(f, "map.vga"); },
         "cannot load the map picture map.vga: not a regular file (a FIFO)", false},
        {"font a folder",
         [](const ScratchFolder& f) {
             // The name has to be free before a folder can take it.
             fs::remove(f.path / "letter.d");
             fs::create_directory(f.path / "letter.d");
         },
         "letter.d: not a regular file (a folder)", false},
        {"input file a FIFO", [](const ScratchFolder& f) { make_fifo(f, "102400Z.50R"); },
         "cannot open the input file 102400Z.50R: not a regular file (a FIFO)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        // The automatic start lets a run pass the question for the file name without a script. It
        // is written before spoil, so that a case can remove or replace file2.
        folder.write("file2", AUTO_START_HANDOVER);
        c.spoil(folder);
        // With no steps at all, a run that stopped to ask for anything would end with 99 instead
        // of 1.
        const ScriptedRun run = run_scripted(folder.path, {});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error_output.find(c.message), std::string::npos) << run.error_output;
        // One line end means one line: a second message or a broken one would raise the count.
        EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1)
            << run.error_output;
        if (c.handover_kept) {
            EXPECT_EQ(folder.read("file2"), AUTO_START_HANDOVER);
        }
        // A refused run must still reach the final wait, so that its screen can be seen before the
        // program ends.
        ASSERT_FALSE(run.waits.empty());
        EXPECT_EQ(run.waits.back().kind, WaitKind::end);
    }
}

TEST(Refusals, APrinterThatTakesNoDataEndsTheRunWithItsLine) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    set_kovra_setting(folder.path, 4, "9");
    fs::create_directories(folder.path / "KOVRA.PRN");  // the spool file cannot be opened
    // The empty line takes the offered file, and the key p then brings the run to the printer.
    const ScriptedRun run = run_scripted(folder.path, Script{line("")} + keys({"p"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error_output.find("KOVRA.PRN"), std::string::npos) << run.error_output;
    EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1)
        << run.error_output;
    EXPECT_EQ(folder.read("file2"), "\"102400Z.50R\",0\r\n");
    ASSERT_FALSE(run.waits.empty());
    EXPECT_EQ(run.waits.back().kind, WaitKind::end);
}

TEST(Refusals, AnAnswerLineLongerThanAnAnswerHoldsIsRefusedWithOneLine) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    // A script line of 10 MB: refused at once, the message cut to what the screen and a line
    // on standard error can hold.
    const ScriptedRun run = run_scripted(folder.path, Script{line(std::string(10 << 20, 'a'))});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_output,
              "input_text: the answer line is 10485760 characters long; an answer holds 255 at "
              "most\n");
    EXPECT_EQ(folder.read("file2"), "\"102400Z.50R\",0\r\n");
    ASSERT_FALSE(run.waits.empty());
    // The first 42 characters are compared, which is up to the "ch" of "characters"; how the rest
    // is laid out is left open.
    EXPECT_EQ(text_row(run.waits.back().text, 24).substr(0, 42),
              "input_text: the answer line is 10485760 ch");
}

TEST(Refusals, AHeldScreenShowsTheErrorAndBelowItHowToEnd) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    fs::remove(folder.path / "map.vga");
    // The last argument sets the hold callback, which copies the text grid after the error; held
    // would otherwise stay empty.
    const ScriptedRun run = run_scripted(folder.path, Script{line("")}, {}, true);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.held.size(), 1u);
    const TextScreen& text = run.held.front();
    // The line broken at a blank into the rows above the notice.
    EXPECT_EQ(text_row(text, text.rows - 2) + " " + text_row(text, text.rows - 1),
              "cannot load the map picture map.vga: No such file or directory (KOVRA --init DIR "
              "makes a working folder)");
    EXPECT_EQ(text_row(text, text.rows), "Press a key or close the window to end KOVRA.");

    // The model's own stops keep their texts, and the notice goes on the last row too.
    ScratchFolder stopped;
    make_test_working_folder(stopped.path);
    set_kovra_setting(stopped.path, 6, "0");  // no residual is ever small enough
    // This stop comes from the solver while the model is running, not from a refused file, so the
    // notice is checked on a second way of ending. It needs a folder of its own because the first
    // one has lost its map picture.
    const ScriptedRun failed =
        run_scripted(stopped.path, Script{line("")} + batch_keys(2), {}, true);
    EXPECT_NE(failed.status, 0);
    ASSERT_EQ(failed.held.size(), 1u);
    EXPECT_EQ(text_row(failed.held.front(), failed.held.front().rows),
              "Press a key or close the window to end KOVRA.");
}
