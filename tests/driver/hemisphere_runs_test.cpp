// Runs of KOVRA --domain hemisphere: the companion beside the input file refused with one line
// that says how to make it, and the option refused beside the scheme options. Whole runs from a
// companion are the program's (hemisphere_program_test.cpp): the reader is in the netCDF
// module, which only the program finds.
#include <gtest/gtest.h>

#include <algorithm>

#include "command_line/usage_messages.h"
#include "forecast/driver/program.h"
#include "tests/driver/scripted_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string AUTO_START_HANDOVER = "\"102400Z.50R\",1\r\n";
const std::string MAKE_IT = "; make it with INGEST --hemisphere SOURCE 102400Z.50R\n";

DriverOptions hemisphere_options() {
    DriverOptions options;
    options.domain = ForecastDomain::hemisphere;
    return options;
}

ScriptedRun hemisphere_run(const ScratchFolder& folder, const DriverOptions& options) {
    return run_scripted(folder.path, Script(20, key("c")), options);
}

TEST(HemisphereRun, ACompanionMissingOrUnreadableEndsTheRunWithOneLineSayingHowToMakeIt) {
    struct Case {
        const char* what;
        const char* companion;  // the file written as the companion, or nothing
        std::string line;       // the whole of standard error, or how it begins
    };
    const Case cases[] = {
        {"missing", nullptr, "102400Z.hemisphere.nc: not found" + MAKE_IT},
        {"not a netCDF file", "not netCDF\n", "102400Z.hemisphere.nc: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        make_test_working_folder(folder.path);
        folder.write("file2", AUTO_START_HANDOVER);
        if (c.companion)
            folder.write("102400Z.hemisphere.nc", c.companion);
        const ScriptedRun run = hemisphere_run(folder, hemisphere_options());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error_output.rfind(c.line, 0), 0u) << run.error_output;
        EXPECT_TRUE(run.error_output.ends_with(MAKE_IT)) << run.error_output;
        EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1);
        ASSERT_FALSE(run.waits.empty());
        EXPECT_EQ(run.waits.back().kind, WaitKind::end);
    }
}

TEST(HemisphereRun, TheDomainIsRegionalOrHemisphereAndTheHemisphereTakesNoSchemeOption) {
    struct Case {
        std::vector<std::string> args;
        ForecastDomain domain;
        const char* refusal;  // empty: taken
    };
    const Case cases[] = {
        {{}, ForecastDomain::regional, ""},
        {{"--domain", "hemisphere"}, ForecastDomain::hemisphere, ""},
        {{"--domain=regional", "--scheme", "modern"}, ForecastDomain::regional, ""},
        {{"--domain", "globe"}, {}, "--domain globe: it takes regional or hemisphere"},
        {{"--domain"}, {}, "--domain"},
        {{"--scheme", "modern", "--domain", "hemisphere"},
         {},
         "--scheme: sets the regional model only; the hemispheric model of --domain hemisphere "
         "has settings of its own (give no scheme option with it)"},
        {{"--domain=hemisphere", "--beta=off"}, {}, "--beta: sets the regional model only"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        DriverOptions options;
        if (std::string(c.refusal).empty()) {
            take_driver_options(args, options);
            EXPECT_EQ(options.domain, c.domain);
            EXPECT_TRUE(args.empty());
            continue;
        }
        try {
            take_driver_options(args, options);
            ADD_FAILURE() << c.refusal << " was not refused";
        } catch (const UsageError& refused) {
            EXPECT_EQ(std::string(refused.what()).rfind(c.refusal, 0), 0u) << refused.what();
        }
    }
}

}  // namespace
