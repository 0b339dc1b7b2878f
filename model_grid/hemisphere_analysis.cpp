/*
 * Replaces a closing .50R or .50r with the companion's suffix; any other ending is kept, so a.txt
 * becomes a.txt.hemisphere.nc.
 */
#include "model_grid/hemisphere_analysis.h"

std::string hemisphere_companion_name(std::string_view input_file_name) {
    std::string name(input_file_name);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = name.substr(dot + 1);
        if (extension.size() == 3 && extension[0] == '5' && (extension[1] == '0') &&
            (extension[2] == 'R' || extension[2] == 'r'))
            name.erase(dot);
    }
    return name + ".hemisphere.nc";
}
