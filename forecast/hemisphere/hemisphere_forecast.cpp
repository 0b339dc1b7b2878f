/*
 * Builds the spectral model, steps it forward and evaluates it at points, with everything kept in
 * one HemisphereModel. empty_model checks the settings and fills the grid, tables and factors of
 * each mode; set_start then puts the same streamfunction in the three psi vectors. Advancing
 * repeats step, which changes psi_previous, psi_now and steps_taken while psi_start stays fixed.
 * Samples turn psi_now less psi_start into height changes through the balance matrices, and
 * psi_now alone into vorticity. Unusable settings and run lengths throw std::invalid_argument.
 */
#include "forecast/hemisphere/hemisphere_forecast.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

#include "forecast/hemisphere/analysis_on_grid.h"
#include "forecast/hemisphere/harmonic_transform.h"
#include "forecast/hemisphere/hemisphere_balance.h"
#include "forecast/hemisphere/vorticity_tendency.h"

using Complex = std::complex<double>;

namespace {

constexpr double RADIUS = grid_projection::EARTH_RADIUS_KM * 1000;  // m
constexpr int HIGHEST_TRUNCATION = 170;

// The equivalent depth of the atmosphere's external mode, of the order of its density scale
// height R T0 / g with T0 = 273.15 K, and the Coriolis parameter at 45 N: F = f0^2 / (g H),
// a deformation radius sqrt(g H) / f0 of about 2700 km.
constexpr double DRY_AIR_GAS_CONSTANT = 287.05;      // J kg-1 K-1
constexpr double SCALE_HEIGHT_TEMPERATURE = 273.15;  // K

// The depth is about 7995 m, and g cancels in the quotient: F = f0^2 / (R T0). With f0 near
// 1.03e-4 s-1 that is about 1.36e-13 m-2.
double deformation_term() {
    const double depth = DRY_AIR_GAS_CONSTANT * SCALE_HEIGHT_TEMPERATURE / STANDARD_GRAVITY;
    const double f0 = 2 * grid_projection::EARTH_ROTATION_RATE * std::sin(std::numbers::pi / 4);
    return f0 * f0 / (STANDARD_GRAVITY * depth);
}

[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("hemispheric model: " + what);
}

// %g writes 0.02 as "0.02", where std::to_string would give "0.020000" in the messages.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The order of the tests matters: the range test turns away NaN and zero before the conversion to
// int and the remainder. 1200 passes, while 1350 fails as 3600 % 1350 is 900.
bool divides_an_hour(double seconds) {
    return seconds >= 1 && seconds <= 3600 && seconds == std::floor(seconds) &&
           3600 % int(seconds) == 0;
}

double chosen_time_step(const HemisphereSettings& settings) {
    if (settings.time_step_s != 0)
        return settings.time_step_s;
    // The limit shrinks as T grows, and the search downwards finds the largest divisor of 3600
    // under it. T = 63 gives 1200 s exactly; T = 85 gives a limit of 889.4 s and so a step of 720
    // s, since 900 is too long.
    const double within = 1800.0 * 42 / settings.truncation;
    for (int seconds = 3600; seconds > 1; --seconds)
        if (3600 % seconds == 0 && seconds <= within)
            return seconds;
    return 1;
}

// The real-valued limits are written as negated comparisons so that NaN, which fails every
// comparison, is refused as well.
void check_settings(const HemisphereSettings& s) {
    if (s.truncation < 1 || s.truncation > HIGHEST_TRUNCATION)
        refuse("truncation " + std::to_string(s.truncation) + " is outside 1.." +
               std::to_string(HIGHEST_TRUNCATION));
    if (s.time_step_s != 0 && !divides_an_hour(s.time_step_s))
        refuse("time step " + number(s.time_step_s) + " s is not a whole divisor of an hour");
    if (!(s.diffusion_efolding_h >= 0) || !std::isfinite(s.diffusion_efolding_h))
        refuse("diffusion e-folding time " + number(s.diffusion_efolding_h) +
               " h is not 0 (none) or a positive time");
    if (!(s.robert_filter >= 0 && s.robert_filter < 0.5))
        refuse("Robert-Asselin coefficient " + number(s.robert_filter) + " is outside 0..0.5");
    if (!(s.balance_latitude_deg > 0 && s.balance_latitude_deg <= 60))
        refuse("balance latitude " + number(s.balance_latitude_deg) + " is outside 0..60 N");
}

// The model's grid, tables and constants, with no state yet.
HemisphereModel empty_model(const HemisphereSettings& settings) {
    // Has to come before anything else, since the truncation is a divisor in chosen_time_step and
    // sizes the grid and tables.
    check_settings(settings);
    HemisphereModel model;
    model.settings = settings;
    const int t = settings.truncation;
    model.grid = alias_free_grid(t);
    model.modes = harmonic_modes(t, ModeParity::antisymmetric);
    model.height_modes = harmonic_modes(t, ModeParity::symmetric);
    model.table = legendre_table(model.modes, model.grid.mu);
    model.time_step_s = chosen_time_step(settings);
    model.deformation_term = settings.equivalent_barotropic ? deformation_term() : 0.0;
    // K is set so that K times the squared Laplacian at n = T is one over the e-folding time. For
    // T = 42 and 6 h this is about 2.3e16 m4 s-1.
    const double truncation_laplacian = t * (t + 1.0) / (RADIUS * RADIUS);
    model.diffusion_coefficient = settings.diffusion_efolding_h > 0
                                      ? 1 / (settings.diffusion_efolding_h * 3600 *
                                             truncation_laplacian * truncation_laplacian)
                                      : 0.0;
    const std::size_t count = model.modes.count();
    for (std::size_t c = 0; c < count; ++c) {
        const double n = model.modes.n[c];
        const double l = -n * (n + 1) / (RADIUS * RADIUS);
        // Negative for every mode, as n is at least 1 and F is not negative, so the divisions by
        // op are defined.
        const double op = l - model.deformation_term;
        // (L - F) (psi+ - psi-) = 2 dt (tendency - K (L^2 - L1^2) L psi+), L1 = -2 / a^2 the
        // Laplacian of degree 1: the del^4 diffusion less its part that would brake a
        // solid-body rotation, which no friction inside the fluid does.
        const double l1 = -2 / (RADIUS * RADIUS);
        // Zero for n = 1, where l equals l1, and positive for larger n, because l / op is
        // positive. The factors below therefore lie above 0 and at most at 1, whatever the time
        // step.
        const double rate = model.diffusion_coefficient * (l * l - l1 * l1) * l / op;
        model.laplacian.push_back(l);
        model.inverse_operator.push_back(1 / op);
        // Leapfrog spans two steps and the forward start one. For n = T = 42 with F = 0, 6 h and
        // 1800 s, the rate is about 1 / 21600, giving 6/7 here and 12/13 for the forward step.
        model.diffusion_leapfrog.push_back(1 / (1 + 2 * model.time_step_s * rate));
        model.diffusion_forward.push_back(1 / (1 + model.time_step_s * rate));
    }
    for (std::size_t k = 0; k < model.grid.mu.size(); ++k) {
        const double mu = model.grid.mu[k];
        // The 2 stands for the mirrored southern row, as in the balance quadrature;
        // streamfunction_from_winds relies on this factor and on the 1 / a being included.
        model.row_weight.push_back(2 * model.grid.weights[k] / ((1 - mu * mu) * RADIUS));
    }
    // Reads settings, grid, both sets of modes and table, so all of them must be filled by now.
    form_balance_matrices(model);
    model.tendency.assign(count, Complex(0, 0));
    model.work_fourier.assign(6 * std::size_t(t + 1), Complex(0, 0));
    model.work_rows.assign(4 * std::size_t(model.grid.longitudes), 0.0);
    return model;
}

// The move comes last because it empties psi, which the two copies still need. With start and
// present equal, a sample taken before any step shows no height change.
void set_start(HemisphereModel& model, std::vector<Complex> psi) {
    model.psi_start = psi;
    model.psi_previous = psi;
    model.psi_now = std::move(psi);
}

FourierTransform model_fourier(const HemisphereModel& model) {
    return fourier_transform(model.grid.longitudes, model.settings.truncation);
}

// One step: forward for the first, leapfrog with the Robert-Asselin filter after it; the
// diffusion implicit at the new time.
void step(HemisphereModel& model, FourierTransform& fourier) {
    // Must precede the loops below: it works from the present psi_now, which they overwrite, and
    // leaves its result in model.tendency.
    vorticity_tendency(model, fourier, model.psi_now.data());
    const std::size_t count = model.modes.count();
    const double dt = model.time_step_s;
    Complex* previous = model.psi_previous.data();
    Complex* now = model.psi_now.data();
    const Complex* tendency = model.tendency.data();
    const double* inverse = model.inverse_operator.data();
    // There is no earlier state to leap from at the start, so one forward step makes it. The count
    // lives in the model, so a later call to advance_hemisphere_model carries on with leapfrog.
    if (model.steps_taken == 0) {
        const double* damping = model.diffusion_forward.data();
        for (std::size_t c = 0; c < count; ++c) {
            previous[c] = now[c];
            now[c] = (now[c] + dt * inverse[c] * tendency[c]) * damping[c];
        }
    } else {
        const double* damping = model.diffusion_leapfrog.data();
        const double alpha = model.settings.robert_filter;
        for (std::size_t c = 0; c < count; ++c) {
            // next is worked out before previous is replaced, as the filter needs all three time
            // levels. With alpha = 0.02 and the values 1, 1.2, 1 the middle level is stored as 1.2
            // + 0.02 * (1 - 2.4 + 1) = 1.192.
            const Complex next = (previous[c] + 2 * dt * inverse[c] * tendency[c]) * damping[c];
            previous[c] = now[c] + alpha * (previous[c] - 2.0 * now[c] + next);
            now[c] = next;
        }
    }
    ++model.steps_taken;
}

// The sum over the modes of a field at one point: sum of c P e^(i m lon), the real field, with
// turns[m] = e^(i m lon).
double field_at(const HarmonicModes& modes, const std::vector<Complex>& c, const double* p,
                const double* factor, const Complex* turns) {
    double sum = 0;
    for (int m = 0; m <= modes.truncation; ++m) {
        Complex s(0, 0);
        for (int i = modes.first[m]; i < modes.first[m + 1]; ++i)
            s += c[i] * (p[i] * (factor ? factor[i] : 1.0));
        // Only m >= 0 is stored. For a real field the term of -m is the conjugate of that of m, so
        // the pair adds up to twice the real part, while m = 0 counts once.
        sum += (m == 0 ? 1.0 : 2.0) * (s * turns[m]).real();
    }
    return sum;
}

}  // namespace

bool hemisphere_model_available() {
    return true;
}

// Checks the settings as a start does, so settings refused there are refused here too.
GaussianGrid hemisphere_model_grid(const HemisphereSettings& settings) {
    check_settings(settings);
    return alias_free_grid(settings.truncation);
}

HemisphereModel start_hemisphere_model(const HemisphereAnalysis& analysis,
                                       const HemisphereSettings& settings) {
    check_hemisphere_analysis(analysis);
    HemisphereModel model = empty_model(settings);
    FourierTransform fourier = model_fourier(model);
    // Winds take precedence, and heights are used only when there are none. Either way only
    // streamfunction coefficients enter the model, not the analysed heights.
    if (!analysis.u_ms.empty()) {
        set_start(model,
                  streamfunction_from_winds(
                      model, fourier, field_on_gaussian_rows(analysis, analysis.u_ms, model.grid),
                      field_on_gaussian_rows(analysis, analysis.v_ms, model.grid)));
    } else {
        // model.table belongs to the antisymmetric modes, so the heights, expanded in the
        // symmetric ones, need a transform of their own.
        const HarmonicTransform heights = harmonic_transform(model.grid, model.height_modes);
        set_start(model,
                  streamfunction_from_heights(
                      model, grid_to_harmonics(
                                 heights, fourier,
                                 field_on_gaussian_rows(analysis, analysis.height_m, model.grid))));
    }
    return model;
}

HemisphereModel start_hemisphere_model_from_streamfunction(const std::vector<double>& psi_grid,
                                                           const HemisphereSettings& settings) {
    HemisphereModel model = empty_model(settings);
    // The expected size follows from the truncation, so the grid has to exist before the values
    // can be checked.
    if (psi_grid.size() != model.grid.mu.size() * model.grid.longitudes)
        refuse(std::to_string(psi_grid.size()) + " streamfunction values for " +
               std::to_string(model.grid.mu.size()) + " x " +
               std::to_string(model.grid.longitudes) + " points");
    FourierTransform fourier = model_fourier(model);
    const HarmonicTransform transform{model.grid, model.modes, model.table};
    set_start(model, grid_to_harmonics(transform, fourier, psi_grid));
    return model;
}

void advance_hemisphere_model(HemisphereModel& model, double hours) {
    const double steps = hours * 3600 / model.time_step_s;
    // Refuses before the first step, leaving the model as it was. With 1800 s, 1.5 h is 3 steps,
    // while 1.25 h would be 2.5 and is refused; NaN fails the first test and infinity the second.
    if (!(hours > 0) || !std::isfinite(steps) || steps != std::round(steps))
        refuse(number(hours) + " h is not a whole number of its " + number(model.time_step_s) +
               " s time steps");
    FourierTransform fourier = model_fourier(model);
    const long count = std::lround(steps);
    for (long s = 0; s < count; ++s) step(model, fourier);
    // Computed from the total count rather than added up call by call, so rounding does not pile
    // up: 144 steps of 1800 s give 72 h.
    model.forecast_hour = model.steps_taken * model.time_step_s / 3600;
}

// Each point takes one contiguous run in each array, and sample_hemisphere_model finds it by the
// same strides. With T = 42 there are 43 orders, so the turns of point 2 start at index 86.
HemispherePoints hemisphere_points(const HemisphereModel& model,
                                   const std::vector<grid_projection::LatLon>& points) {
    HemispherePoints at;
    at.points = points;
    const std::size_t stream = std::size_t(model.modes.count());
    const std::size_t height = std::size_t(model.height_modes.count());
    const std::size_t orders = std::size_t(model.modes.truncation) + 1;
    at.stream_legendre.resize(points.size() * stream);
    at.height_legendre.resize(points.size() * height);
    at.turns.resize(points.size() * orders);
    // Scratch for the H values, which a sample does not use; it is sized for the larger set of
    // modes because both calls write to it.
    std::vector<double> h(std::max(stream, height));
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double mu = std::sin(points[k].lat_deg * std::numbers::pi / 180);
        const double lon = points[k].lon_deg * std::numbers::pi / 180;
        legendre_functions(model.modes, mu, &at.stream_legendre[k * stream], h.data());
        legendre_functions(model.height_modes, mu, &at.height_legendre[k * height], h.data());
        for (std::size_t m = 0; m < orders; ++m)
            at.turns[k * orders + m] = std::polar(1.0, double(m) * lon);
    }
    return at;
}

HemisphereSample sample_hemisphere_model(const HemisphereModel& model,
                                         const std::vector<grid_projection::LatLon>& points) {
    return sample_hemisphere_model(model, hemisphere_points(model, points));
}

// The balance is linear, so the heights of the difference in psi equal the difference of the
// heights, and one conversion is enough. The strides come from model, so at must have been made
// for the same truncation.
HemisphereSample sample_hemisphere_model(const HemisphereModel& model, const HemispherePoints& at) {
    std::vector<Complex> change(model.modes.count());
    for (std::size_t c = 0; c < change.size(); ++c)
        change[c] = model.psi_now[c] - model.psi_start[c];
    const std::vector<Complex> height_change = heights_from_streamfunction(model, change);
    const std::size_t stream = std::size_t(model.modes.count());
    const std::size_t height = std::size_t(model.height_modes.count());
    const std::size_t orders = std::size_t(model.modes.truncation) + 1;
    HemisphereSample sample;
    sample.height_change_m.reserve(at.points.size());
    sample.absolute_vorticity_s.reserve(at.points.size());
    for (std::size_t k = 0; k < at.points.size(); ++k) {
        const Complex* turns = &at.turns[k * orders];
        sample.height_change_m.push_back(field_at(model.height_modes, height_change,
                                                  &at.height_legendre[k * height], nullptr, turns));
        // The sum gives the relative vorticity, each mode of psi multiplied by its Laplacian; the
        // Coriolis parameter at the point makes it absolute.
        sample.absolute_vorticity_s.push_back(
            field_at(model.modes, model.psi_now, &at.stream_legendre[k * stream],
                     model.laplacian.data(), turns) +
            grid_projection::coriolis_parameter(at.points[k].lat_deg));
    }
    return sample;
}

HemisphereDiagnostics hemisphere_diagnostics(const HemisphereModel& model) {
    // The mean over the sphere (and so over the hemisphere, the integrands being symmetric) of
    // a product of two fields is half the sum over m = -T..T of their coefficients' products.
    HemisphereDiagnostics d;
    d.forecast_hour = model.forecast_hour;
    const double f = model.deformation_term;
    for (std::size_t c = 0; c < model.psi_now.size(); ++c) {
        // The 4 joins the half of the mean with the half in the definitions of energy and
        // enstrophy; the 2 for m > 0 accounts for the conjugate mode at -m.
        const double share = (model.modes.m[c] == 0 ? 1.0 : 2.0) * std::norm(model.psi_now[c]) / 4;
        // The sign is turned to give n (n + 1) / a^2, so every term added below is at least zero.
        // With F = 0 the last two sums equal the first two.
        const double l = -model.laplacian[c];
        d.kinetic_energy += share * l;
        d.enstrophy += share * l * l;
        d.total_energy += share * (l + f);
        d.potential_enstrophy += share * (l + f) * (l + f);
    }
    return d;
}
