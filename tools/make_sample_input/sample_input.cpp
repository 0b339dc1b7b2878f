#include "model_input_file.h"

#include <bit>
#include <cstring>

using namespace grid_projection;

SampleInput sample_from_eta(const EtaAnalysis& eta) {
    SampleInput s;
    for (int j = 1; j <= MODEL_ROWS; ++j) {
        for (int i = 1; i <= MODEL_COLUMNS; ++i) {
            const GridPoint g{static_cast<double>(i), static_cast<double>(j)};
            const double lat = grid_to_latlon(g).lat_deg;
            s.height_m[j - 1][i - 1] = static_cast<float>(eta_height_at(eta, grid_to_grid6(g)));
            s.coriolis_per_s[j - 1][i - 1] = static_cast<float>(coriolis_parameter(lat));
            s.map_factor[j - 1][i - 1] = static_cast<float>(map_factor(lat));
        }
    }
    return s;
}

namespace {

void put_float(std::vector<uint8_t>& out, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(bits >> (8 * b)));
}

void put_block(std::vector<uint8_t>& out, const ModelField& field) {
    for (const auto& row : field)
        for (float v : row) put_float(out, v);
}

void put_constant_records(std::vector<uint8_t>& out, int records, float v) {
    for (int k = 0; k < records * 25; ++k) put_float(out, v);
}

}  // namespace

std::vector<uint8_t> model_input_bytes(const SampleInput& sample) {
    std::vector<uint8_t> out;
    out.reserve(MODEL_RECORD_BYTES * MODEL_RECORD_COUNT);
    put_block(out, sample.height_m);                     // 1-20
    put_block(out, sample.coriolis_per_s);               // 21-40
    put_block(out, sample.map_factor);                   // 41-60
    put_constant_records(out, 40, 0.0f);                 // 61-100
    put_constant_records(out, 20, MISSING_INPUT_VALUE);  // 101-120: no analysis 12 hours earlier
    put_constant_records(out, 20, MISSING_INPUT_VALUE);  // 121-140: no balance heights
    put_constant_records(out, 20, 0.0f);                 // 141-160
    put_float(out, sample.analysis_parameters);          // 161
    for (int k = 1; k < 25; ++k) put_float(out, 0.0f);
    return out;
}
