// The headless front end driven through the services' own waits: snapshots at every wait and
// at the end, a script that runs out, batch answers, and script items at the wrong wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forecast/front_ends/front_end_headless.h"
#include "forecast/front_ends/snapshot.h"
#include "tests/support/expect_error.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct HeadlessPc {
    VirtualPc pc;
    explicit HeadlessPc(const std::string& script, bool batch = false, std::string folder = "") {
        init_virtual_pc(pc);
        HeadlessSettings settings;
        std::string error;
        EXPECT_TRUE(parse_key_script(script, settings.script.items, &error)) << error;
        settings.batch = batch;
        settings.snapshot_folder = std::move(folder);
        EXPECT_TRUE(install_headless_front_end(pc, std::move(settings), &error)) << error;
    }
};

std::string wait_for_key(VirtualPc& pc) {
    for (int polls = 0; polls < 1000; ++polls) {
        std::string key = poll_key(pc);
        if (!key.empty())
            return key;
    }
    ADD_FAILURE() << "no key after 1000 polls";
    return "";
}

}  // namespace

TEST(FrontEndHeadless, SnapshotsAreNumberedAtEveryWaitAndAtTheEnd) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("numbered");
    HeadlessPc machine("{Line:0315.50R}p{Esc}", false, folder);
    VirtualPc& pc = machine.pc;
    put_text(pc, "Hello", true);
    EXPECT_EQ(input_text(pc), "0315.50R");
    set_video_mode(pc, 12);
    draw_box(pc, 10, 10, 100, 60, 14);
    EXPECT_EQ(wait_for_key(pc), "p");
    draw_line(pc, 5, 5, 5, 5, 3, SOLID_LINE);
    EXPECT_EQ(wait_for_key(pc), "\x1b");
    EXPECT_THROW(end_program(pc), ProgramEnd);

    EXPECT_EQ(
        folder_names(folder),
        (std::vector<std::string>{"001-answer.png", "001-answer.txt", "002-key.png", "002-key.txt",
                                  "003-key.png", "003-key.txt", "004-end.png", "004-end.txt"}));
    // The answer line's snapshot shows the prompt before the answer is typed.
    const std::string first = read_text(folder + "/001-answer.txt");
    EXPECT_EQ(first.substr(0, 8), "Hello\n?\n");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 25);

    Framebuffer text_picture, second, third;
    ASSERT_TRUE(read_indexed_png(folder + "/001-answer.png", text_picture, nullptr));
    EXPECT_EQ(text_picture.width, 640);
    EXPECT_EQ(text_picture.height, 400);
    auto ink = [&](int top, int bottom) {
        return std::count(text_picture.pixels.begin() + top * 640,
                          text_picture.pixels.begin() + bottom * 640, 7);
    };
    EXPECT_GT(ink(0, 16), 40) << "Hello on the first row";
    EXPECT_GT(ink(16, 32), 3) << "the prompt on the second";
    EXPECT_EQ(ink(32, 400), 0);

    ASSERT_TRUE(read_indexed_png(folder + "/002-key.png", second, nullptr));
    ASSERT_TRUE(read_indexed_png(folder + "/003-key.png", third, nullptr));
    EXPECT_EQ(second.height, 480);
    EXPECT_EQ(second.at(10, 10), 14);
    EXPECT_EQ(second.at(5, 5), 0);
    EXPECT_EQ(third.at(5, 5), 3);
    EXPECT_EQ(third.pixels, pc.screen.pixels);
}

TEST(FrontEndHeadless, ScriptThatRunsOutEndsTheRunCleanly) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("ran-out");
    HeadlessPc machine("c", false, folder);
    VirtualPc& pc = machine.pc;
    const std::string settings = folder + "/KOVRA.d";
    std::ofstream(settings, std::ios::binary) << "Map,4\r\n";
    const int file = open_text_input(pc.files, settings);
    EXPECT_EQ(read_item_text(pc.files, file), "Map");
    EXPECT_EQ(wait_for_key(pc), "c");
    try {
        wait_for_key(pc);
        ADD_FAILURE() << "the run goes on after the script";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.message, "key script ran out at wait 2");
    }
    EXPECT_TRUE(pc.files.open.empty()) << "every file is closed";
    EXPECT_TRUE(std::filesystem::exists(folder + "/003-end.png"));
    // The program's entry may tell the end again on its way out: no second end snapshot.
    pc.front.wait_begins(pc, WaitKind::end);
    EXPECT_FALSE(std::filesystem::exists(folder + "/004-end.png"));

    HeadlessPc at_line("");
    try {
        input_number(at_line.pc);
        ADD_FAILURE() << "an answer line with no script left goes on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.message, "key script ran out at wait 1");
    }
}

TEST(FrontEndHeadless, BatchAnswersAsTheContinueKeyAfterTheScript) {
    HeadlessPc batch("x{Line:7}ab", true);
    VirtualPc& pc = batch.pc;
    EXPECT_EQ(wait_for_key(pc), "x");
    EXPECT_EQ(input_number(pc), 7.0f);
    EXPECT_EQ(input_text(pc), "ab") << "keys typed, then Enter from batch";
    EXPECT_EQ(wait_for_key(pc), "c");
    EXPECT_EQ(input_text(pc), "");
    EXPECT_EQ(input_number(pc), 0.0f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wait_for_key(pc), "c");
}

TEST(FrontEndHeadless, AnswerLinesFromKeysAndLines) {
    const ScratchFolder scratch;
    HeadlessPc typed("0315{Backspace}6{Enter}{Line:abc}12{Line:3}");
    VirtualPc& pc = typed.pc;
    EXPECT_EQ(input_text(pc), "0316");
    EXPECT_EQ(input_text(pc), "abc");
    EXPECT_EQ(input_text(pc), "123") << "a line item finishes a line begun with keys";

    // A line typed key by key is one wait, with one snapshot. (The pictures are all on the
    // disk once the front end is gone.)
    const std::string folder = scratch.file("typed");
    {
        HeadlessPc counted("ab{Enter}c", false, folder);
        EXPECT_EQ(input_text(counted.pc), "ab");
        EXPECT_EQ(wait_for_key(counted.pc), "c");
    }
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"001-answer.png", "001-answer.txt",
                                                              "002-key.png", "002-key.txt"}));

    HeadlessPc wrong("{Line:0315.50R}");
    expect_error<ServiceError>(
        [&] { wait_for_key(wrong.pc); },
        "key script: {Line:0315.50R} answers a line, but wait 1 is for a key");
}

TEST(FrontEndHeadless, SnapshotFolderThatCannotBeMadeIsRefused) {
    const ScratchFolder scratch;
    const std::string folder = scratch.file("in-the-way");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/file") << "x";
    VirtualPc pc;
    init_virtual_pc(pc);
    HeadlessSettings settings;
    settings.snapshot_folder = folder + "/file";
    std::string error;
    EXPECT_FALSE(install_headless_front_end(pc, std::move(settings), &error));
    EXPECT_EQ(error.rfind("--snapshots: " + folder + "/file: cannot make the folder (", 0), 0u)
        << error;
}
