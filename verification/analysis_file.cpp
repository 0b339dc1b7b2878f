/*
 * Reads one height analysis into an AnalysisFile and compares the grids of two such files.
 * read_analysis_file goes from the cheap checks to the costly ones: file size, valid time in the
 * name, the read itself, then a trial start of the model on the data. The failures it finds on the
 * way leave as VerifyError, so a caller gets either a checked analysis or an exception. The hour
 * field is not set here and keeps its 0.
 */
#include "verification/analysis_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "forecast/model/initial_state.h"
#include "verification/verify_error.h"

namespace {

// The settings with which the model checks a height analysis.
RunSettings height_analysis_settings() {
    RunSettings s;
    s.smooth_every = 1;
    s.time_step_seconds = 3600;
    s.initial_field_source = 0;
    return s;
}

// Map factors of one placement written by different programs agree to a few units of the
// last place of a float; a grid moved by even one point differs by a percent or more.
constexpr double SAME_GRID_TOLERANCE = 1e-4;

}  // namespace

AnalysisFile read_analysis_file(const std::string& path) {
    AnalysisFile analysis;
    analysis.path = path;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        throw VerifyError(path + ": cannot read the analysis: " + error.message());
    }
    // An empty file passes this test, since 0 is a multiple of the record length; it is left to
    // the reader below.
    if (bytes % INPUT_RECORD_LENGTH != 0) {
        throw VerifyError(path + ": " + std::to_string(bytes) +
                          " bytes is not a whole number of 100-byte records of 25 x 20 grid "
                          "rows: a file of another grid size");
    }
    const std::optional<ValidTime> time = valid_time_from_name(path);
    if (!time) {
        throw VerifyError(path +
                          ": the name gives no valid time: analyses are named MMDDHHZ "
                          "(month, day, hour UTC), for example 010512Z.50R");
    }
    analysis.time = *time;
    analysis.name = valid_time_text(*time);
    try {
        analysis.input = read_input_file(path);
    } catch (const InputFileError& e) {
        throw VerifyError(e.what());
    }

    // This grid is scratch: only the status of the trial start counts. The callback keeps the
    // model's message in refusal, because the exception is thrown after set_initial_state has
    // returned.
    ModelGrid grid;
    std::string refusal;
    ForecastDisplay display;
    display.stop_unusable_heights = [&](const std::string& first, const std::string&) {
        refusal = unpadded_message_line(first);
    };
    if (set_initial_state(grid, height_analysis_settings(), analysis.input, path, display) !=
        ModelStatus::ok) {
        throw VerifyError(path + ": " + refusal);
    }
    return analysis;
}

void check_same_grid(const AnalysisFile& first, const AnalysisFile& later, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const double a = first.input.map_factor(i, j);
            const double b = later.input.map_factor(i, j);
            // Written as a negated <= so that a NaN in either file counts as a mismatch. With a
            // factor of 1.0 in the first file, 1.00005 passes and 1.001 is refused.
            if (!(std::fabs(a - b) <= SAME_GRID_TOLERANCE * std::fabs(a))) {
                char where[160];
                std::snprintf(where, sizeof where, "map factor %.5g against %.5g at i %d, j %d", b,
                              a, i, j);
                throw VerifyError(later.path + ": lies on another grid than " + first.path + " (" +
                                  where + ")");
            }
        }
    }
}
