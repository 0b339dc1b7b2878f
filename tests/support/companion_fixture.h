// Hemispheric companions (MMDDHHZ.hemisphere.nc) for tests: CDL text in the companion's layout,
// made into a netCDF file by ncgen (netcdf-bin), which makes any other CDL text a file too. Tests
// that need one skip where ncgen is absent.
#pragma once

#include <filesystem>
#include <string>

struct CompanionFixture {
    int year = 2011, month = 1, day = 15, hour = 12;  // the valid time
    int rows = 19;                                    // 90 N to the equator, 5 degrees apart
    int columns = 72;                                 // 0 to 355 E, 5 degrees apart
    double wave_m = 0;                                // amplitude of a wave 4 on the heights
    bool winds = true;                                // with u and v
};

// The CDL text: heights 5800 m at the equator falling as sin^2 of the latitude to 5400 m at the
// pole, with wave_m sin(2 lat) cos(4 lon) on them; the winds a solid-body westerly of 10 m s-1
// at the equator (10 cos(lat)), which the hemispheric model keeps as it is.
std::string companion_cdl(const CompanionFixture& fixture);

// Writes path from companion_cdl with ncgen; false, writing nothing, when ncgen is not there.
// A failing ncgen fails the calling test.
bool write_companion_fixture(const std::filesystem::path& path, const CompanionFixture& fixture);

// ncgen on the PATH, or an empty path.
std::filesystem::path find_ncgen();

// Writes path from any CDL text with ncgen, as a file of kind "classic" or "nc4"; false,
// writing nothing, when ncgen is not there. A failing ncgen fails the calling test.
bool write_ncgen_file(const std::filesystem::path& path, const std::string& cdl,
                      const std::string& kind = "classic");
