// Station lookups against small tables: the last matching line wins, an absent station gives
// empty texts, and a table that cannot be read is a file error naming it.
#include "converter/field_integer.h"
#include "converter/file_error.h"
#include "converter/station_table.h"
#include "report_text/text_line.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/expect_error.h"

#include <unistd.h>

using namespace converter_test;

TEST(ConverterStationLookup, LastMatchingLineWins) {
    ScratchFolder folder;
    const std::string path = folder.file("world.stn");
    write_bytes(path, crlf({
                          "KEY  72201 2433N 08147W    43 KEY WEST",
                          "BRO  72250 2555N 09725W    23 BROWNSVILLE",
                          "KEY  72201 4503N 08130W  1000 MOVED",
                          "",
                          "     7220",
                      }));
    StationTable table = make_station_table(path);
    const StationPosition moved = lookup_station(table, "72201");
    EXPECT_EQ(moved.latitude_text, "45.05");
    EXPECT_EQ(moved.longitude_text, "081.50");
    EXPECT_EQ(moved.elevation_text, "304");
    EXPECT_EQ(lookup_station(table, "72250").latitude_text, "25.91");
    // The table is read afresh: a changed file is seen by the next lookup.
    write_bytes(path, crlf({"KEY  72201 2433N 08147W    43 KEY WEST"}));
    EXPECT_EQ(lookup_station(table, "72201").latitude_text, "24.55");

    const StationPosition absent = lookup_station(table, "99999");
    EXPECT_EQ(absent.latitude_text, "");
    EXPECT_EQ(absent.longitude_text, "");
    EXPECT_EQ(absent.elevation_text, "");
    // Columns 6-10 are compared exactly: "7220" matches no five-character number.
    EXPECT_EQ(lookup_station(table, "7220").elevation_text, "");
}

TEST(ConverterStationLookup, TableLinesEndWithCrLfOrCr) {
    ScratchFolder folder;
    const std::string path = folder.file("world.stn");
    for (const char* end : {"\n", "\r", "\r\n"}) {
        write_bytes(path, std::string("KEY  72201 2433N 08147W    43 KEY WEST") + end +
                              "BRO  72250 2555N 09725W    23" + end + end + "BRO  72251 2555N");
        StationTable table = make_station_table(path);
        EXPECT_EQ(lookup_station(table, "72201").elevation_text, "13");
        EXPECT_EQ(lookup_station(table, "72250").elevation_text, "7");
        EXPECT_EQ(lookup_station(table, "72251").latitude_text, "25.91");
    }
}

TEST(ConverterStationLookup, TableThatIsNoRegularFileOrTooLargeIsRefused) {
    ScratchFolder folder;
    const std::string large = folder.file("large.stn");
    write_bytes(large, "KEY  72201 2433N 08147W    43 KEY WEST\r\n");
    ASSERT_EQ(truncate(large.c_str(), (16 << 20) + 1), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "cannot read the station table \"/dev/zero\": it is not a regular file"},
        {large, "cannot read the station table \"" + large +
                    "\": it is larger than 16 MiB; a table of every station is about 100 KB"},
        {folder.path.string(),
         "cannot read the station table \"" + folder.path.string() + "\": Is a directory"},
    };
    for (const auto& c : cases) {
        StationTable table = make_station_table(c.path);
        expect_error<FileError>([&] { lookup_station(table, "72201"); }, c.message);
        expect_error<FileError>([&] { check_station_table(c.path); }, c.message);
    }
}

TEST(ConverterStationLookup, UnreadableTableIsAFileError) {
    ScratchFolder folder;
    StationTable missing = make_station_table(folder.file("absent.stn"));
    expect_error<FileError>([&] { lookup_station(missing, "72201"); },
                            "cannot open the station table \"" + folder.file("absent.stn") +
                                "\": No such file or directory");
    StationTable folder_table = make_station_table(folder.path.string());
    EXPECT_THROW(lookup_station(folder_table, "72201"), FileError);
}

TEST(ConverterStationLookup, BundledTableHoldsKnownStations) {
    StationTable table = make_station_table(TABLE);
    const StationPosition key_west = lookup_station(table, "72201");
    EXPECT_EQ(key_west.latitude_text, "24.55");
    EXPECT_EQ(key_west.longitude_text, "081.78");
    EXPECT_EQ(key_west.elevation_text, "13");
    const StationPosition south_pole = lookup_station(table, "89009");
    EXPECT_EQ(south_pole.latitude_text, "-90.00");
    EXPECT_EQ(south_pole.elevation_text, "2835");
    // A station whose elevation is missing in the source list reads as 0 m.
    EXPECT_EQ(lookup_station(table, "16113").elevation_text, "0");
    EXPECT_EQ(lookup_station(table, "16113").longitude_text, "-007.61");
}

namespace {

// The lookup written plainly over the shared line reader, to hold the fast one to.
StationPosition reference_lookup(const std::string& path, std::string_view station_number) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    TextLineReader reader = make_text_line_reader(file);
    StationPosition position;
    std::string line;
    while (read_text_line(reader, line)) {
        if (text_columns(line, 6, 10) == station_number) {
            position = station_position_from_line(line);
        }
    }
    std::fclose(file);
    return position;
}

}  // namespace

TEST(ConverterStationLookup, ReadsLinesByTheTextLineRule) {
    ScratchFolder folder;
    const std::string path = folder.file("odd.stn");
    const std::string long_line = "LONG 72300 3000N 09000W   100 " + std::string(300, 'x');
    const std::string tables[] = {
        "     72201 2433N 08147W    43\r\n\n     72201 3000N 09000W   100\r\n",
        "     72201 2433N 08147W    43\r\r     72201 3000N 09000W   100",
        "     72201 2433N 08147W    43\r\n\x1a     72201 3000N 09000W   100\r\n",
        "     72201 2433N 08147W    43\x1a\r\n     72201 3000N 09000W   100\r\n",
        long_line + "\r\n" + long_line + "     72201 3000N 09000W   100\r\n",
        "     72201 2433N 08147W    43\n     72201 3000N 09000W   100\n",
        "\r\n\r\n  \r\n     72201 2433N 08147W\r\n",
        "",
    };
    for (const std::string& bytes : tables) {
        write_bytes(path, bytes);
        StationTable table = make_station_table(path);
        for (const char* station : {"72201", "72300", "", "7220"}) {
            const StationPosition fast = lookup_station(table, station);
            const StationPosition plain = reference_lookup(path, station);
            EXPECT_EQ(fast.latitude_text, plain.latitude_text) << station << " in " << bytes;
            EXPECT_EQ(fast.longitude_text, plain.longitude_text) << station << " in " << bytes;
            EXPECT_EQ(fast.elevation_text, plain.elevation_text) << station << " in " << bytes;
        }
    }
    // Every station of the bundled table is found as the plain reading finds it.
    StationTable bundled = make_station_table(TABLE);
    std::FILE* file = std::fopen(TABLE.c_str(), "rb");
    TextLineReader reader = make_text_line_reader(file);
    std::string line;
    int stations = 0;
    while (read_text_line(reader, line)) {
        const std::string number = line.substr(5, 5);
        EXPECT_EQ(lookup_station(bundled, number).latitude_text,
                  reference_lookup(TABLE, number).latitude_text);
        ++stations;
    }
    std::fclose(file);
    EXPECT_EQ(stations, 1528);
}
