// Key scripts: what each piece of script text becomes, and the message for a bad script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "forecast/front_ends/key_script.h"
#include "forecast/services/service_error.h"
#include "tests/support/expect_error.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

using Kind = KeyScriptItem::Kind;

KeyScriptItem key(std::string text) {
    return {Kind::key, std::move(text)};
}
KeyScriptItem line(std::string text) {
    return {Kind::line, std::move(text)};
}

}  // namespace

TEST(FrontEndKeyScript, TextBecomesKeysAndLines) {
    struct Case {
        std::string script;
        std::deque<KeyScriptItem> items;
    };
    const std::string up("\0H", 2), f10("\0D", 2), del("\0S", 2);
    const std::vector<Case> cases = {
        {"", {}},
        {"pc E", {key("p"), key("c"), key(" "), key("E")}},
        {"{Enter}{esc}{BACKSPACE}{Tab}{Space}",
         {key("\r"), key("\x1b"), key("\b"), key("\t"), key(" ")}},
        {"{Up}{Down}{Left}{Right}",
         {key(up), key(std::string("\0P", 2)), key(std::string("\0K", 2)),
          key(std::string("\0M", 2))}},
        {"{F10}{Del}{Escape}", {key(f10), key(del), key("\x1b")}},
        {"{{}{}}{#}{ }{a}", {key("{"), key("}"), key("#"), key(" "), key("a")}},
        {"}", {key("}")}},
        {"{Line:0315.50R}c", {line("0315.50R"), key("c")}},
        {"{line:}{LINE:a b,c}", {line(""), line("a b,c")}},
        {"{Line:x}}y}", {line("x}y")}},
        {"a\nb\r\nc\r", {key("a"), key("b"), key("c")}},
        {"# comment line {Bad}\nc\n  # not a comment",
         {key("c"), key(" "), key(" "), key("#"), key(" "), key("n"), key("o"), key("t"), key(" "),
          key("a"), key(" "), key("c"), key("o"), key("m"), key("m"), key("e"), key("n"),
          key("t")}},
    };
    for (const Case& c : cases) {
        std::deque<KeyScriptItem> items;
        std::string error;
        EXPECT_TRUE(parse_key_script(c.script, items, &error)) << c.script << ": " << error;
        EXPECT_EQ(items, c.items) << c.script;
    }
}

TEST(FrontEndKeyScript, BadScriptsNameTheCauseAndPlace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ab{Foo}", "unknown key name {Foo} at character 3"},
        {"{Enter", "unclosed { at character 1"},
        {"c{Line:0315", "unclosed {Line: at character 2"},
        {"{}x", "empty {} at character 1"},
        {"a\n{Ent\ner}", "unclosed { at line 2, character 1"},
        {"a\x07", "character code 0x07 is not a key at character 2"},
        {"caf\xc3\xa9", "character code 0xC3 is not a key at character 4"},
        {"{Line:a\x01}", "character code 0x01 is not a key of an answer line at character 8"},
    };
    for (const auto& [script, message] : cases) {
        std::deque<KeyScriptItem> items{key("kept")};
        std::string error;
        EXPECT_FALSE(parse_key_script(script, items, &error)) << script;
        EXPECT_EQ(error, message);
        EXPECT_EQ(items.size(), 1u) << "a bad script adds nothing";
    }
}

TEST(FrontEndKeyScript, ScriptsComeFromTheArgumentAFileOrAStream) {
    const ScratchFolder scratch;
    KeyScript script;
    std::string error;
    ASSERT_TRUE(load_key_script("c{Enter}", script, &error)) << error;
    EXPECT_EQ(script.items, (std::deque<KeyScriptItem>{key("c"), key("\r")}));

    const std::string path = scratch.file("keys.txt");
    std::ofstream(path) << "\xEF\xBB\xBF# the map keys\npc\n{Line:x}\n";
    KeyScript from_file;
    ASSERT_TRUE(load_key_script("@" + path, from_file, &error)) << error;
    EXPECT_EQ(from_file.items, (std::deque<KeyScriptItem>{key("p"), key("c"), line("x")}));

    std::ofstream(path) << "pc\n{Nope}\n";
    EXPECT_FALSE(load_key_script("@" + path, from_file, &error));
    EXPECT_EQ(error, "--keys: " + path + ": unknown key name {Nope} at line 2, character 1");
    EXPECT_FALSE(load_key_script("@" + scratch.file("missing.txt"), from_file, &error));
    EXPECT_EQ(error, "--keys: " + scratch.file("missing.txt") +
                         ": cannot open the key script (No such file or directory)");
    EXPECT_FALSE(load_key_script("{Nope}", from_file, &error));
    EXPECT_EQ(error, "--keys: unknown key name {Nope} at character 1");

    // A stream is read a line at a time, as the items are needed.
    std::FILE* stream = std::tmpfile();
    std::fputs(
        "\xEF\xBB\xBF"
        "ab\n\n{Line:c}\r\n{Bad}\n",
        stream);
    std::rewind(stream);
    KeyScript streamed;
    streamed.more = stream;
    streamed.more_name = "standard input";
    KeyScriptItem item;
    ASSERT_TRUE(next_script_item(streamed, item));
    EXPECT_EQ(item, key("a"));
    EXPECT_EQ(streamed.more_lines_read, 1);
    ASSERT_TRUE(next_script_item(streamed, item));
    ASSERT_NE(peek_script_item(streamed), nullptr);
    EXPECT_EQ(*peek_script_item(streamed), line("c"));
    ASSERT_TRUE(next_script_item(streamed, item));
    expect_error<ServiceError>(
        [&] { next_script_item(streamed, item); },
        "key script: standard input line 4: unknown key name {Bad} at character 1");
    EXPECT_FALSE(next_script_item(streamed, item));
    std::fclose(stream);
}

TEST(FrontEndKeyScript, AScriptFileMayBeAFifoWithAWriter) {
    for (const FifoWriting when :
         {FifoWriting::before_the_reader_opens, FifoWriting::after_the_reader_waits,
          FifoWriting::opens_after_the_reader}) {
        const ScratchFolder scratch;
        const FifoWriter writer(scratch.file("keys"), "pc\n{Line:x}\n", when);
        KeyScript script;
        std::string error;
        ASSERT_TRUE(load_key_script("@" + scratch.file("keys"), script, &error)) << error;
        EXPECT_EQ(script.items, (std::deque<KeyScriptItem>{key("p"), key("c"), line("x")}));
    }
}

TEST(FrontEndKeyScript, AScriptOverItsBoundIsRefusedInOneLine) {
    const ScratchFolder scratch;
    const std::string longest(MAX_KEY_SCRIPT_BYTES, 'c');
    std::deque<KeyScriptItem> items;
    std::string error;
    EXPECT_TRUE(parse_key_script(longest, items, &error)) << error;
    EXPECT_EQ(items.size(), MAX_KEY_SCRIPT_BYTES);
    const std::string bound = "longer than 65536 bytes, the most a key script may hold";

    KeyScript script;
    EXPECT_FALSE(load_key_script(longest + "c", script, &error));
    EXPECT_EQ(error, "--keys: " + bound);

    // A large file is refused without being read whole.
    const std::string path = scratch.file("large-keys.txt");
    {
        std::ofstream out(path, std::ios::binary);
        for (int block = 0; block < 64; ++block) out << std::string(1 << 20, 'c');
    }
    EXPECT_FALSE(load_key_script("@" + path, script, &error));
    EXPECT_EQ(error, "--keys: " + path + ": " + bound);
    EXPECT_TRUE(script.items.empty());
    std::filesystem::remove(path);
    EXPECT_FALSE(load_key_script("@" + scratch.file(""), script, &error));
    EXPECT_NE(error.find(" is a folder, not a key script"), std::string::npos) << error;

    // A stream is read a line at a time; a line over the bound is refused as it comes.
    std::FILE* stream = std::tmpfile();
    std::fputs("pc\n", stream);
    std::fputs((longest + "cc\nc\n").c_str(), stream);
    std::rewind(stream);
    KeyScript streamed;
    streamed.more = stream;
    streamed.more_name = "standard input";
    KeyScriptItem item;
    ASSERT_TRUE(next_script_item(streamed, item));
    ASSERT_TRUE(next_script_item(streamed, item));
    expect_error<ServiceError>([&] { next_script_item(streamed, item); },
                               "key script: standard input line 2: " + bound);
    std::fclose(stream);
}
