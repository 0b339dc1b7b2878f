// The file services: names without regard to case, the item reader with its exact error lines,
// record files and their byte order, and the catalogue listing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "forecast/services/virtual_pc.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

FileTable table_in(const ScratchFolder& folder) {
    FileTable fs;
    fs.directory = folder.path.string();
    return fs;
}

}  // namespace

TEST(ServicesFiles, NamesAreFoundWithoutRegardToCase) {
    ScratchFolder folder("names");
    folder.write("file2", "\"0315.50R\",1\r\n");
    FileTable fs = table_in(folder);
    EXPECT_EQ(resolve_file_name(fs, "FILE2"), folder.file("file2"));
    EXPECT_EQ(resolve_file_name(fs, "new.txt"), folder.file("new.txt"));
    int in = open_text_input(fs, "File2");
    EXPECT_EQ(read_item_text(fs, in), "0315.50R");
    close_file(fs, in);
    // Of two names differing in case, the exact spelling wins.
    folder.write("FILE2", "x");
    EXPECT_EQ(resolve_file_name(fs, "FILE2"), folder.file("FILE2"));
    EXPECT_EQ(resolve_file_name(fs, "file2"), folder.file("file2"));
}

TEST(ServicesFiles, ItemsAreSplitByCommasAndLineEndsWithQuotesKeptTogether) {
    ScratchFolder folder("items");
    folder.write("KOVRA.d",
                 " Map Layout , 4\r\n\"a, quoted \" ,  -2.5E1\n  plain text  ,.5\r"
                 "12 13\t14\r\n\r\n,7\x1a"
                 "99\r\n");
    FileTable fs = table_in(folder);
    int f = open_text_input(fs, "kovra.D");
    EXPECT_EQ(read_item_text(fs, f), "Map Layout");
    EXPECT_EQ(read_item_number(fs, f), 4);
    EXPECT_EQ(read_item_text(fs, f), "a, quoted ");
    EXPECT_EQ(read_item_number(fs, f), -25);
    EXPECT_EQ(read_item_text(fs, f), "plain text");
    EXPECT_EQ(read_item_number(fs, f), 0.5f);
    EXPECT_EQ(read_item_number(fs, f), 12);  // blanks also end a number
    EXPECT_EQ(read_item_number(fs, f), 13);
    EXPECT_EQ(read_item_number(fs, f), 14);
    EXPECT_EQ(read_item_text(fs, f), "");  // the comma at the start of a line closes an empty item
    EXPECT_EQ(read_item_number(fs, f), 7);
    // Byte 26 ends the file.
    expect_error<ServiceError>([&] { read_item_number(fs, f); },
                               "read_item: kovra.D: item 12 is missing (the file holds 11 items)");
}

TEST(ServicesFiles, ShortFilesAndBadNumbersNameTheFileAndTheItem) {
    ScratchFolder folder("short");
    folder.write("KOVRA.d", "Map,4\r\nHeights,x1\r\n");
    FileTable fs = table_in(folder);
    int f = open_text_input(fs, "KOVRA.d");
    read_item_text(fs, f);
    read_item_number(fs, f);
    read_item_text(fs, f);
    expect_error<ServiceError>([&] { read_item_number(fs, f); },
                               "read_item: KOVRA.d: item 4 (\"x1\") is not a number");
    expect_error<ServiceError>([&] { read_item_text(fs, f); },
                               "read_item: KOVRA.d: item 5 is missing (the file holds 4 items)");
    struct Case {
        const char* item;
        bool number;
    } cases[] = {{"12", true},     {"-0.5", true}, {"+3", true},    {"5.", true},
                 {"1D3", true},    {"1e", false},  {"--1", false},  {".", false},
                 {"1.2.3", false}, {"inf", false}, {"0x10", false}, {"1e39", false}};
    for (const Case& c : cases) {
        folder.write("one", c.item);
        int g = open_text_input(fs, "one");
        bool parsed = true;
        try {
            read_item_number(fs, g);
        } catch (const ServiceError&) {
            parsed = false;
        }
        EXPECT_EQ(parsed, c.number) << c.item;
        close_file(fs, g);
    }
    expect_error<ServiceError>([&] { open_text_input(fs, "missing.d"); },
                               "open_text_input: missing.d: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "missing.d"));
}

TEST(ServicesFiles, ClosingEveryFileEmptiesTheTableAndAClosedNumberIsRefused) {
    ScratchFolder folder("closing");
    folder.write("file2", "\"0315.50R\",0\r\n");
    folder.write("KOVRA.d", "Map,4\r\n");
    FileTable fs = table_in(folder);
    const int handover = open_text_input(fs, "FILE2");
    const int settings = open_text_input(fs, "KOVRA.d");
    EXPECT_EQ(read_item_text(fs, handover), "0315.50R");
    close_file(fs, handover);
    expect_error<ServiceError>([&] { close_file(fs, handover); }, "close_file: file 1 is not open");
    EXPECT_EQ(read_item_text(fs, settings), "Map");
    close_all_files(fs);
    EXPECT_TRUE(fs.open.empty());
    expect_error<ServiceError>([&] { read_item_number(fs, settings); },
                               "read_item: file 2 is not open");
}

TEST(ServicesFiles, RecordsAreNumberedFromOneAndReadWhole) {
    ScratchFolder folder("records");
    // Three whole records of 8 bytes and a piece of a fourth.
    std::string bytes;
    auto field = [&](uint32_t bits) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xFF);
    };
    field(0x40490FDB);  // 3.1415927
    field(0xC0200000);  // -2.5
    field(0x45B7C000);  // 5880
    field(0x00000000);
    field(0x3F800000);  // 1
    field(0x7F7FFFFF);  // the largest single
    bytes += "abc";
    folder.write("0315.50r", bytes);
    FileTable fs = table_in(folder);
    int f = open_record_file(fs, "0315.50R", 8);
    EXPECT_EQ(record_count(fs, f), 3);
    // Record n as the bytes it holds, and as the file holds them.
    auto record = [&](long n) {
        const auto held = read_record(fs, f, n);
        return std::string(held.begin(), held.end());
    };
    auto in_file = [&](long n) { return bytes.substr(size_t(n - 1) * 8, 8); };
    EXPECT_EQ(read_record(fs, f, 2).size(), 8u);
    // Out of order, in order (2 after 1, the stream already there), backwards and forwards.
    for (long n : {2, 1, 2, 3, 1, 3}) EXPECT_EQ(record(n), in_file(n)) << n;
    expect_error<ServiceError>(
        [&] { read_record(fs, f, 4); },
        "read_record: 0315.50R: record 4 is beyond the end of the file (3 records)");
    expect_error<ServiceError>(
        [&] { read_record(fs, f, 0); },
        "read_record: 0315.50R: record 0 does not exist (records are numbered from 1)");
    expect_error<ServiceError>([&] { open_record_file(fs, "0999.50R", 100); },
                               "open_record_file: 0999.50R: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "0999.50R"));
}

TEST(ServicesFiles, CatalogueListsMatchingNamesInColumns) {
    ScratchFolder folder("listing");
    for (const char* name :
         {"0315.50R", "0316.50r", "1201.50R", "1202.50R", "0103.50R", "notes.txt", ".hidden.50R"}) {
        folder.write(name, "x");
    }
    std::filesystem::create_directory(folder.path / "dir.50R");
    VirtualPc pc;
    init_virtual_pc(pc);
    pc.files.directory = folder.path.string();
    EXPECT_EQ(
        matching_files(pc.files, "*.50R"),
        (std::vector<std::string>{"0103.50R", "0315.50R", "0316.50r", "1201.50R", "1202.50R"}));
    move_cursor(pc, 13, 1);
    list_files(pc, "*.50R");
    auto row = [&](int r) {
        std::string text;
        for (int c = 0; c < 80; ++c) text += pc.text.cells[static_cast<size_t>(r - 1) * 80 + c].ch;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    EXPECT_EQ(row(13), folder.path.string());
    EXPECT_EQ(row(14), "0103.50R          0315.50R          0316.50r          1201.50R");
    EXPECT_EQ(row(15), "1202.50R");
    EXPECT_TRUE(std::regex_match(row(16), std::regex(" *[0-9]+ Bytes free")));
    EXPECT_GE(row(16).size(), std::strlen("  63324160 Bytes free"));
    EXPECT_EQ(pc.text.cursor_row, 17);

    move_cursor(pc, 1, 1);
    list_files(pc, "*.xyz");
    EXPECT_EQ(row(2), "File not found");
}
