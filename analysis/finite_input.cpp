/*
 * Searches the fields in the order of its table, row by row, then the packed parameters, and stops
 * at the first NaN or infinity, whose place it returns as text. The missing marker -99 is finite
 * and passes.
 */
#include "analysis/finite_input.h"

#include <cmath>

std::optional<std::string> first_non_finite(const ModelInput& input) {
    struct Block {
        const GridField* field;
        int first_record;
        const char* name;
    } blocks[] = {
        {&input.height_analysis, HEIGHT_ANALYSIS_RECORD, "height analysis"},
        {&input.coriolis, CORIOLIS_RECORD, "Coriolis parameter"},
        {&input.map_factor, MAP_FACTOR_RECORD, "map factor"},
        {&input.initial_height_change, INITIAL_HEIGHT_CHANGE_RECORD, "12-hour height change"},
        {&input.balance_heights, BALANCE_HEIGHT_RECORD, "balance heights"}};
    for (const Block& block : blocks) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
                if (!std::isfinite((*block.field)(i, j))) {
                    // Row 1 lies in the block's first record, hence the -1: row 7 of a block
                    // starting at record 41 is record 47.
                    return std::string(block.name) + " at column " + std::to_string(i) + ", row " +
                           std::to_string(j) + " (record " +
                           std::to_string(block.first_record + j - 1) + ")";
                }
            }
        }
    }
    if (!std::isfinite(input.analysis_parameters)) {
        return std::string("analysis parameters (record 161)");
    }
    return std::nullopt;
}
