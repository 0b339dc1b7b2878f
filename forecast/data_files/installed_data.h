// The folder of the data that came with the installation: KOVRA copies a working folder from
// it (--init), and VERIFY reads the settings, geometry, fonts and pictures from it when the
// current folder has none.
#pragma once

#include <filesystem>

// The folder the installation data is copied from. When the program runs from a build tree
// (a CMakeCache.txt in a folder above it), the data/ folder of that tree's sources; otherwise
// <prefix>/share/kovra beside the executable's bin folder, then the folder the build was
// configured to install into. Empty when none of them holds "KOVRA.d".
std::filesystem::path find_installed_data(const std::filesystem::path& executable);
