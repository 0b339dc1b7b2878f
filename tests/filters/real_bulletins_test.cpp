// VELDRIX and RAOB over real upper-air bulletins, read from the shared data folder and skipped
// when it is absent. The bulletins have LF line ends; converted to CR LF they are what a data
// line delivered, and both forms give the same copy. Each program must keep one output line
// per input line with the report
// parts trimmed, the 925-hPa groups gone and no "=" left where it turns them into ";".
#include <gtest/gtest.h>

#include "tests/support/bulletin_text.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path BULLETINS = "../shared/data/temp";
const std::vector<std::string> BULLETIN_FILES = {
    "skewt_Current.rawins", "geode_usus01_kwbc_061200.txt", "geode_usus04_kwbc_301800.txt"};

std::vector<std::string> split(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t found; (found = text.find(end, start)) != std::string::npos;
         start = found + end.size()) {
        lines.push_back(text.substr(start, found - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

size_t first_part(const std::string& line) {
    return std::min(line.find("TTAA"), line.find("TTBB"));
}

class FiltersRealBulletins : public testing::Test {
  protected:
    ScratchFolder folder;

    void SetUp() override {
        if (!fs::is_directory(BULLETINS)) {
            GTEST_SKIP() << "no real bulletins in " << BULLETINS;
        }
    }

    // Runs program on the CR LF form of bulletin; returns input and output lines.
    std::pair<std::vector<std::string>, std::vector<std::string>> filter_bulletin(
        const std::string& program, const std::string& bulletin,
        std::vector<std::string> switches = {}) {
        std::string text = read_bytes(BULLETINS / bulletin);
        write_bytes(folder.path / "in.txt", with_crlf(text));
        std::vector<std::string> arguments = {"in.txt", "out.txt"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        ProgramRun run = run_program(program, arguments, folder.path);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        std::string output = read_bytes(folder.path / "out.txt");
        EXPECT_TRUE(output.size() >= 2 && output.ends_with("\r\n"));
        std::vector<std::string> lines = split(text, "\n");
        for (std::string& line : lines) {
            line.resize(std::min<size_t>(line.size(), 255));  // the reading rule's cut
        }
        return {lines, split(output, "\r\n")};
    }
};

TEST_F(FiltersRealBulletins, VeldrixTrimsReportsAndLeavesNoEquals) {
    for (const std::string& bulletin : BULLETIN_FILES) {
        auto [in, out] = filter_bulletin(VELDRIX_PROGRAM, bulletin);
        ASSERT_EQ(out.size(), in.size()) << bulletin;
        size_t trimmed = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            EXPECT_EQ(out[i].find('='), std::string::npos) << bulletin << " line " << i + 1;
            EXPECT_LE(out[i].size(), in[i].size());
            if (first_part(in[i]) != std::string::npos && first_part(in[i]) > 0) {
                ++trimmed;
                EXPECT_LE(out[i].size(), 80u) << bulletin << " line " << i + 1;
                EXPECT_TRUE(out[i].starts_with("TTAA") || out[i].starts_with("TTBB"))
                    << bulletin << " line " << i + 1 << ": " << out[i];
            }
        }
        if (bulletin == BULLETIN_FILES[0]) {
            EXPECT_GT(trimmed, 0u);  // the big capture has station numbers before "TTAA"
        }
    }
}

TEST_F(FiltersRealBulletins, VeldrixRemovesThe925HpaGroups) {
    auto [in, out] = filter_bulletin(VELDRIX_PROGRAM, "geode_usus01_kwbc_061200.txt");
    // The block 92839 06869 01021 runs over the line end; the next line loses its start.
    ASSERT_GE(out.size(), 9u);
    EXPECT_EQ(out[2], "TTAA 56121 72403 99013 08642 30503 00195 10258 34010");
    EXPECT_EQ(out[3], "85530 06078 31519 70125 04079 28530 50579 10762 29035 40746");
    // 72440: ///// ///// 92829 17861 and 19010 on the next line.
    EXPECT_EQ(out[7], "TTAA 56121 72440 99974 13249 16505 00165 ///// /////");
    EXPECT_EQ(out[8], "85545 12458 27508 70167 09079 28008 50585 11962 29515 40752");
}

// The groups of a line (blank-separated texts).
std::vector<std::string> groups_of(const std::string& line) {
    std::vector<std::string> groups;
    for (const std::string& group : split(line, " ")) {
        if (!group.empty()) {
            groups.push_back(group);
        }
    }
    return groups;
}

// True when out holds the groups of in, less whole 925-hPa blocks (a group beginning with "92"
// and the two after it, or as many as the line still holds), and less the leading groups of a
// line that begins with the rest of a block carried over from the line before.
bool only_925_blocks_removed(const std::string& in, const std::string& out) {
    const std::vector<std::string> from = groups_of(in);
    const std::vector<std::string> kept = groups_of(out);
    size_t i = 0;
    if (!kept.empty() && kept.front().starts_with("85")) {
        while (i < from.size() && from[i] != kept.front()) {
            ++i;
        }
    }
    for (const std::string& group : kept) {
        while (i < from.size() && from[i] != group && from[i].starts_with("92")) {
            i += 3;
        }
        if (i >= from.size() || from[i] != group) {
            return false;
        }
        ++i;
    }
    while (i < from.size() && from[i].starts_with("92")) {
        i += 3;
    }
    return i >= from.size();
}

TEST_F(FiltersRealBulletins, VeldrixTakesOutWhole925HpaBlocksAndNothingElse) {
    // A "92" inside another group (12923, 22927, 11200 38992 ...) is no 925-hPa block, however
    // the groups 18 characters away happen to read.
    auto [in, out] = filter_bulletin(VELDRIX_PROGRAM, BULLETIN_FILES[0]);
    ASSERT_EQ(out.size(), in.size());
    size_t checked = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        std::string line = in[i];
        std::replace(line.begin(), line.end(), '=', ';');
        if (line.size() > 80 || (first_part(line) != std::string::npos && first_part(line) > 0)) {
            continue;  // cut to 80 characters, so its last group may be cut too
        }
        ++checked;
        EXPECT_TRUE(only_925_blocks_removed(line, out[i]))
            << "line " << i + 1 << ": " << in[i] << "\n became " << out[i];
    }
    EXPECT_GT(checked, 40000u);
    // 00 UTC with the surface temperature 12.9: the "92" of 12923 stands 18 characters after
    // the "00" of 06001. The real block 92634 18133 runs on to the next line.
    const auto at = std::find(in.begin(), in.end(),
                              "TTAA 06001 23472 99000 12923 18508 00046 12924 18508 92634 18133");
    ASSERT_NE(at, in.end());
    const size_t line = static_cast<size_t>(at - in.begin());
    EXPECT_EQ(out[line], "TTAA 06001 23472 99000 12923 18508 00046 12924 18508");
    EXPECT_EQ(out[line + 1], "85263 19130 22018 70713 18131 21527 50518 27736 21548 40675");
}

TEST_F(FiltersRealBulletins, RaobPutsStationsBeforeCutReports) {
    for (const std::string& bulletin : BULLETIN_FILES) {
        auto [in, out] = filter_bulletin(RAOB_PROGRAM, bulletin, {"/S"});
        ASSERT_EQ(out.size(), in.size()) << bulletin;
        for (size_t i = 0; i < in.size(); ++i) {
            EXPECT_EQ(out[i].find('='), std::string::npos) << bulletin << " line " << i + 1;
            EXPECT_LE(out[i].size(), std::max<size_t>(in[i].size(), 86));
            if (first_part(in[i]) != std::string::npos && first_part(in[i]) > 0) {
                EXPECT_LE(out[i].size(), 86u);
                EXPECT_LE(first_part(out[i]), 6u)
                    << bulletin << " line " << i + 1 << ": " << out[i];
            } else if (in[i].find("PPBB") != std::string::npos && in[i].find("PPBB") > 0) {
                EXPECT_TRUE(out[i].starts_with("PPBB"));
            } else {
                std::string tidied = in[i];
                std::replace(tidied.begin(), tidied.end(), '=', ';');
                EXPECT_EQ(out[i], tidied);
            }
        }
    }
}

TEST_F(FiltersRealBulletins, RaobWithoutSwitchKeepsReportEnds) {
    auto [in, out] = filter_bulletin(RAOB_PROGRAM, "geode_usus04_kwbc_301800.txt", {"-s"});
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out, in);  // every line already begins with its report part or has none
}

TEST_F(FiltersRealBulletins, LineFeedOnlyFilesCopyAsTheirCrLfForm) {
    // A lone line feed ends a line: the files as they came give whole copies, byte for byte
    // those of their CR LF form.
    for (const std::string& bulletin : BULLETIN_FILES) {
        std::string text = read_bytes(BULLETINS / bulletin);
        write_bytes(folder.path / "lf.txt", text);
        write_bytes(folder.path / "crlf.txt", with_crlf(text));
        for (const char* program : {VELDRIX_PROGRAM, RAOB_PROGRAM}) {
            ProgramRun lf = run_program(program, {"lf.txt", "lf.out", "/S"}, folder.path);
            ProgramRun crlf = run_program(program, {"crlf.txt", "crlf.out", "/S"}, folder.path);
            EXPECT_EQ(lf.exit_status, 0) << lf.errors;
            EXPECT_EQ(lf.console, crlf.console);
            const std::string output = read_bytes(folder.path / "lf.out");
            EXPECT_EQ(output, read_bytes(folder.path / "crlf.out")) << program << " " << bulletin;
            EXPECT_EQ(split(output, "\r\n").size(), split(text, "\n").size());
        }
        EXPECT_EQ(read_bytes(folder.path / "lf.txt"), text);
    }
}

}  // namespace
