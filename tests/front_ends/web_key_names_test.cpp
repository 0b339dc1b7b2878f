// The web page's keys: every browser key name the page passes gives the key text that the
// key scripts (and so the window front end) give the same key; other names give nothing.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "forecast/front_ends/key_script.h"
#include "forecast/front_ends/web_key_names.h"

namespace {

std::string script_key(const std::string& script) {
    std::deque<KeyScriptItem> items;
    std::string error;
    EXPECT_TRUE(parse_key_script(script, items, &error)) << script << ": " << error;
    return items.size() == 1 ? items.front().text : "(not one key)";
}

}  // namespace

TEST(WebKeyNames, AreTheKeysOfTheScriptsAndTheWindow) {
    const std::pair<const char*, const char*> same_keys[] = {
        {"Enter", "{Enter}"},
        {"Escape", "{Esc}"},
        {"Backspace", "{Backspace}"},
        {"Tab", "{Tab}"},
        {" ", "{Space}"},
        {"ArrowUp", "{Up}"},
        {"ArrowDown", "{Down}"},
        {"ArrowLeft", "{Left}"},
        {"ArrowRight", "{Right}"},
        {"Home", "{Home}"},
        {"End", "{End}"},
        {"PageUp", "{PgUp}"},
        {"PageDown", "{PgDn}"},
        {"Insert", "{Ins}"},
        {"Delete", "{Del}"},
        {"F1", "{F1}"},
        {"F9", "{F9}"},
        {"F10", "{F10}"},
        {"c", "c"},
        {"P", "P"},
        {"~", "~"},
        {"{", "{{}"},
    };
    for (const auto& [name, script] : same_keys)
        EXPECT_EQ(web_key_text(name), script_key(script)) << name;
}

TEST(WebKeyNames, OthersMeanNothing) {
    for (const char* name : {"Shift", "Control", "F11", "F0", "F01", "F1x", "Unidentified", "",
                             "\xc3\xa9", "\x7f", "\t"})
        EXPECT_EQ(web_key_text(name), "") << name;
}
