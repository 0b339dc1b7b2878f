#include "forecast/hemisphere/harmonic_modes.h"

HarmonicModes harmonic_modes(int truncation, ModeParity parity) {
    HarmonicModes modes;
    modes.truncation = truncation;
    modes.parity = parity;
    const int offset = parity == ModeParity::antisymmetric ? 1 : 0;
    for (int m = 0; m <= truncation; ++m) {
        modes.first.push_back(int(modes.n.size()));
        for (int n = m + offset; n <= truncation; n += 2) {
            modes.n.push_back(n);
            modes.m.push_back(m);
        }
    }
    modes.first.push_back(int(modes.n.size()));
    return modes;
}
