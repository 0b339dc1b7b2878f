// Which spherical harmonics a field holds, and where each lies in a coefficient array.
//
// A field of the model is sum over m = -T..T and n = |m|..T of c(n, m) P(n, m)(mu) e^(i m lon)
// with c(n, -m) = conj(c(n, m)), so only m >= 0 is stored. Over a hemisphere walled at the
// equator a field is either antisymmetric about the equator (the streamfunction, the
// vorticity: n - m odd, zero on the equator) or symmetric (the heights balanced with it: n - m
// even), and holds only the modes of its parity. The coefficients of one m lie together, n
// increasing by 2.
#pragma once

#include <vector>

enum class ModeParity { symmetric, antisymmetric };

struct HarmonicModes {
    int truncation = 0;
    ModeParity parity = ModeParity::antisymmetric;
    std::vector<int> first;  // index of the first mode of m (m = 0..T, and T + 1: the count)
    std::vector<int> n;      // the degree of each mode
    std::vector<int> m;      // the order of each mode
    int count() const { return first.back(); }
};

HarmonicModes harmonic_modes(int truncation, ModeParity parity);
