// Keys and answer lines through the front end's hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forecast/services/virtual_pc.h"
#include "tests/support/expect_error.h"

namespace {

struct Recorder {
    std::vector<std::string> calls;
};

const char* kind_name(WaitKind kind) {
    return kind == WaitKind::key ? "key" : kind == WaitKind::answer_line ? "line" : "end";
}

// A front end that records its calls and hands out scripted keys, one batch a fetch.
VirtualPc with_front_end(Recorder& log, std::vector<std::vector<std::string>> batches) {
    VirtualPc pc;
    init_virtual_pc(pc);
    auto remaining = std::make_shared<std::vector<std::vector<std::string>>>(std::move(batches));
    pc.front.wait_begins = [&log](VirtualPc&, WaitKind kind) {
        log.calls.push_back(std::string("wait ") + kind_name(kind));
    };
    pc.front.fetch_keys = [&log, remaining](VirtualPc& p, WaitKind kind) {
        log.calls.push_back(std::string("fetch ") + kind_name(kind));
        if (remaining->empty())
            return;
        for (auto& key : remaining->front()) p.keys.pending.push_back(key);
        remaining->erase(remaining->begin());
    };
    return pc;
}

std::string row_text(const VirtualPc& pc, int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += pc.text.cells[static_cast<size_t>(row - 1) * 80 + c].ch;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

TEST(ServicesKeyboard, PollKeyNeverWaitsAndAnnouncesEachWaitOnce) {
    Recorder log;
    const std::string up("\0H", 2);
    VirtualPc pc = with_front_end(log, {{}, {}, {"p"}, {}, {up}});
    EXPECT_EQ(poll_key(pc), "");
    EXPECT_TRUE(pc.keys.waiting);
    EXPECT_EQ(poll_key(pc), "");
    EXPECT_EQ(poll_key(pc), "p");
    EXPECT_FALSE(pc.keys.waiting);
    EXPECT_EQ(poll_key(pc), "");
    EXPECT_EQ(poll_key(pc), up);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"wait key", "fetch key", "fetch key", "fetch key",
                                        "wait key", "fetch key", "fetch key"}));
    // A key already pending is handed out without a wait.
    pc.keys.pending.push_back("x");
    log.calls.clear();
    EXPECT_EQ(poll_key(pc), "x");
    EXPECT_TRUE(log.calls.empty());
    // Without any front end there is simply no key.
    VirtualPc bare;
    init_virtual_pc(bare);
    EXPECT_EQ(poll_key(bare), "");
}

TEST(ServicesKeyboard, AnswerLineEchoesKeysAndBackspaceErases) {
    Recorder log;
    VirtualPc pc = with_front_end(
        log,
        {{"0", "3", "x"}, {"\b", "1", std::string("\0K", 2), "5"}, {".", "5", "0", "R", "\r"}});
    move_cursor(pc, 10, 1);
    put_text(pc, " INPUT FILE OF INITIALIZED DATA ", false);
    EXPECT_EQ(input_text(pc), "0315.50R");
    EXPECT_EQ(row_text(pc, 10), " INPUT FILE OF INITIALIZED DATA ? 0315.50R");
    EXPECT_EQ(pc.text.cursor_row, 11);
    EXPECT_EQ(pc.text.cursor_column, 1);
    EXPECT_EQ(log.calls.front(), "wait line");
    EXPECT_EQ(log.calls.back(), "fetch line");
}

TEST(ServicesKeyboard, BackspaceGoesBackOverAWrappedRow) {
    Recorder log;
    VirtualPc pc = with_front_end(log, {{"a", "b", "c", "\b", "\b", "\r"}});
    move_cursor(pc, 5, 78);
    EXPECT_EQ(input_text(pc), "a");
    EXPECT_EQ(row_text(pc, 5), std::string(77, ' ') + "? a");
    EXPECT_EQ(row_text(pc, 6), "");
}

TEST(ServicesKeyboard, ScriptedAnswerLinesAreEchoedAndUsed) {
    Recorder log;
    VirtualPc pc = with_front_end(log, {});
    pc.front.next_answer_line = [](VirtualPc&, std::string& line) {
        line = "  42.5 metres";
        return true;
    };
    move_cursor(pc, 14, 1);
    EXPECT_EQ(input_number(pc), 42.5f);
    EXPECT_EQ(row_text(pc, 14), "?   42.5 metres");
    EXPECT_EQ(pc.text.cursor_row, 15);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"wait line"}));
}

TEST(ServicesKeyboard, AnswersAreReadAsNumbersAsFarAsTheyGo) {
    struct Case {
        const char* answer;
        float value;
    } cases[] = {{"", 0},      {"abc", 0},    {"12", 12}, {" -3.5", -3.5f}, {"7x", 7},
                 {".5", 0.5f}, {"1e3", 1000}, {"2E", 2},  {"-", 0},         {"1e99", 0}};
    for (const Case& c : cases) {
        VirtualPc pc;
        init_virtual_pc(pc);
        std::string answer = c.answer;
        pc.front.next_answer_line = [answer](VirtualPc&, std::string& line) {
            line = answer;
            return true;
        };
        EXPECT_EQ(input_number(pc), c.value) << c.answer;
    }
}

TEST(ServicesKeyboard, AnswerLineWithoutAnyKeyboardIsAnError) {
    VirtualPc pc;
    init_virtual_pc(pc);
    expect_error<ServiceError>([&] { input_text(pc); },
                               "input_text: no keyboard to read the answer line from");
}
