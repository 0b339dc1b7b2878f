// VERIFY run whole: on small files written here, and on the real January 1996 series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "tests/model/model_input.h"
#include "tests/support/companion_fixture.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "verification/forecast_case.h"
#include "verification/skill_chart.h"
#include "verification/verify_run.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = 0;
    std::string out, err;
};

Result verify(std::vector<std::string> args) {
    const std::vector<std::string> data = {"--settings", "data/KOVRA.d", "--geometry",
                                           "data/BARODATA.D"};
    args.insert(args.begin(), data.begin(), data.end());
    std::ostringstream out, err;
    Result r;
    r.status = run_verify(args, fs::path(BUILD_ROOT) / "verification" / "VERIFY", out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

void write_input(const fs::path& path, const ModelInput& input, size_t bytes = 16100) {
    std::vector<uint8_t> data = input_file_bytes(input, 161);
    data.resize(bytes);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int pixels_of_colour(const fs::path& png, int colour) {
    Framebuffer picture;
    std::string error;
    EXPECT_TRUE(read_indexed_png(png.string(), picture, &error)) << error;
    return int(std::count(picture.pixels.begin(), picture.pixels.end(), uint8_t(colour)));
}

}  // namespace

TEST(VerifyProgram, AnUnchangedAnalysisMakesPersistencePerfect) {
    ScratchFolder dir;
    const ModelInput wave = wave_input();
    for (const char* name : {"010100Z.50R", "010112Z.50R", "010200Z.50R"}) {
        write_input(dir.path / name, wave);
    }
    const fs::path out = dir.path / "out";
    const Result r =
        verify({"--out", out.string(), (dir.path / "010100Z.50R").string(),
                (dir.path / "010112Z.50R").string(), (dir.path / "010200Z.50R").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("12 h: forecast beats persistence in 0 of 1 on RMS error"),
              std::string::npos)
        << r.out;

    const std::vector<std::string> csv = lines_of(dir.read("out/scores.csv"));
    ASSERT_EQ(csv.size(), 1u + 2 * 2 * 2);  // 2 leads x 2 regions x forecast and persistence
    EXPECT_EQ(csv[0], "initial,valid,lead_h,region,kind,bias_m,rms_m,s1,in_means,scheme");
    EXPECT_EQ(csv[2], "010100Z,010112Z,12,interior,persistence,0,0,0,1,classic");
    EXPECT_EQ(csv[8], "010100Z,010200Z,24,core,persistence,0,0,0,1,classic");
    EXPECT_EQ(csv[1].rfind("010100Z,010112Z,12,interior,forecast,", 0), 0u);
    EXPECT_EQ(csv[1].find(",0,0,0,1"), std::string::npos) << "the wave moves in 12 hours";

    // The grid of these files is the one the map pictures show: coastlines (colour 3) drawn.
    EXPECT_TRUE(fs::exists(out / "skill.png"));
    EXPECT_FALSE(fs::exists(out / "010100Z" / "error_36h.png"));
    EXPECT_GT(pixels_of_colour(out / "010100Z" / "error_24h.png", 3), 1000);
}

// Persistence is the initial analysis as read, also when the forecast starts from the balance
// heights.
TEST(VerifyProgram, PersistenceIsTheHeightAnalysisWhateverTheForecastStartsFrom) {
    ScratchFolder dir;
    ModelInput initial = wave_input();
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j)
            initial.balance_heights(i, j) = initial.height_analysis(i, j) + 30.0f;
    }
    write_input(dir.path / "010100Z.50R", initial);
    write_input(dir.path / "010112Z.50R", wave_input());
    std::ifstream in("data/KOVRA.d");
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    settings.replace(settings.find_last_of('0'), 1, "1");  // initial heights: balance
    dir.write("KOVRA.d", settings);
    const Result r = verify({"--settings", dir.file("KOVRA.d"), "--out", dir.file("out"),
                             "--no-maps", dir.file("010100Z.50R"), dir.file("010112Z.50R")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> csv = lines_of(dir.read("out/scores.csv"));
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[2], "010100Z,010112Z,12,interior,persistence,0,0,0,1,classic");
    EXPECT_EQ(csv[4], "010100Z,010112Z,12,core,persistence,0,0,0,1,classic");
}

// Points an analysis's record marks as filled, and those of --mask, are left out of every score.
TEST(VerifyProgram, FilledPointsAreLeftOutOfEveryScore) {
    ScratchFolder dir;
    write_input(dir.path / "010100Z.50R", wave_input());
    ModelInput later = wave_input();
    later.height_analysis(13, 10) += 500.0f;  // made up, and far off
    later.height_analysis(3, 3) += 200.0f;
    write_input(dir.path / "010112Z.50R", later);
    const std::vector<std::string> files = {"--no-maps", dir.file("010100Z.50R"),
                                            dir.file("010112Z.50R")};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), files.begin(), files.end());
        const Result r = verify(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    };
    Result r = run({"--out", dir.file("all")});
    EXPECT_EQ(r.out.find("left out of every score"), std::string::npos) << r.out;
    EXPECT_EQ(lines_of(dir.read("all/scores.csv"))[4].rfind("010100Z,010112Z,12,core,persistence,"
                                                            "0,0,0,1"),
              std::string::npos);

    dir.write("010112Z.filled", "# filled\n13 10\n1 1\n");
    r = run({"--out", dir.file("record")});
    EXPECT_NE(r.out.find("\n  2 grid points marked as filled are left out of every score (1 of "
                         "them in the interior, 1 in the core)\n"),
              std::string::npos)
        << r.out;
    std::vector<std::string> csv = lines_of(dir.read("record/scores.csv"));
    EXPECT_EQ(csv[4], "010100Z,010112Z,12,core,persistence,0,0,0,1,classic");
    EXPECT_NE(csv[2], "010100Z,010112Z,12,interior,persistence,0,0,0,1,classic");  // (3, 3) counts

    dir.write("mask.txt", "3 3\n");
    r = run({"--out", dir.file("mask"), "--mask", dir.file("mask.txt")});
    EXPECT_NE(r.out.find("\n  3 grid points marked as filled are left out of every score (2 of "
                         "them in the interior, 1 in the core)\n"),
              std::string::npos)
        << r.out;
    csv = lines_of(dir.read("mask/scores.csv"));
    EXPECT_EQ(csv[2], "010100Z,010112Z,12,interior,persistence,0,0,0,1,classic");
}

TEST(VerifyProgram, AConsoleReaderThatGoesAwayStopsNoScoring) {
    ScratchFolder dir;
    for (const char* name : {"010100Z.50R", "010112Z.50R"})
        write_input(dir.path / name, wave_input());
    const ProgramRun run = run_program(std::string(BUILD_ROOT) + "/verification/VERIFY",
                                       {"--settings", std::string(SOURCE_ROOT) + "/data/KOVRA.d",
                                        "--geometry", std::string(SOURCE_ROOT) + "/data/BARODATA.D",
                                        "--out", "out", "--no-maps", "010100Z.50R", "010112Z.50R"},
                                       dir.path, "", {}, {.console_reader_gone = true});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(lines_of(dir.read("out/scores.csv")).size(), 1u + 2 * 2);
}

TEST(VerifyProgram, RefusesWithOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // written with the wave, in the test folder
        std::vector<std::string> args;   // $ is replaced by the test folder
        std::string named;               // the file the message begins with ($ = folder)
        std::string says;                // $ = folder
    };
    const std::vector<Case> cases = {
        {"missing later analysis",
         {"010100Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.50R",
         "cannot read the analysis"},
        {"short file",
         {"010100Z.50R", "short:010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.50R",
         "holds 100 records"},
        {"another grid size",
         {"010100Z.50R", "odd:010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.50R",
         "another grid size"},
        {"unusable initial heights",
         {"missing:010100Z.50R", "010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010100Z.50R",
         "Missing or Bad Heights"},
        {"a damaged height (1e30) in the later analysis",
         {"010100Z.50R", "huge:010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.50R",
         "Missing or Bad Heights"},
        {"a height above any 500 hPa height in the initial analysis",
         {"above:010100Z.50R", "010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010100Z.50R",
         "Missing or Bad Heights"},
        {"an infinite height in a bundled analysis",
         {"infinite:010500Z.50R", "bundled:010512Z.50R"},
         {"$/010500Z.50R", "$/010512Z.50R"},
         "$/010500Z.50R",
         "Missing or Bad Heights"},
        {"analysis on another grid",
         {"010100Z.50R", "moved:010112Z.50R"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.50R",
         "lies on another grid than"},
        {"later analysis not 12, 24 or 36 h on",
         {"010100Z.50R", "010300Z.50R"},
         {"$/010100Z.50R", "$/010300Z.50R"},
         "$/010300Z.50R",
         "valid 48 h after"},
        {"later analysis named first",
         {"010100Z.50R", "010112Z.50R"},
         {"$/010112Z.50R", "$/010100Z.50R"},
         "$/010100Z.50R",
         "valid before $/010112Z.50R: name the initial analysis first"},
        {"name without a time",
         {"010100Z.50R", "sample.50R"},
         {"$/010100Z.50R", "$/sample.50R"},
         "$/sample.50R",
         "the name gives no valid time"},
        {"series without a pair",
         {"010100Z.50R", "010106Z.50R", "010300Z.50R"},
         {"--series", "$"},
         "$",
         "no two analyses 12, 24 or 36 h apart"},
        {"a record of filled points that lists no grid point",
         {"010100Z.50R", "010112Z.50R", "record:010112Z.filled"},
         {"$/010100Z.50R", "$/010112Z.50R"},
         "$/010112Z.filled",
         "line 2: \"26 1\" is not a grid point"},
        {"a --mask that cannot be read",
         {"010100Z.50R", "010112Z.50R"},
         {"--mask", "$/absent.txt", "$/010100Z.50R", "$/010112Z.50R"},
         "$/absent.txt",
         "cannot open the record of filled points"},
        {"output folder in the way of a file",
         {"010100Z.50R", "010112Z.50R", "plain:file"},
         {"--out", "$/file", "$/010100Z.50R", "$/010112Z.50R"},
         "$/file",
         "cannot make the output folder"},
        {"balance heights the file does not hold",
         {"balance:KOVRA.d"},
         {"--settings", "$/KOVRA.d", "--series", "data/verify/1996-01"},
         "data/verify/1996-01/010500Z.50R",
         "Data from Balance Approximation Not Available"},
        {"settings the model refuses",
         {"010100Z.50R", "010112Z.50R", "settings:KOVRA.d"},
         {"--settings", "$/KOVRA.d", "$/010100Z.50R", "$/010112Z.50R"},
         "$/KOVRA.d",
         "time_step_seconds is 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string folder = dir.path.string();
        const auto expand = [&](std::string text) {
            for (size_t at; (at = text.find('$')) != std::string::npos;) {
                text.replace(at, 1, folder);
            }
            return text;
        };
        for (const std::string& entry : c.files) {
            const size_t colon = entry.find(':');
            const std::string kind = colon == std::string::npos ? "" : entry.substr(0, colon);
            const fs::path path = dir.path / entry.substr(colon + 1);
            ModelInput input = wave_input();
            if (kind == "bundled" || kind == "infinite")
                input = read_input_file("data/verify/1996-01/" + path.filename().string());
            if (kind == "missing")
                input.height_analysis(25, 20) = MISSING_VALUE;
            if (kind == "huge")
                input.height_analysis(13, 10) = 1e30f;
            if (kind == "above")
                input.height_analysis(2, 3) = 7000.5f;
            if (kind == "infinite")
                input.height_analysis(20, 4) = std::numeric_limits<float>::infinity();
            if (kind == "moved") {
                for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
                    for (int j = 1; j <= MAX_GRID_ROWS; ++j) input.map_factor(i, j) *= 1.01f;
                }
            }
            if (kind == "plain") {
                std::ofstream(path) << "not a folder\n";
            } else if (kind == "record") {
                std::ofstream(path) << "1 1\n26 1\n";
            } else if (kind == "settings" || kind == "balance") {
                std::ifstream in("data/KOVRA.d");
                std::string text((std::istreambuf_iterator<char>(in)), {});
                if (kind == "settings") {
                    text.replace(text.find("3600"), 4, "1000");
                } else {
                    text.replace(text.find_last_of('0'), 1, "1");  // initial_field_source
                }
                std::ofstream(path) << text;
            } else {
                write_input(path, input,
                            kind == "short" ? 10000
                            : kind == "odd" ? 16150
                                            : size_t(16100));
            }
        }
        std::vector<std::string> args;
        if (std::find(c.args.begin(), c.args.end(), "--out") == c.args.end()) {
            args = {"--out", folder + "/out"};
        }
        for (const std::string& a : c.args) args.push_back(expand(a));
        const Result r = verify(args);
        EXPECT_EQ(r.status, 1);
        const std::vector<std::string> err = lines_of(r.err);
        ASSERT_EQ(err.size(), 1u) << r.err;
        EXPECT_EQ(err[0].rfind("VERIFY: " + expand(c.named) + ":", 0), 0u) << err[0];
        EXPECT_NE(err[0].find(expand(c.says)), std::string::npos) << err[0];
        EXPECT_FALSE(fs::exists(dir.path / "out" / "scores.csv"));
    }
}

TEST(VerifyProgram, ACommandLineItCannotUseIsAUsageError) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"010100Z.50R"},
                                               {"--year", "96", "a", "b"},
                                               {"--leave-out", "0114", "a", "b"},
                                               {"a", "b", "--mask"},
                                               {"--colour", "a", "b"},
                                               {"--scheme", "fancy", "a", "b"},
                                               {"--boundary-zone", "9", "a", "b"}}) {
        const Result r = verify(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("VERIFY: ", 0), 0u) << r.err;
    }
    const Result help = verify({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: VERIFY", 0), 0u);
    EXPECT_NE(help.out.find("--scheme classic|modern"), std::string::npos);
}

// The modern scheme on the same series: better than persistence at every lead on the means of
// RMS error and S1, and at 36 h by the project's goals (RMS at most 0.8 of persistence's, S1 at
// most 0.85, better on RMS in nine cases of ten), with no run stopped and no warning.
TEST(VerifyProgram, TheModernSchemeBeatsPersistenceOnTheJanuary1996Series) {
    ScratchFolder dir;
    const Result r = verify({"--out", dir.path.string(), "--no-maps", "--leave-out", "011412Z",
                             "--scheme", "modern", "--series", "data/verify/1996-01"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nScheme modern\n"), std::string::npos) << r.out;
    double rms[4][2] = {}, s1[4][2] = {};
    int pairs[4] = {};
    for (const std::string& line : lines_of(dir.read("scores.csv"))) {
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string item; std::getline(in, item, ',');) f.push_back(item);
        if (f[0] == "initial" || f[3] != "interior" || f[8] != "1")
            continue;
        const int k = std::stoi(f[2]) / 12;
        const int kind = f[4] == "forecast" ? 0 : 1;
        pairs[k] += kind == 0;
        rms[k][kind] += std::stod(f[6]);
        s1[k][kind] += std::stod(f[7]);
    }
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(12 * k);
        ASSERT_GT(pairs[k], 20);
        EXPECT_LT(rms[k][0], 0.9 * rms[k][1]);
        EXPECT_LT(s1[k][0], 0.85 * s1[k][1]);
    }
    EXPECT_LE(rms[3][0], 0.8 * rms[3][1]);
    int wins = 0, cases = 0;
    const size_t at = r.out.find("36 h: forecast beats persistence in ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "36 h: forecast beats persistence in %d of %d", &wins,
                          &cases),
              2);
    EXPECT_GE(wins, 0.9 * cases) << wins << " of " << cases;
}

// The January 1996 series with the bundled settings: the means of the series' own table,
// and its maps drawn with the coastlines of its own grid placement.
TEST(VerifyProgram, TheJanuary1996SeriesScoresAsMeasured) {
    ScratchFolder dir;
    const Result r = verify(
        {"--out", dir.path.string(), "--leave-out", "011412Z", "--series", "data/verify/1996-01"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("36 h: forecast beats persistence in 4 of 25 on RMS error"),
              std::string::npos)
        << r.out;

    struct Means {
        int pairs = 0;
        double rms[2] = {0, 0}, s1[2] = {0, 0};
    };
    Means means[4];
    for (const std::string& line : lines_of(dir.read("scores.csv"))) {
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string item; std::getline(in, item, ',');) f.push_back(item);
        if (f[0] == "initial" || f[3] != "interior" || f[8] != "1")
            continue;
        Means& m = means[std::stoi(f[2]) / 12];
        const int kind = f[4] == "forecast" ? 0 : 1;
        m.pairs += kind == 0;
        m.rms[kind] += std::stod(f[6]);
        m.s1[kind] += std::stod(f[7]);
    }
    const struct {
        int pairs;
        double rms_f, rms_p, s1_f, s1_p;
    } table[] = {{28, 66, 55, 34.8, 39.4}, {26, 121, 89, 52.0, 54.6}, {25, 202, 106, 66.6, 59.8}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(12 * k);
        const Means& m = means[k];
        ASSERT_EQ(m.pairs, table[k - 1].pairs);
        EXPECT_NEAR(m.rms[0] / m.pairs, table[k - 1].rms_f, 0.5);
        EXPECT_NEAR(m.rms[1] / m.pairs, table[k - 1].rms_p, 0.5);
        EXPECT_NEAR(m.s1[0] / m.pairs, table[k - 1].s1_f, 0.2);
        EXPECT_NEAR(m.s1[1] / m.pairs, table[k - 1].s1_p, 0.2);
    }
    EXPECT_EQ(r.out.find("drawn without coastlines"), std::string::npos);
    EXPECT_GT(pixels_of_colour(dir.path / "010500Z" / "error_36h.png", 3), 1000);
    EXPECT_GT(pixels_of_colour(dir.path / "010500Z" / "error_36h.png", 12), 100);
}

// With the series' record of its filled points, the two filled interior points leave the
// interior's scores; the core has none of them and keeps its scores.
TEST(VerifyProgram, TheJanuary1996SeriesWithoutItsFilledPoints) {
    ScratchFolder dir;
    const Result r =
        verify({"--out", dir.path.string(), "--no-maps", "--leave-out", "011412Z", "--mask",
                "data/verify/1996-01/filled_points.txt", "--series", "data/verify/1996-01"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"\n  25 grid points marked as filled are left out of every score (2 of them in the "
          "interior, 0 in the core)\n",
          "\n12 h    28 |     5.9    -0.7    65.6    55.4  34.8  39.4 |    61.7    58.5  30.5  "
          "39.1 |\n",
          "\n24 h    26 |    -0.0     0.2   121.3    89.2  52.0  54.6 |   129.6    97.4  49.0  "
          "54.4 |\n",
          "\n36 h    25 |   -25.3     1.7   202.2   106.3  66.6  59.8 |   235.3   118.4  65.3  "
          "60.1 |\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
}

// Two schemes over the same pairs: one block of the table each, their lines in scores.csv
// under their names, both on the chart; the error maps are the first scheme's, named as ever.
TEST(VerifyProgram, TwoSchemesAreScoredOverTheSamePairsAndDrawnOnOneChart) {
    ScratchFolder dir;
    for (const char* name : {"010100Z.50R", "010112Z.50R", "010200Z.50R"}) {
        write_input(dir.path / name, wave_input());
    }
    const fs::path out = dir.path / "out";
    const Result r = verify(
        {"--out", out.string(), "--scheme", "classic,modern", (dir.path / "010100Z.50R").string(),
         (dir.path / "010112Z.50R").string(), (dir.path / "010200Z.50R").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nScheme classic\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nScheme modern\n"), std::string::npos) << r.out;
    const std::vector<std::string> csv = lines_of(dir.read("out/scores.csv"));
    ASSERT_EQ(csv.size(), 1u + 2 * 8);
    for (size_t k = 1; k < csv.size(); ++k) {
        const std::string scheme = k <= 8 ? ",classic" : ",modern";
        EXPECT_EQ(csv[k].substr(csv[k].size() - scheme.size()), scheme) << csv[k];
        // The same pair, region and kind in both blocks; persistence scores the same.
        if (k <= 8) {
            EXPECT_EQ(csv[k].substr(0, 30), csv[k + 8].substr(0, 30));
            if (csv[k].find("persistence") != std::string::npos)
                EXPECT_EQ(csv[k].substr(0, csv[k].size() - 8),
                          csv[k + 8].substr(0, csv[k + 8].size() - 7));
            else
                EXPECT_NE(csv[k].substr(0, csv[k].size() - 8),
                          csv[k + 8].substr(0, csv[k + 8].size() - 7));
        }
    }
    EXPECT_TRUE(fs::exists(out / "010100Z" / "error_24h.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
    EXPECT_GT(pixels_of_colour(out / "skill.png", skill_scheme_colour(0)), 100);
    EXPECT_GT(pixels_of_colour(out / "skill.png", skill_scheme_colour(1)), 100);
}

// The value axes do not follow the run: 250 m and 100 at the top of the panels whatever the
// scores, and a mean beyond the top drawn to the top and marked there with its value.
TEST(SkillChart, TheAxesAreFixedAndAMeanBeyondTheTopIsMarked) {
    const auto text_row = [](const VirtualPc& pc, int row) {
        std::string line;
        for (int c = 0; c < pc.text.columns; ++c)
            line += pc.text.cells[size_t((row - 1) * pc.text.columns + c)].ch;
        return line;
    };
    for (const float rms : {3.0f, 400.0f}) {
        SCOPED_TRACE(rms);
        Verification v;
        v.columns = 25;
        v.rows = 20;
        v.regions = {interior_region(25, 20), core_region(25, 20)};
        AnalysisFile a;
        a.name = "010100Z";
        a.time = {1, 1, 0};
        v.analyses = {a, a};
        PairScores p;
        p.lead_hours = 36;
        p.verifying = 1;
        p.forecast[INTERIOR] = {0, rms, 40};
        p.persistence[INTERIOR] = {0, 2, 30};
        v.pairs = {p};
        VirtualPc pc;
        init_virtual_pc(pc);
        const std::vector<Verification> runs = {v};
        draw_skill_chart(pc, runs, 1996);
        EXPECT_NE(text_row(pc, 10).find("250"), std::string::npos) << text_row(pc, 10);
        EXPECT_NE(text_row(pc, 10).find("100"), std::string::npos) << text_row(pc, 10);
        EXPECT_NE(text_row(pc, 19).find("100"), std::string::npos) << text_row(pc, 19);
        // The triangle sits just above the top of the RMS axis (pixel row 152) at lead 36.
        int marked = 0;
        for (int y = 146; y < 152; ++y)
            marked += pc.screen.at(72 + 3 * 72, y) == skill_scheme_colour(0);
        if (rms > SKILL_RMS_TOP_M) {
            EXPECT_GT(marked, 3);
            EXPECT_NE(text_row(pc, 9).find("400"), std::string::npos) << text_row(pc, 9);
        } else {
            EXPECT_EQ(marked, 0);
        }
    }
}

namespace {

// A later analysis unlike the initial one: the wave's heights 30 m higher.
ModelInput raised(ModelInput input) {
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) input.height_analysis(i, j) += 30.0f;
    }
    return input;
}

}  // namespace

TEST(VerifyHemisphere, AFlowAtRestForecastsTheStartAnalysisExactly) {
    const ModelInput wave = wave_input();
    HemisphereAnalysis start;
    start.latitudes_deg = {90, 60, 30, 0};
    start.longitudes_deg = {0, 90, 180, 270};
    start.height_m.assign(16, 5500.0);
    HemispherePoints points;
    const ForecastCase forecast = run_hemisphere_case(
        ordinary_settings(), 25, 20, wave, "010100Z.50R", start, HemisphereSettings{}, points);
    for (size_t k = 1; k <= 3; ++k) {
        for (int j = 1; j <= 20; ++j) {
            for (int i = 1; i <= 25; ++i)
                ASSERT_EQ(forecast.heights[k](i, j), wave.height_analysis(i, j)) << k;
        }
    }
}

TEST(VerifyHemisphere, AStartWithoutItsCompanionIsRefusedSayingHowToMakeIt) {
    ScratchFolder dir;
    write_input(dir.path / "010100Z.50R", wave_input());
    write_input(dir.path / "010112Z.50R", wave_input());
    const std::string initial = (dir.path / "010100Z.50R").string();
    const Result r = verify({"--domain", "hemisphere", "--out", (dir.path / "out").string(),
                             initial, (dir.path / "010112Z.50R").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "VERIFY: " + (dir.path / "010100Z.hemisphere.nc").string() +
                         ": not found; make it with INGEST --hemisphere SOURCE " + initial + "\n");
    EXPECT_FALSE(fs::exists(dir.path / "out" / "scores.csv"));
}

// The companions hold a solid-body rotation, which the hemispheric model keeps: its forecasts
// score as persistence does, to round-off.
TEST(VerifyHemisphere, ASteadyFlowScoresAsPersistence) {
    ScratchFolder dir;
    const fs::path series = dir.path / "series";
    fs::create_directory(series);
    const char* const names[] = {"010100Z", "010112Z", "010200Z", "010212Z"};
    for (size_t k = 0; k < 4; ++k) {
        write_input(series / (std::string(names[k]) + ".50R"),
                    k % 2 ? raised(wave_input()) : wave_input());
        CompanionFixture fixture;
        fixture.year = 1996, fixture.month = 1, fixture.day = 1 + int(k / 2);
        fixture.hour = k % 2 ? 12 : 0;
        if (!write_companion_fixture(series / (std::string(names[k]) + ".hemisphere.nc"), fixture))
            GTEST_SKIP() << "ncgen (netcdf-bin) is not installed";
    }
    const fs::path out = dir.path / "out";
    const Result r = verify({"--domain", "hemisphere", "--year", "1996", "--out", out.string(),
                             "--series", series.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> csv = lines_of(dir.read("out/scores.csv"));
    ASSERT_EQ(csv.size(), 1u + 6 * 2 * 2);  // 6 pairs x 2 regions x forecast and persistence
    for (size_t k = 1; k < csv.size(); k += 2) {
        SCOPED_TRACE(csv[k]);
        std::istringstream forecast(csv[k].substr(csv[k].find(",forecast,") + 10));
        std::istringstream persistence(csv[k + 1].substr(csv[k + 1].find(",persistence,") + 13));
        for (std::string f, p;
             std::getline(forecast, f, ',') && std::getline(persistence, p, ',');) {
            char* end = nullptr;
            const double value = std::strtod(f.c_str(), &end);
            if (f.empty() || *end != '\0')
                EXPECT_EQ(f, p);
            else
                EXPECT_NEAR(value, std::stod(p), 0.011) << f << " " << p;
        }
        EXPECT_TRUE(csv[k].ends_with(",hemisphere T42"));
    }
    EXPECT_NE(csv[2].find(",-30,30,0,"), std::string::npos)
        << "the later analysis is 30 m higher: " << csv[2];
    EXPECT_TRUE(fs::exists(out / "skill.png"));
}
