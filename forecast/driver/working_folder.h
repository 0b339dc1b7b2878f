// Working folders. KOVRA reads its settings, hand-over file, geometry, fonts, pictures and
// input files from the current directory, as it always has; `KOVRA --init DIR` makes such a
// folder by copying the data that came with the installation (installed_data.h finds it).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// True for the names of the files KOVRA reads in its working folder, in any letter case:
// KOVRA.d, file2, BARODATA.D, letter.d, num.d, the map pictures and every *.50R.
bool is_working_file_name(const std::string& name);

// The files of a data folder that a working folder needs, sorted by name.
std::vector<std::filesystem::path> working_files(const std::filesystem::path& data);

// Copies the working files of data into folder (made when missing). Refuses, before copying
// anything, when a file of the same name (in any letter case) is already there. Failures are
// ServiceErrors naming the folder or file. Returns the names copied.
std::vector<std::string> make_working_folder(const std::filesystem::path& data,
                                             const std::filesystem::path& folder);
