// VERIFY's command line: the list of schemes --scheme takes.
#include <gtest/gtest.h>

#include "forecast/scheme_options/scheme_command_line.h"
#include "verification/verify_options.h"

namespace {

// One command line and what parsing it must give: the schemes in the order they were named, or the
// words the refusal begins with.
struct SchemeCase {
    std::vector<std::string> args;
    std::vector<ForecastScheme> schemes;  // empty: refused
    std::string refusal_start = {};
};

}  // namespace

// Parses each case's arguments with two analysis names added, then checks either the refusal or
// the resulting schemes and files. Order counts: classic,modern and modern,classic must give lists
// in opposite order.
TEST(VerifyOptions, SchemeTakesAListOfPresetsAndIngredientsOnlyWithOne) {
    ForecastScheme modern_without_beta = classic_scheme();
    std::vector<std::string> given = {"--scheme", "modern", "--beta", "off"};
    // The expected scheme is built from the same arguments, starting at classic. The assertion
    // after it matters: were --beta off to change nothing, this scheme would equal plain modern
    // and the cases using it would prove nothing.
    take_scheme_options(given, modern_without_beta);
    ASSERT_FALSE(modern_without_beta == modern_scheme());
    const ForecastScheme C = classic_scheme(), M = modern_scheme();
    const std::vector<SchemeCase> cases = {
        {{}, {C}},
        {{"--scheme", "modern"}, {M}},
        {{"--scheme", "classic,modern"}, {C, M}},
        {{"--scheme=modern,classic"}, {M, C}},
        {{"--scheme", "modern", "--beta", "off"}, {modern_without_beta}},
        {{"--beta", "off", "--scheme=modern"}, {modern_without_beta}},
        {{"--scheme", "classic", "--scheme", "modern"}, {M}},  // the last one given
        {{"--scheme", "classic,"}, {}, "--scheme classic,: it takes classic or modern"},
        {{"--scheme", ",modern"}, {}, "--scheme ,modern: it takes classic or modern"},
        {{"--scheme", "classic,fancy"}, {}, "--scheme classic,fancy: it takes classic or modern"},
        {{"--scheme", "modern,modern"}, {}, "--scheme modern,modern: it takes each scheme once"},
        {{"--scheme", "classic,modern", "--beta", "on"}, {}, "--beta: changes one scheme only"},
        {{"--beta=on", "--scheme", "classic,modern"}, {}, "--beta: changes one scheme only"},
        {{"--scheme"}, {}, "--scheme"},
        {{"--domain", "regional", "--scheme", "modern"}, {M}},
        {{"--domain=hemisphere"}, {C}},
        {{"--domain", "hemisphere", "--scheme", "classic,modern"},
         {},
         "--scheme: sets the regional model only"},
        {{"--beta", "off", "--domain", "hemisphere"}, {}, "--beta: sets the regional model only"},
        {{"--domain", "sphere"}, {}, "--domain sphere: it takes regional or hemisphere"},
    };
    for (const SchemeCase& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        std::vector<std::string> args = c.args;
        // The names go last, so in the case that ends in --scheme the next argument is
        // 010100Z.50R; its expected refusal holds no more than the option's name.
        args.insert(args.end(), {"010100Z.50R", "010112Z.50R"});
        VerifyOptions options;
        const std::string refusal = parse_verify_options(args, options);
        if (c.schemes.empty()) {
            // rfind with position 0 can match at the very start alone, so this asks whether the
            // refusal begins with the expected words.
            EXPECT_EQ(refusal.rfind(c.refusal_start, 0), 0u) << refusal;
            EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
            continue;
        }
        ASSERT_EQ(refusal, "");
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(options.schemes.size(), c.schemes.size());
        for (size_t k = 0; k < c.schemes.size(); ++k)
            EXPECT_TRUE(options.schemes[k] == c.schemes[k]);
        EXPECT_EQ(options.files.size(), 2u);
    }
}
