#include "forecast/driver/foreign_input.h"

#include <algorithm>
#include <string_view>

namespace {

bool begins_with(std::span<const uint8_t> bytes, std::string_view signature) {
    return bytes.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes.begin(),
                      [](char s, uint8_t b) { return static_cast<uint8_t>(s) == b; });
}

}  // namespace

const char* foreign_file_kind(std::span<const uint8_t> first_bytes) {
    if (begins_with(first_bytes, "GRIB"))
        return "GRIB";
    // Classic and 64-bit offset netCDF, and netCDF-4 (an HDF5 file).
    for (std::string_view signature :
         {std::string_view("CDF\x01", 4), std::string_view("CDF\x02", 4),
          std::string_view("\x89HDF", 4)}) {
        if (begins_with(first_bytes, signature))
            return "netCDF";
    }
    return nullptr;
}
