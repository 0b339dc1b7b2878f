// The 500 hPa flow as a level of an equivalent-barotropic atmosphere.
//
// The wind keeps one direction at every level and its speed is A(p) times the vertical mean,
// V(p) = A(p) Vm, with the mean of A over the column equal to 1. Averaging the vorticity
// equation over the column (zeta = A zeta_m, the stretching term integrated to what the
// boundaries give) leaves
//   d zeta_m / dt + <A^2> Vm . grad zeta_m + Vm . grad f = D,
// the relative vorticity carried by <A^2> Vm and the planetary vorticity by Vm. At the level p
// with A(p) the wind and vorticity there are A(p) times the mean ones, and the same equation
// times A(p) reads
//   d zeta / dt + (<A^2> / A(p)) V . grad zeta + V . grad f = A(p) D:
// the planetary vorticity keeps its full advection at every level; only the relative
// vorticity is carried by <A^2> / A(p) times the level's own wind. At the equivalent-barotropic
// level, where A = <A^2>, the factor is 1 and the equation is the barotropic one.
//
// The profile: the wind grows linearly with falling pressure from 0 at the surface to the
// tropopause (the thermal wind the same in every layer, no surface geostrophic wind), with the
// surface and tropopause pressures of the standard atmosphere (1013.25 hPa, 226.32 hPa at
// 11 km). With x = (ps - p) / (ps - pt) from 0 to 1, A = 2x, so <A> = 1 and <A^2> = 4/3; the
// equivalent-barotropic level is x = 2/3, p* = ps - (2/3)(ps - pt) = 488.6 hPa. At 500 hPa
// A = 1.304, and the relative vorticity's advection is 4/3 / 1.304 = 1.022 times the one of the
// 500 hPa wind.
#pragma once

constexpr double SURFACE_PRESSURE_HPA = 1013.25;    // standard atmosphere, sea level
constexpr double TROPOPAUSE_PRESSURE_HPA = 226.32;  // standard atmosphere, 11 km
constexpr double MODEL_LEVEL_PRESSURE_HPA = 500.0;  // the level the model forecasts

// A(p): the wind at p (hPa, between the tropopause and the surface) over the column's mean.
constexpr double wind_profile_factor(double pressure_hpa) {
    const double x =
        (SURFACE_PRESSURE_HPA - pressure_hpa) / (SURFACE_PRESSURE_HPA - TROPOPAUSE_PRESSURE_HPA);
    return 2.0 * x;
}

// <A^2>, the mean over the column of A squared: 4 times the mean of x^2 over 0..1.
constexpr double MEAN_SQUARED_WIND_FACTOR = 4.0 / 3.0;

// <A^2> / A(500 hPa): the factor of the relative vorticity's advection at the model's level.
constexpr float EQUIVALENT_BAROTROPIC_FACTOR =
    float(MEAN_SQUARED_WIND_FACTOR / wind_profile_factor(MODEL_LEVEL_PRESSURE_HPA));
