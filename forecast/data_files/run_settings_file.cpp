/*
 * Fills the settings record from pairs of label and number, through a table of field addresses.
 */
#include "forecast/data_files/run_settings_file.h"

RunSettings read_run_settings(FileTable& files, int settings_file) {
    RunSettings s;
    // The order here is the file's order: two entries swapped would take each other's numbers
    // without any error.
    float* const fields[] = {&s.map_layout,          &s.plot_heights,      &s.plot_vorticity,
                             &s.screen_mode,         &s.smooth_every,      &s.allowed_error_growth,
                             &s.smoothing_parameter, &s.time_step_seconds, &s.initial_field_source};
    for (float* field : fields) {
        read_item_text(files, settings_file);  // the label, not used
        *field = read_item_number(files, settings_file);
    }
    return s;
}
