// Scores of the forecast schemes on a series of analyses 12 hours apart (MMDDHHZ.50R files):
// every analysis is run to 36 hours with the bundled settings and the scheme given on the
// command line, and each 12-, 24- and 36-hour map is scored against the analysis valid then,
// beside persistence (the initial heights kept). Interior points (i 2..24, j 2..19): RMS error
// and the S1 score. A pair that starts from or verifies at an analysis named with --leave-out
// is left out of the means.
//
//   scheme_scores FOLDER [--leave-out MMDDHHZ]... [scheme options]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forecast/model/forecast_scheme.h"
#include "forecast/model/time_loop.h"

namespace fs = std::filesystem;

namespace {

struct Analysis {
    GridField heights, coriolis, map_factor, change;
};

std::optional<Analysis> read_analysis(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 161 * 100)
        return std::nullopt;
    auto value = [&](int record, int i) {
        float v;
        std::memcpy(&v, bytes.data() + (record - 1) * 100 + (i - 1) * 4, 4);
        return v;
    };
    Analysis a;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            a.heights(i, j) = value(j, i);
            a.coriolis(i, j) = value(20 + j, i);
            a.map_factor(i, j) = value(40 + j, i);
            a.change(i, j) = value(100 + j, i);
        }
    }
    return a;
}

// Hours since the first of the month of MMDDHHZ.
int valid_hour(const std::string& name) {
    return std::stoi(name.substr(2, 2)) * 24 + std::stoi(name.substr(4, 2));
}

void set_state(ModelGrid& grid, const Analysis& a) {
    grid.grid_spacing_squared = GRID_SPACING_M * GRID_SPACING_M;
    float coriolis_sum = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            const float h = a.heights(i, j);
            grid.analysis_height(i, j) = h;
            grid.previous_height(i, j) = h;
            const float phi = float(double(h) * double(GRAVITY));
            for (int level = 1; level <= 3; ++level) grid.geopotential[level](i, j) = phi;
            grid.coriolis(i, j) = a.coriolis(i, j);
            grid.map_factor(i, j) = a.map_factor(i, j);
            grid.initial_height_change(i, j) = a.change(i, j);
            if (a.change(i, j) != MISSING_VALUE)
                grid.geopotential_tendency(i, j) = float(double(a.change(i, j)) / 43200.0);
        }
    }
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i)
            coriolis_sum = float(double(coriolis_sum) + double(grid.coriolis(i, j)));
    }
    grid.mean_coriolis = float(double(coriolis_sum) / 500.0);
}

struct Score {
    double rms = 0, s1 = 0, bias = 0;
};

Score score(const GridField& f, const GridField& a) {
    double sum2 = 0, bias = 0;
    int count = 0;
    double num = 0, den = 0;
    for (int j = 2; j <= 19; ++j) {
        for (int i = 2; i <= 24; ++i) {
            const double e = double(f(i, j)) - double(a(i, j));
            sum2 += e * e;
            bias += e;
            ++count;
            if (i < 24) {
                const double fd = double(f(i + 1, j)) - f(i, j), ad = double(a(i + 1, j)) - a(i, j);
                num += std::fabs(fd - ad);
                den += std::max(std::fabs(fd), std::fabs(ad));
            }
            if (j < 19) {
                const double fd = double(f(i, j + 1)) - f(i, j), ad = double(a(i, j + 1)) - a(i, j);
                num += std::fabs(fd - ad);
                den += std::max(std::fabs(fd), std::fabs(ad));
            }
        }
    }
    return {std::sqrt(sum2 / count), den > 0 ? 100.0 * num / den : 0.0, bias / count};
}

double interior_energy(const GridField& h) {
    double e = 0;
    for (int j = 2; j <= 19; ++j)
        for (int i = 2; i <= 24; ++i) {
            const double dx = double(h(i + 1, j)) - h(i - 1, j),
                         dy = double(h(i, j + 1)) - h(i, j - 1);
            e += dx * dx + dy * dy;
        }
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ForecastScheme scheme;
    std::string error;
    if (!take_scheme_options(args, scheme, &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    std::set<std::string> leave_out;
    std::string folder;
    bool verbose = false;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--leave-out" && k + 1 < args.size()) {
            leave_out.insert(args[++k]);
        } else if (args[k] == "-v") {
            verbose = true;
        } else {
            folder = args[k];
        }
    }
    std::map<int, std::pair<std::string, Analysis>> series;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 11 || name.substr(7) != ".50R")
            continue;
        if (auto a = read_analysis(entry.path()))
            series[valid_hour(name)] = {name.substr(0, 7), *a};
    }
    RunSettings settings;
    settings.map_layout = 1;
    settings.plot_heights = 1;
    settings.plot_vorticity = 1;
    settings.screen_mode = 12;
    settings.smooth_every = 3;
    settings.allowed_error_growth = 5;
    settings.smoothing_parameter = 0.5f;
    settings.time_step_seconds = 3600;
    settings.initial_field_source = 0;

    struct Sum {
        double f_rms = 0, p_rms = 0, f_s1 = 0, p_s1 = 0;
        int pairs = 0, wins = 0;
    };
    Sum sums[4];
    int stopped = 0, warned = 0;
    double energy_ratio_sum = 0;
    int energy_runs = 0;
    double seconds = 0;
    std::printf("scheme: %s\n", scheme_summary(scheme).c_str());
    for (const auto& [hour, named] : series) {
        const auto& [name, analysis] = named;
        if (!series.count(hour + 12) && !series.count(hour + 24) && !series.count(hour + 36))
            continue;
        ModelGrid grid;
        set_state(grid, analysis);
        GridField saved[4];
        ForecastDisplay display;
        display.show_forecast_frame = [&](int h) {
            for (int j = 1; j <= 20; ++j)
                for (int i = 1; i <= 25; ++i)
                    saved[h / 12](i, j) = float(double(grid.display_heights(i, j)) * 10.0);
        };
        std::vector<std::string> warnings;
        display.show_warning = [&](const std::string& w) { warnings.push_back(w); };
        const auto start = std::chrono::steady_clock::now();
        const ModelStatus status = run_forecast(grid, settings, scheme, display);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != ModelStatus::ok) {
            ++stopped;
            std::printf("%s: the run stopped\n", name.c_str());
            continue;
        }
        if (!warnings.empty())
            ++warned;
        if (verbose)
            for (const auto& w : warnings) std::printf("%s: %s\n", name.c_str(), w.c_str());
        energy_ratio_sum += interior_energy(saved[3]) / interior_energy(analysis.heights);
        ++energy_runs;
        for (int k = 1; k <= 3; ++k) {
            const auto later = series.find(hour + 12 * k);
            if (later == series.end())
                continue;
            const Score f = score(saved[k], later->second.second.heights);
            const Score p = score(analysis.heights, later->second.second.heights);
            const bool left = leave_out.count(name) || leave_out.count(later->second.first);
            if (verbose)
                std::printf(
                    "%s +%2dh  rms %6.1f (pers %6.1f)  s1 %5.1f (%5.1f) bias %6.1f (%6.1f)%s\n",
                    name.c_str(), 12 * k, f.rms, p.rms, f.s1, p.s1, f.bias, p.bias,
                    left ? "  left out" : "");
            if (left)
                continue;
            Sum& s = sums[k];
            s.f_rms += f.rms;
            s.p_rms += p.rms;
            s.f_s1 += f.s1;
            s.p_s1 += p.s1;
            ++s.pairs;
            s.wins += f.rms < p.rms;
        }
    }
    std::printf(
        "| lead | pairs | forecast RMS | persistence RMS | forecast S1 | persistence S1 | "
        "wins on RMS |\n|---|---|---|---|---|---|---|\n");
    for (int k = 1; k <= 3; ++k) {
        const Sum& s = sums[k];
        const int n = s.pairs ? s.pairs : 1;
        std::printf("| %d h | %d | %.1f m | %.1f m | %.1f | %.1f | %d of %d |\n", 12 * k, s.pairs,
                    s.f_rms / n, s.p_rms / n, s.f_s1 / n, s.p_s1 / n, s.wins, s.pairs);
    }
    const Sum& s = sums[3];
    std::printf(
        "36 h: RMS ratio %.3f, S1 ratio %.3f; runs stopped %d, runs with warnings %d; "
        "36-h gradient energy / initial %.3f; %.2f ms a run\n",
        s.f_rms / s.p_rms, s.f_s1 / s.p_s1, stopped, warned,
        energy_runs ? energy_ratio_sum / energy_runs : 0.0,
        1000.0 * seconds / (energy_runs ? energy_runs : 1));
    return 0;
}
