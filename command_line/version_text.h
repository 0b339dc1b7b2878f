// The version a program shows for --version.
#pragma once

#include <string>
#include <string_view>

// "KOVRA 1.0.0 (commit abc1234)": the project's version and the commit it was built from,
// "(commit unknown)" for a build from sources without their git history.
std::string version_text(std::string_view program);
