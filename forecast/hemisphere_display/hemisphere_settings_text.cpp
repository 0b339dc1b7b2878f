/*
 * Puts the truncation and the barotropic choice into words, either as separate lines or as one
 * phrase, from the same two settings.
 */
#include "forecast/hemisphere_display/hemisphere_settings_text.h"

std::vector<std::string> hemisphere_settings_lines(const HemisphereSettings& settings) {
    return {
        "truncation T" + std::to_string(settings.truncation),
        std::string("equivalent_barotropic ") + (settings.equivalent_barotropic ? "on" : "off")};
}

std::string hemisphere_summary(const HemisphereSettings& settings) {
    return "hemispheric barotropic, T" + std::to_string(settings.truncation) +
           (settings.equivalent_barotropic ? ", equivalent barotropic" : ", plain barotropic");
}
