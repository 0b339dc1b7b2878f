// The texts the maps carry that the sample alone does not show: a month the titles have no
// name for, and the "Not Available" notice of the initial height change.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/driver/scripted_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Sets every value of records first..last of a model input file.
void fill_records(const fs::path& file, int first, int last, float value) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    for (int record = first; record <= last; ++record) {
        for (int field = 1; field <= 25; ++field) {
            io.seekp((record - 1) * 100 + (field - 1) * 4);
            io.write(bytes, 4);
        }
    }
}

}  // namespace

TEST(MapTitles, AMonthWithoutANameShowsNoMonth) {
    for (const char* name : {"132400Z.50R", "002400Z.50R", "AB2400Z.50R"}) {
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        fs::rename(folder.path / "102400Z.50R", folder.path / name);
        const ScriptedRun run = run_scripted(folder.path, Script{line(name)} + keys({"e"}));
        EXPECT_EQ(run.status, 0) << run.error_output;
        const auto waits = run.key_waits();
        ASSERT_EQ(waits.size(), 1u) << name;
        EXPECT_EQ(text_row(waits[0]->text, 24), std::string(8, ' ') + "  - Analysis - 24 00Z")
            << name;
    }
}

TEST(MapTitles, NotAvailableOnlyWhenTheFirstPointOfTheInitialChangeIsMissing) {
    const struct {
        float first_point;  // initial height change at (1, 1)
        bool notice;
    } cases[] = {{-99.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        set_kovra_setting(folder.path, 1, "4");
        fill_records(folder.path / "102400Z.50R", 101, 120, -99.0f);
        fill_records(folder.path / "102400Z.50R", 101, 101, c.first_point);
        const ScriptedRun run = run_scripted(folder.path, Script{line("")} + keys({"c", "c"}));
        EXPECT_EQ(run.status, 0) << run.error_output;
        const auto waits = run.key_waits();
        ASSERT_EQ(waits.size(), 2u);
        EXPECT_EQ(text_row(waits[1]->text, 8),
                  c.notice ? std::string(10, ' ') + "Not Available" : "")
            << c.first_point;
    }
}
