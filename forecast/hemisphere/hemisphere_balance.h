// The streamfunction and the heights of the hemispheric model, each from the other.
//
// From the winds: psi = lapinv(zeta), zeta the vorticity of the wind, its rotational part.
// From the heights: the linear balance div(f_b grad psi) = g lap z, where f_b is the Coriolis
// parameter held, south of the balance latitude, at its value there (near the equator f
// vanishes and the balance would ask for unbounded winds). Mirrored about the equator, psi is
// antisymmetric and z symmetric, so the operator z = (1/g) lapinv div(f_b grad psi) maps the
// modes n - m odd to the modes n - m even and, as f_b depends on latitude alone, one m to the
// same m: a small matrix for each m, formed once by quadrature on the Gaussian rows. The heights
// of an analysis give psi as the least-squares solution of that system, the psi whose balanced
// heights are nearest to them over the hemisphere; the global mean height (n = 0) is no part
// of the balance.
#pragma once

#include <complex>
#include <vector>

#include "forecast/hemisphere/fourier_transform.h"
#include "forecast/hemisphere/hemisphere_forecast.h"

constexpr double STANDARD_GRAVITY = 9.80665;  // m s-2

// Fills model.balance_matrix and model.balance_first from its grid, modes and settings.
void form_balance_matrices(HemisphereModel& model);

// The heights' coefficients (model.height_modes) balanced with psi (model.modes), m.
std::vector<std::complex<double>> heights_from_streamfunction(
    const HemisphereModel& model, const std::vector<std::complex<double>>& psi);

// psi (model.modes) whose balanced heights fit heights (model.height_modes) best.
std::vector<std::complex<double>> streamfunction_from_heights(
    const HemisphereModel& model, const std::vector<std::complex<double>>& heights);

// psi (model.modes) of the rotational part of the wind u, v on the model's northern rows.
std::vector<std::complex<double>> streamfunction_from_winds(const HemisphereModel& model,
                                                            FourierTransform& fourier,
                                                            const std::vector<double>& u,
                                                            const std::vector<double>& v);
