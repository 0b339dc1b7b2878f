// The texts of the forecast file: its time units and its domain.
#include <cstdio>

#include "forecast/forecast_netcdf/forecast_netcdf.h"

std::string hours_since_text(const ReferenceTime& reference) {
    char text[64];
    // ReferenceTime goes no finer than the hour, so minutes and seconds are fixed zeros. The
    // padding turns month 3 into 03.
    std::snprintf(text, sizeof text, "hours since %04d-%02d-%02d %02d:00:00", reference.year,
                  reference.month, reference.day, reference.hour);
    return text;
}

std::string grid_domain_text(int columns, int rows) {
    char text[200];
    // Only the two counts vary; spacing, latitude, orientation and pole are literal words that
    // must be kept in step with the grid's placement by hand.
    std::snprintf(text, sizeof text,
                  "%d x %d points 254 km apart at 60 N on a polar stereographic projection true "
                  "at 60 N, oriented 105 W, the north pole at grid point (13, -8)",
                  columns, rows);
    return text;
}
