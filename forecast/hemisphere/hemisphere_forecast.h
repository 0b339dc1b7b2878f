// The hemispheric forecast: the barotropic vorticity equation on the sphere over the Northern
// Hemisphere, the equator a wall, run from a HemisphereAnalysis and sampled at any points
// (KOVRA's grid points, say) as height changes since the start and absolute vorticity.
//
// The heights of the start come back exactly: a sample gives the change of the heights
// balanced with the forecast's streamfunction since the start, which the caller adds to its own
// analysis at those points, so a run of zero length is the analysis and persistence and
// forecast are scored alike.
//
// The model is spectral: the streamfunction is a sum of spherical harmonics of triangular
// truncation T, only those antisymmetric about the equator (n - m odd), so that it is zero on
// the equator; the products of the equation are formed on the northern rows of an alias-free
// Gaussian grid. It steps
//     (lap - F) d psi/dt = -J(psi, lap psi + f) - K (lap^2 - 4/a^4) lap psi,  F = f0^2/(g H),
// by leapfrog with a weak Robert-Asselin filter, the del^4 diffusion taken implicitly.
// docs/model.md, "The hemispheric model", gives the choices and their reasons.
#pragma once

#include <complex>
#include <vector>

#include "forecast/hemisphere/gaussian_grid.h"
#include "forecast/hemisphere/harmonic_modes.h"
#include "forecast/hemisphere/legendre_functions.h"
#include "model_grid/grid_projection.h"
#include "model_grid/hemisphere_analysis.h"

struct HemisphereSettings {
    int truncation = 42;                // triangular truncation T, 1..170
    bool equivalent_barotropic = true;  // the f0^2 / (g H) psi term
    double time_step_s = 0;             // s, a whole divisor of an hour; 0: 1800 s at T42, and
                                        // the largest divisor of an hour within 1800 * 42 / T
    double diffusion_efolding_h = 6;    // h, of the del^4 diffusion at n = T; 0: no diffusion
    double robert_filter = 0.02;        // the Robert-Asselin coefficient of the leapfrog
    double balance_latitude_deg = 20;   // degrees north: f is held at its value there to the
                                        // south in the linear balance
};

// The model's whole state: plain data, filled by start_hemisphere_model.
struct HemisphereModel {
    HemisphereSettings settings{};
    double forecast_hour = 0;  // h since the start

    GaussianGrid grid;                       // the northern rows of the alias-free Gaussian grid
    HarmonicModes modes;                     // the streamfunction's modes (n - m odd)
    HarmonicModes height_modes;              // the balanced heights' modes (n - m even)
    LegendreTable table;                     // P and H of modes at the grid's rows
    double time_step_s = 0;                  // s
    double deformation_term = 0;             // F = f0^2 / (g H), m-2; 0 when purely barotropic
    double diffusion_coefficient = 0;        // K, m4 s-1
    std::vector<double> laplacian;           // -n (n + 1) / a^2 of each mode, m-2
    std::vector<double> inverse_operator;    // 1 / (-n (n + 1) / a^2 - F) of each mode, m2
    std::vector<double> diffusion_leapfrog;  // the implicit diffusion's factor over 2 steps
    std::vector<double> diffusion_forward;   // and over one (the forward first step)
    std::vector<double> row_weight;          // 2 w / ((1 - mu^2) a) of each row, m-1
    // The linear balance z = (1/g) lapinv div(f grad psi) of one m: a matrix of rows
    // height_modes, columns modes, row-major from balance_first[m].
    std::vector<double> balance_matrix;  // m s
    std::vector<int> balance_first;

    std::vector<std::complex<double>> psi_start;     // m2 s-1, the streamfunction at the start
    std::vector<std::complex<double>> psi_previous;  // m2 s-1, one step back (leapfrog)
    std::vector<std::complex<double>> psi_now;       // m2 s-1
    long steps_taken = 0;

    // Work of a step, allocated at the start.
    std::vector<std::complex<double>> tendency;  // of (lap - F) psi, s-2
    std::vector<std::complex<double>> work_fourier;
    std::vector<double> work_rows;
};

struct HemisphereSample {
    std::vector<double> height_change_m;       // m, since the start, at each point
    std::vector<double> absolute_vorticity_s;  // s-1, at each point
};

struct HemisphereDiagnostics {
    double forecast_hour = 0;   // h since the start
    double kinetic_energy = 0;  // J m-2 over the hemisphere's area, per unit mass (m2 s-2)
    double enstrophy = 0;       // s-2, mean over the hemisphere
    // What the equivalent-barotropic equation conserves (the two above when F = 0):
    double total_energy = 0;         // m2 s-2, mean of (|grad psi|^2 + F psi^2) / 2
    double potential_enstrophy = 0;  // s-2, mean of (lap psi - F psi)^2 / 2
};

// Whether this build has the hemispheric model (it needs KISS FFT).
bool hemisphere_model_available();

// The model started from analysis: the streamfunction from its winds when it has them, else
// from its heights by the linear balance. Throws std::invalid_argument with one line when the
// analysis is not a usable hemisphere (rows, columns or values) or the settings cannot run.
HemisphereModel start_hemisphere_model(const HemisphereAnalysis& analysis,
                                       const HemisphereSettings& settings);

// The model started from a streamfunction given on its own Gaussian grid (the northern rows,
// north first, grid.longitudes columns): for the tests' analytic cases.
HemisphereModel start_hemisphere_model_from_streamfunction(const std::vector<double>& psi_grid,
                                                           const HemisphereSettings& settings);

// Steps the model on by hours (a whole number of its time steps; hours > 0). Throws
// std::invalid_argument with one line otherwise.
void advance_hemisphere_model(HemisphereModel& model, double hours);

// The state reached, at each point: the spectral sums evaluated at the point itself.
HemisphereSample sample_hemisphere_model(const HemisphereModel& model,
                                         const std::vector<grid_projection::LatLon>& points);

// Points a sample is taken at again and again (a run's grid points, every hour), with what the
// sums need there computed once: the Legendre functions of both sets of modes at each point's
// latitude and e^(i m lon) at its longitude. For the model it was made for, and any model of
// the same truncation.
struct HemispherePoints {
    std::vector<grid_projection::LatLon> points;
    std::vector<double> stream_legendre;      // point k's P of modes, from k * modes.count()
    std::vector<double> height_legendre;      // point k's P of height_modes, from k * their count
    std::vector<std::complex<double>> turns;  // point k's e^(i m lon), from k * (T + 1)
};
HemispherePoints hemisphere_points(const HemisphereModel& model,
                                   const std::vector<grid_projection::LatLon>& points);
// The same sample as at points.points, bit for bit.
HemisphereSample sample_hemisphere_model(const HemisphereModel& model,
                                         const HemispherePoints& points);

HemisphereDiagnostics hemisphere_diagnostics(const HemisphereModel& model);

// The grid and its rows that start_hemisphere_model would use for settings.
GaussianGrid hemisphere_model_grid(const HemisphereSettings& settings);
