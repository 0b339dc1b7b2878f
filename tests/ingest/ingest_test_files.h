// Source files the INGEST tests write with the libraries themselves: GRIB 2 through ecCodes
// and CF netCDF through the netCDF C library, holding analytic fields.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ingest/source_analysis.h"

// A field of latitude and longitude (degrees).
using AnalyticField = std::function<double(double lat, double lon)>;

// A 500 hPa field as GRIB 2 on a grid made from an ecCodes sample ("regular_ll_pl_grib2",
// "polar_stereographic_pl_grib2", "lambert_bf_grib2"), the grid set by the key settings
// given; the values are the field at the points where ecCodes places them.
struct GribGrid {
    std::string sample;
    std::vector<std::pair<std::string, double>> numbers;  // keys set as doubles, in order
    std::vector<std::pair<std::string, long>> integers;   // keys set as longs, first
    long points = 0;                                      // columns x rows
};
// 60 km Lambert conformal, tangent at 50 N, 105 W: a continental grid that holds the whole
// model grid (150 x 115 points from 8 N, 142 W).
GribGrid lambert_60km_grid();

// product: keys of the product definition set before the parameter and level (an ensemble
// member: productDefinitionTemplateNumber 1, typeOfEnsembleForecast, perturbationNumber).
using ProductKeys = std::vector<std::pair<std::string, long>>;
void append_grib2(const std::string& path, const GribGrid& grid, const std::string& short_name,
                  long level, long date, long time, const AnalyticField& field,
                  const ProductKeys& product = {});

// The 500 hPa wind of east and north components as two GRIB 2 messages (u, v); with
// grid_relative the components are turned to the grid's own axes, found from the positions of
// the neighbouring points, and the messages say so (uvRelativeToGrid).
void append_grib2_wind(const std::string& path, const GribGrid& grid, long date, long time,
                       const AnalyticField& east, const AnalyticField& north, bool grid_relative);

// A regular latitude/longitude CF netCDF file, or (projected) one on a polar stereographic
// grid of the model's projection with 2-D latitude and longitude and the wind as x_wind and
// y_wind along its axes.
struct NetcdfLayout {
    double lat0 = 10, lat_step = 1;  // degrees; rows from lat0
    int rows = 71;
    double lon0 = 190, lon_step = 1;  // degrees east
    int columns = 131;
    std::vector<double> levels_hpa = {850, 500, 250};
    std::string level_units = "hPa";
    std::vector<double> times;  // hours since 2007-01-24 00:00:00; empty: no time axis
    int members = 0;            // 0: no member axis
    std::string height_name = "z";
    std::string height_standard_name = "geopotential_height";
    std::string height_units = "m";
    double height_factor = 1;  // stored value = height in m * factor
    bool packed = false;       // store as short with scale_factor and add_offset
    bool winds = false;
    bool netcdf4 = false;    // the HDF5-based format instead of the classic one
    bool projected = false;  // columns x rows from model point (i0, j0), rows northward
    double i0 = -2, j0 = 23, step = 0.5;
    // height (m), u, v (m/s) at a time (hours), member, latitude and longitude
    std::function<double(double, int, double, double)> height;
    std::function<double(double, int, double, double)> u, v;
};
void write_netcdf(const std::string& path, const NetcdfLayout& layout);
