// The shared text line reader and writer: line ends (CR, LF, CR LF), byte 26, the 255-character
// cut, lines across the reader's buffer, and read and write failures.
#include "report_text/text_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// All lines read from bytes, through a real file.
std::vector<std::string> read_all_lines(const std::string& bytes, bool* failed = nullptr) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    TextLineReader reader = make_text_line_reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (read_text_line(reader, line)) {
        lines.push_back(line);
    }
    if (failed != nullptr) {
        *failed = reader.failed;
    }
    std::fclose(file);
    return lines;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const ReadCase& param, std::ostream* os) {
    *os << param.name;
}

class ReportTextRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ReportTextRead, GivesTheLines) {
    bool failed = true;
    EXPECT_EQ(read_all_lines(GetParam().bytes, &failed), GetParam().lines);
    EXPECT_FALSE(failed);
}

const std::string LONG_A(300, 'a');

INSTANTIATE_TEST_SUITE_P(
    Rules, ReportTextRead,
    testing::Values(
        ReadCase{"empty_file", "", {}},
        ReadCase{"cr_lf_lines", "TTAA\r\nTTBB\r\n", {"TTAA", "TTBB"}},
        ReadCase{"cr_alone_ends_a_line", "TTAA\rTTBB\r", {"TTAA", "TTBB"}},
        ReadCase{"last_line_without_cr", "TTAA\r\nPPBB", {"TTAA", "PPBB"}},
        ReadCase{"empty_lines", "\r\n\r\r\n", {"", "", ""}},
        ReadCase{"lone_lf_ends_a_line", "ab\ncd\r\n", {"ab", "cd"}},
        ReadCase{"lf_after_cr_lf_is_an_empty_line", "ab\r\n\ncd\r\n", {"ab", "", "cd"}},
        ReadCase{"lf_only_file", "ab\ncd\n", {"ab", "cd"}},
        ReadCase{"lf_then_cr_are_two_line_ends", "ab\n\rcd", {"ab", "", "cd"}},
        ReadCase{"mixed_line_ends", "a\rb\nc\r\nd\n\ne", {"a", "b", "c", "d", "", "e"}},
        ReadCase{
            "long_lf_line_cut_rest_skipped", LONG_A + "\nnext\n", {LONG_A.substr(0, 255), "next"}},
        ReadCase{"byte_26_ends_the_file",
                 "ab\r\ncd\x1a"
                 "ef\r\n",
                 {"ab", "cd"}},
        ReadCase{"byte_26_at_line_start_is_no_line",
                 "ab\r\n\x1a"
                 "cd\r\n",
                 {"ab"}},
        ReadCase{"byte_26_first",
                 "\x1a"
                 "ab\r\n",
                 {}},
        ReadCase{"byte_26_in_skipped_rest",
                 LONG_A + "\x1a"
                          "b\r\n",
                 {LONG_A.substr(0, 255)}},
        ReadCase{"line_of_255_kept", std::string(255, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
        ReadCase{
            "longer_line_cut_rest_skipped", LONG_A + "\r\nnext", {LONG_A.substr(0, 255), "next"}},
        ReadCase{"nul_and_control_bytes_kept",
                 std::string("\x01\0\x03", 3) + "\r\n",
                 {std::string("\x01\0\x03", 3)}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReportTextReader, LinesAcrossTheBufferEdge) {
    // Lines of every length around the reader's 64 KiB buffer, and a CR LF split by its edge.
    const size_t buffer = 1 << 16;
    for (size_t first : {buffer - 2, buffer - 1, buffer, buffer + 1}) {
        for (const char* end : {"\r\n", "\n", "\r"}) {
            std::string bytes(first, 'x');
            bytes += end + std::string("next") + end;
            std::vector<std::string> lines = read_all_lines(bytes);
            ASSERT_EQ(lines.size(), 2u) << first;
            EXPECT_EQ(lines[0], std::string(255, 'x'));
            EXPECT_EQ(lines[1], "next");
        }
    }
    // Short lines where one of the two line-end bytes never occurs in the buffer.
    for (const char* end : {"\n", "\r"}) {
        std::string bytes;
        for (int i = 0; i < 20000; ++i) {
            bytes += "ab" + std::string(end);
        }
        EXPECT_EQ(read_all_lines(bytes), std::vector<std::string>(20000, "ab")) << end[0] + 0;
    }
    std::string many;
    std::vector<std::string> expected;
    for (int i = 0; many.size() < 3 * buffer; ++i) {
        expected.push_back(
            std::string(static_cast<size_t>(i % 257), static_cast<char>('a' + i % 26)));
        many += expected.back() + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\r\n" : "\n");
    }
    std::vector<std::string> lines = read_all_lines(many);
    for (std::string& line : expected) {
        line.resize(std::min<size_t>(line.size(), 255));
    }
    EXPECT_EQ(lines, expected);
}

TEST(ReportTextReader, ReadFailureIsReported) {
    // Reading a folder fails at the first read.
    std::FILE* folder = std::fopen(".", "rb");
    ASSERT_NE(folder, nullptr);
    TextLineReader reader = make_text_line_reader(folder);
    std::string line;
    EXPECT_FALSE(read_text_line(reader, line));
    EXPECT_TRUE(reader.failed);
    EXPECT_EQ(reader.error_number, EISDIR);
    EXPECT_FALSE(read_text_line(reader, line));
    std::fclose(folder);
}

TEST(ReportTextWriter, EndsLinesWithCrLf) {
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(write_text_line(file, "TTAA 56121"));
    EXPECT_TRUE(write_text_line(file, ""));
    EXPECT_TRUE(write_text_line(file, std::string_view("a\nb", 3)));
    std::rewind(file);
    char bytes[64] = {};
    size_t count = std::fread(bytes, 1, sizeof bytes, file);
    EXPECT_EQ(std::string(bytes, count), "TTAA 56121\r\n\r\na\nb\r\n");
    std::fclose(file);
}

TEST(ReportTextWriter, FullDiskIsReported) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_FALSE(write_text_line(full, "TTAA"));
    EXPECT_FALSE(write_text_line(full, ""));
    std::fclose(full);
}

}  // namespace
