// Where the data that came with the installation lies, for every program that reads it: KOVRA's
// working files (KOVRA --init copies them, VERIFY reads them when the current folder has none)
// and the station table of `process`.
//
// A program looks, in this order:
//   1. <its bin folder>/../share/<folder>, so that an installation moved or made with
//      `cmake --install build --prefix P` finds its own data;
//   2. the data/ folder of the source tree, when the program runs inside a build tree (a
//      CMakeCache.txt in a folder above it names the tree's sources);
//   3. <the configured prefix>/share/<folder>, the place the build was made to install into.
// A place counts only when it holds the file that marks it (KOVRA.d, world.stn).
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// The running program's own file (/proc/self/exe), or argv0 made absolute where that cannot be
// read.
std::filesystem::path running_program(const char* argv0);

// The first of the places above that holds marker: folder is the installed folder's name under
// share/ ("kovra", "world"). Empty when none does.
std::filesystem::path find_data_folder(const std::filesystem::path& executable,
                                       std::string_view folder, std::string_view marker);

// KOVRA's installed data: the folder holding KOVRA.d, empty when there is none.
std::filesystem::path find_installed_data(const std::filesystem::path& executable);

// The station table world.stn of the places above; where none holds one, the configured
// <prefix>/share/world/world.stn, so that a refusal names the place it was expected.
std::filesystem::path find_station_table(const std::filesystem::path& executable);

// The places a module of KOVRA's (the window, the netCDF writer) may lie, in the order they are
// tried: beside the running program, in lib/kovra next to the program's folder, and in the
// configured <libdir>/kovra.
std::vector<std::filesystem::path> module_places(std::string_view module_file);
