// Running INGEST in the test process and reading back what it wrote.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ingest/ingest_run.h"
#include "model_grid/grid_projection.h"
#include "tests/support/scratch_folder.h"

namespace ingest_test {

namespace fs = std::filesystem;

struct IngestRun {
    int status;
    std::string out, err;
};

inline IngestRun ingest(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run_ingest(args, out, err);
    return {status, out.str(), err.str()};
}

// The written input file: value i (1..25) of record r (1..161).
struct InputFile {
    std::vector<uint8_t> bytes;
    explicit InputFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    float at(int record, int i) const {
        uint32_t bits = 0;
        const size_t p = static_cast<size_t>(record - 1) * 100 + static_cast<size_t>(i - 1) * 4;
        for (int b = 0; b < 4; ++b) bits |= static_cast<uint32_t>(bytes[p + b]) << (8 * b);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Block starting at record first: grid point (i, j).
    float block(int first, int i, int j) const { return at(first + j - 1, i); }
};

inline grid_projection::LatLon model_point(int i, int j) {
    return grid_projection::grid_to_latlon({double(i), double(j)});
}

// A 500 hPa height field with waves of synoptic scale: a poleward fall of 600 m, wavenumbers
// 3 and 5 around the latitude circles. Degrees in, metres out.
inline double wavy_height(double lat, double lon) {
    const double p = lat * std::numbers::pi / 180, l = lon * std::numbers::pi / 180;
    return 5800.0 - 600.0 * std::sin(p) * std::sin(p) + 120.0 * std::cos(p) * std::sin(5 * l) +
           60.0 * std::sin(2 * p) * std::cos(3 * l);
}

// The bytes of a file, with the octets at offset `at` of the first section `number` replaced.
inline void damage(const fs::path& path, int number, size_t at,
                   const std::vector<uint8_t>& octets) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t section = 16;
    if (number == 0) {
        section = 0;
    } else {
        while (bytes[section + 4] != number)
            section += (size_t(bytes[section]) << 24) | (size_t(bytes[section + 1]) << 16) |
                       (size_t(bytes[section + 2]) << 8) | bytes[section + 3];
    }
    std::copy(octets.begin(), octets.end(), bytes.begin() + static_cast<long>(section + at));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

inline std::string data_file(const std::string& name) {
    return "data/grib/" + name;
}

}  // namespace ingest_test
