// The command-line library: a table of options read from argument vectors in both forms, the
// refusals and their wordings, the help entries and the version text.
#include <gtest/gtest.h>

#include <regex>

#include "command_line/command_line.h"
#include "tests/support/expect_error.h"

namespace {

// Checks three ways of reading an argument vector against a table of options, and the text made
// from such a table. One reads the whole vector into options and operands, one takes out the
// options it knows and leaves the rest for another reader, and one tries a single position for an
// option with a value. Most tests share this table, where an empty second field marks an option
// that takes no value; the others bring their own tables or names. Expected results are written
// out literally, so a changed wording or column shows up as a failure.
constexpr CommandLineOption TABLE[] = {
    {"--out", "DIR", "the folder to write into"},
    {"--leave-out", "MMDDHHZ", "a valid time to leave out"},
    {"--batch", "", "answer every wait"},
    HELP_OPTION,
};

// One argument vector and what it must split into. Options are name and value pairs in the order
// given, repeats included, with an empty value for an option that takes none.
struct ParseCase {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> operands;
};

// Turns the parsed options into plain pairs, which compare with == against the literal lists in
// the tests.
std::vector<std::pair<std::string, std::string>> pairs_of(const std::vector<GivenOption>& given) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const GivenOption& option : given) pairs.emplace_back(option.name, option.value);
    return pairs;
}

TEST(CommandLine, ReadsBothFormsInOrderAndTheOperands) {
    const ParseCase cases[] = {
        {{}, {}, {}},
        {{"--out", "x", "a"}, {{"--out", "x"}}, {"a"}},
        {{"a", "--out=x", "b"}, {{"--out", "x"}}, {"a", "b"}},
        // A value is taken as it stands, a "=" or a leading dash in it too.
        {{"--out=a=b", "--out", "--batch"}, {{"--out", "a=b"}, {"--out", "--batch"}}, {}},
        {{"--leave-out", "011412Z", "--batch", "--leave-out=011500Z"},
         {{"--leave-out", "011412Z"}, {"--batch", ""}, {"--leave-out", "011500Z"}},
         {}},
        {{"-h", "-"}, {{"--help", ""}}, {"-"}},
        // "--" ends the options: what follows is an operand whatever it looks like.
        {{"--batch", "--", "--out", "-x", "--"}, {{"--batch", ""}}, {"--out", "-x", "--"}},
    };
    for (const ParseCase& c : cases) {
        const ParsedCommandLine parsed = parse_command_line(c.args, TABLE, "VERIFY");
        EXPECT_EQ(pairs_of(parsed.options), c.options) << testing::PrintToString(c.args);
        EXPECT_EQ(parsed.operands, c.operands) << testing::PrintToString(c.args);
    }
    // Given as "-h", asked for as "--help": the parser stores the long name, so callers need to
    // test for only one spelling.
    EXPECT_TRUE(option_given(parse_command_line({"a", "-h"}, TABLE, "VERIFY").options, "--help"));
    EXPECT_FALSE(option_given(parse_command_line({"a"}, TABLE, "VERIFY").options, "--help"));
}

TEST(CommandLine, RefusesWhatItCannotUseInOneLine) {
    // An empty value is refused in both forms, while "--batch=" is refused for its "=" alone,
    // though nothing follows it. "--ou" shows that a shortened name is not matched to "--out".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--settings=x"}, "--settings: not an option of VERIFY (VERIFY --help lists them)"},
        {{"a", "--colour", "b"}, "--colour: not an option of VERIFY (VERIFY --help lists them)"},
        {{"-x"}, "-x: not an option of VERIFY (VERIFY --help lists them)"},
        // A program without "-h" in its table does not take it.
        {{"--ou"}, "--ou: not an option of VERIFY (VERIFY --help lists them)"},
        {{"a", "--out"}, "--out needs a value (--out DIR)"},
        {{"--out="}, "--out needs a value (--out DIR)"},
        {{"--out", ""}, "--out needs a value (--out DIR)"},
        {{"--batch=yes"}, "--batch takes no value"},
        {{"--batch="}, "--batch takes no value"},
    };
    for (const auto& refused : cases) {
        expect_error<UsageError>([&] { parse_command_line(refused.first, TABLE, "VERIFY"); },
                                 refused.second);
    }
    // "-h" is known only through the table: TABLE accepts it by way of HELP_OPTION, and this
    // table, lacking that entry, refuses it.
    const CommandLineOption no_help[] = {{"--out", "DIR", ""}};
    expect_error<UsageError>([&] { parse_command_line({"-h"}, no_help, "make_fonts"); },
                             "-h: not an option of make_fonts (make_fonts --help lists them)");
    EXPECT_EQ(bad_value_message("--forcing", "abc", "core or everywhere"),
              "--forcing abc: it takes core or everywhere");
}

TEST(CommandLine, TakesItsOwnOptionsOutAndLeavesTheRestInOrder) {
    // "--keys", "x" and "--unknown" are not in the table and stay. Taking stops at "--", which
    // stays too, so the later "--out y" is left untouched and a second reader still sees where the
    // options end.
    std::vector<std::string> args = {"--keys",  "x",  "--out=o", "-h", "--unknown",
                                     "--batch", "--", "--out",   "y"};
    const std::vector<GivenOption> taken = take_options(args, TABLE);
    EXPECT_EQ(pairs_of(taken), (std::vector<std::pair<std::string, std::string>>{
                                   {"--out", "o"}, {"--help", ""}, {"--batch", ""}}));
    EXPECT_EQ(args, (std::vector<std::string>{"--keys", "x", "--unknown", "--", "--out", "y"}));

    // An unknown name is passed over, but a known option in the wrong form is refused here and not
    // left for the next reader.
    std::vector<std::string> bad = {"--keys", "--batch=1"};
    expect_error<UsageError>([&] { take_options(bad, TABLE); }, "--batch takes no value");
}

TEST(CommandLine, TakesAnOptionWithAValueWhereItStands) {
    static constexpr const char* NAMES[] = {"--init", "--export"};
    const std::vector<std::string> args = {"--export=out", "x", "--init", "w", "--init"};
    // The index before the call, the expected result, and the index after it.
    struct Step {
        size_t at;
        bool taken;
        OptionWithValue found;
        size_t at_after;
    } steps[] = {
        {0, true, {"--export", "out", true}, 0},
        {1, false, {}, 1},
        {2, true, {"--init", "w", true}, 3},
        {4, true, {"--init", "", false}, 4},
    };
    for (const Step& step : steps) {
        // When the value is a separate argument the index moves onto it, from 2 to 3 for "--init
        // w", so a caller's own increment then steps past it. With "--init" last there is no
        // value: the call still returns true, has_value is false and the index stays at 4.
        size_t at = step.at;
        OptionWithValue found;
        EXPECT_EQ(take_option_with_value(args, at, NAMES, found), step.taken) << step.at;
        EXPECT_EQ(found.name, step.found.name);
        EXPECT_EQ(found.value, step.found.value);
        EXPECT_EQ(found.has_value, step.found.has_value);
        EXPECT_EQ(at, step.at_after);
    }
    // An empty value after "=" counts as given, unlike a missing one; parse_command_line refuses
    // both.
    const std::vector<std::string> empty_value = {"--init="};
    size_t at = 0;
    OptionWithValue found;
    ASSERT_TRUE(take_option_with_value(empty_value, at, NAMES, found));
    EXPECT_TRUE(found.has_value);
    EXPECT_EQ(found.value, "");
}

TEST(CommandLine, HelpEntriesAlignTheirTextAndWrapIt) {
    // The text column is 25: two spaces, the 21 characters of "--printer-command CMD" and two
    // more. "--relative-vorticity VALUE" has 26, so its text starts on the next line. In the
    // "--keys" entry "itself," would bring the first line to 84 characters, so it wraps. An entry
    // without text ends at its name, with no trailing spaces.
    const CommandLineOption table[] = {
        {"--out", "DIR", "the folder to write into"},
        {"--printer-command", "CMD", "send the printer's bytes to a shell command's input"},
        {"--relative-vorticity", "VALUE", "short"},
        {"--keys", "SCRIPT",
         "keys and answer lines of a headless run: the script itself, @FILE for a script file, "
         "- for standard input"},
        {"--two", "", "first line\nsecond line"},
        {"--flag", "", ""},
    };
    EXPECT_EQ(option_help_lines(table),
              "  --out DIR              the folder to write into\n"
              "  --printer-command CMD  send the printer's bytes to a shell command's input\n"
              "  --relative-vorticity VALUE\n"
              "                         short\n"
              "  --keys SCRIPT          keys and answer lines of a headless run: the script\n"
              "                         itself, @FILE for a script file, - for standard input\n"
              "  --two                  first line\n"
              "                         second line\n"
              "  --flag\n");
}

TEST(CommandLine, TheVersionNamesTheProgramTheReleaseAndTheCommit) {
    const std::string text = version_text("KOVRA");
    // regex_match must cover the whole text, so a trailing newline would fail. The commit is at
    // least seven lowercase hex digits or the word "unknown".
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(KOVRA \d+\.\d+\.\d+ \(commit ([0-9a-f]{7,}|unknown)\))")))
        << text;
}

}  // namespace
