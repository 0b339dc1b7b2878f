/*
 * Joins the program's name with the two strings that build_version.h declares.
 */
#include "command_line/version_text.h"
#include "command_line/build_version.h"

std::string version_text(std::string_view program) {
    return std::string(program) + " " + BUILD_VERSION + " (commit " + BUILD_COMMIT + ")";
}
