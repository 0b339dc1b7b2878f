#include "verification/verification.h"

bool forecast_won(const PairScores& pair) {
    return pair.forecast[INTERIOR].rms < pair.persistence[INTERIOR].rms;
}

namespace {

struct Sums {
    double bias = 0, rms = 0, s1 = 0;
    void add(const MapScores& s) {
        bias += s.bias;
        rms += s.rms;
        s1 += s.s1;
    }
    MapScores mean(int n) const { return {float(bias / n), float(rms / n), float(s1 / n)}; }
};

}  // namespace

std::vector<LeadMeans> lead_means(const Verification& verification) {
    std::vector<LeadMeans> means;
    for (int lead : LEADS) {
        LeadMeans m;
        m.lead_hours = lead;
        std::array<Sums, 2> forecast{}, persistence{};
        for (const PairScores& pair : verification.pairs) {
            if (pair.lead_hours != lead || !pair.in_means)
                continue;
            ++m.pairs;
            for (int r = 0; r < 2; ++r) {
                forecast[r].add(pair.forecast[r]);
                persistence[r].add(pair.persistence[r]);
            }
            if (forecast_won(pair))
                ++m.forecast_won_rms;
            if (pair.forecast[INTERIOR].s1 < pair.persistence[INTERIOR].s1)
                ++m.forecast_won_s1;
        }
        if (m.pairs > 0) {
            for (int r = 0; r < 2; ++r) {
                m.forecast[r] = forecast[r].mean(m.pairs);
                m.persistence[r] = persistence[r].mean(m.pairs);
            }
        }
        means.push_back(m);
    }
    return means;
}
