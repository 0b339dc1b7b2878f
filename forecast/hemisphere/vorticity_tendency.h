// The tendency of the hemispheric model's potential vorticity (lap - F) psi: the divergence
// of the flux of absolute vorticity, -div(v (zeta + f)) = -J(psi, zeta + f), the wind being
// nondivergent.
//
// psi's coefficients give, on each northern row, zeta, U = u cos(lat) = -(1/a) sum psi H and
// V = v cos(lat) = (1/a) sum i m psi P; the products A = U (zeta + f) and B = V (zeta + f)
// are formed at the grid points and projected back by parts:
//     tendency(n, m) = -(1/a) sum 2 w / (1 - mu^2) [i m A(m) P - B(m) H].
// On the alias-free grid every sum is exact, so the spatial scheme keeps energy and enstrophy.
#pragma once

#include <complex>

#include "forecast/hemisphere/fourier_transform.h"
#include "forecast/hemisphere/hemisphere_forecast.h"

// Writes the tendency of psi to model.tendency, using the model's work arrays.
void vorticity_tendency(HemisphereModel& model, FourierTransform& fourier,
                        const std::complex<double>* psi);
