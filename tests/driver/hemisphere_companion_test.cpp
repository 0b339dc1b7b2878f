// KOVRA's reading of a hemispheric companion, through the netCDF module.
#include <gtest/gtest.h>

#include <fstream>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "hemisphere_file/hemisphere_file.h"
#include "model_grid/input_file.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(HemisphereCompanion, IsReadThroughTheModuleOrRefusedInOneLineNamingIt) {
    ScratchFolder folder;
    HemisphereAnalysis written;
    written.latitudes_deg = {90, 45, 0};
    written.longitudes_deg = {0, 120, 240};
    // Three latitudes by three longitudes need nine heights, one latitude after another. The first
    // three are equal because all longitudes meet at the pole.
    written.height_m = {5100, 5100, 5100, 5500, 5520, 5540, 5880, 5870, 5860};
    written.year = 1996;
    written.month = 1;
    written.day = 9;
    written.hour = 12;
    const std::string path = folder.file("010912Z.hemisphere.nc");
    write_hemisphere_file(path, written, {"a.grib2", "test"});
    const HemisphereAnalysis read = read_hemisphere_companion(path);
    EXPECT_EQ(read.latitudes_deg, written.latitudes_deg);
    EXPECT_EQ(read.height_m, written.height_m);
    // No winds were set before writing, so they must come back empty rather than as zeros.
    EXPECT_TRUE(read.u_ms.empty());
    EXPECT_EQ(read.hour, 12);

    const std::string missing = folder.file("010900Z.hemisphere.nc");
    expect_error<InputFileError>([&] { read_hemisphere_companion(missing); },
                                 missing + ": No such file or directory");
    const std::string text = folder.file("text.hemisphere.nc");
    // The unnamed stream is destroyed at the end of this statement, which puts the text on disk
    // before the read.
    std::ofstream(text) << "no netCDF";
    // The file exists but is not netCDF, so the cause is the library's own wording behind the
    // path.
    expect_error<InputFileError>([&] { read_hemisphere_companion(text); },
                                 text + ": NetCDF: Unknown file format");
}

}  // namespace
