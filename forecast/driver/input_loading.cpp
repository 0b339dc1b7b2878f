// The loading follows the order a run has always had: the screen and the picture, the
// geometry file's header (its grid size checked), the fonts, the rest of the geometry, then
// the input file. The input file's 161 records are read through the file services and taken
// apart by the input file's one reader (input_from_bytes) before the model sets its initial
// state from them.
#include "forecast/driver/input_loading.h"

#include <cstdint>
#include <iostream>
#include <vector>

#include "forecast/data_files/map_geometry_file.h"
#include "forecast/driver/foreign_input.h"
#include "forecast/maps/screen_table.h"
#include "forecast/model/initial_state.h"
#include "forecast/services/files.h"

ModelStatus load_model_fields(ModelGrid& grid, const RunSettings& settings, FileTable& files,
                              int input_file, const ForecastDisplay& display) {
    if (check_model_settings(settings) || check_grid_size(grid.grid_columns, grid.grid_rows)) {
        return ModelStatus::settings_refused;
    }
    const long records = record_count(files, input_file);  // refuses a file not open
    const std::string name = files.open.at(input_file).name;
    const char* foreign =
        records > 0 ? foreign_file_kind(read_record(files, input_file, 1)) : nullptr;
    const std::string bring_in =
        foreign ? name + " is a " + foreign + " file: bring it in with INGEST" : std::string();
    if (records < INPUT_RECORD_COUNT) {
        if (foreign) {
            throw ServiceError(bring_in);
        }
        throw ServiceError(name + " holds " + std::to_string(records) +
                           (records == 1 ? " record" : " records") + "; a KOVRA input file has " +
                           std::to_string(INPUT_RECORD_COUNT) +
                           " (make one with ANALYZE or INGEST)");
    }
    if (foreign) {
        // The run goes on as for any file (its bytes as heights are most likely bad heights,
        // which the model's stop shows on the screen); the line says where the file belongs.
        std::cerr << "KOVRA: " << bring_in << "\n";
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(INPUT_RECORD_COUNT) * INPUT_RECORD_LENGTH);
    for (int r = 1; r <= INPUT_RECORD_COUNT; ++r) {
        const auto record = read_record(files, input_file, r);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return set_initial_state(grid, settings, input_from_bytes(bytes, name), name, display);
}

void load_input_data(KovraRun& run, const ForecastDisplay& display) {
    VirtualPc& pc = run.pc;
    DriverState& d = run.driver;
    MapGeometry& g = run.geometry;
    const RunSettings& s = run.settings;
    const ScreenTable& screen = screen_table(run.display.screen_mode);

    set_video_mode(pc, screen.video_mode);

    load_image(pc, map_picture_name(run.display), layout_picture(run.pictures, run.display));

    const int geometry_file = open_text_input(pc.files, MAP_GEOMETRY_FILE);
    const MapFrameEdges frame = read_geometry_header(pc.files, geometry_file, g);

    load_letter_font(pc, run.fonts);
    load_digit_font(pc, run.fonts);

    if (screen.window_set_while_loading) {
        const WorldRectangle& w = screen.full_size_window;
        set_world_window(pc, w.x1, w.y1, w.x2, w.y2);
    }

    read_grid_positions(pc.files, geometry_file, g);
    close_file(pc.files, geometry_file);

    set_map_frame(g, frame);

    run.grid.grid_columns = g.grid_columns;
    run.grid.grid_rows = g.grid_rows;

    if (d.input_file_name.empty()) {
        throw ServiceError(
            "no input file was named: type the name of a *.50R file at the question, or name "
            "one in file2");
    }
    d.input_file = open_record_file(pc.files, d.input_file_name, INPUT_RECORD_LENGTH);
    const ModelStatus status = load_model_fields(run.grid, s, pc.files, d.input_file, display);
    if (status == ModelStatus::settings_refused) {
        throw ServiceError("cannot start the forecast from " + d.input_file_name +
                           ": the model refused the run settings of KOVRA.d or the grid size "
                           "of BARODATA.D");
    }
}
