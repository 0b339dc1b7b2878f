// Hemispheric companions (MMDDHHZ.hemisphere.nc) for tests: CDL text in the companion's layout,
// made into a netCDF file by ncgen (netcdf-bin). Tests that need one skip where ncgen is absent.
#pragma once

#include <filesystem>
#include <string>

struct CompanionFixture {
    int year = 2011, month = 1, day = 15, hour = 12;  // the valid time
    int rows = 19;                                    // 90 N to the equator, 5 degrees apart
    int columns = 72;                                 // 0 to 355 E, 5 degrees apart
};

// The CDL text: heights 5600 m less 4 m a degree of latitude, a westerly wind.
std::string companion_cdl(const CompanionFixture& fixture);

// Writes path from companion_cdl with ncgen; false, writing nothing, when ncgen is not there.
// A failing ncgen fails the calling test.
bool write_companion_fixture(const std::filesystem::path& path, const CompanionFixture& fixture);
