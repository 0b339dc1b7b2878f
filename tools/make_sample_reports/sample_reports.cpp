/*
 * Turns station table lines into made-up TTAA reports by way of a 500 hPa analysis. The table
 * reader gives positions and elevations, the grid test picks the stations to use, and the values
 * sampled at a station then feed the report builder. That builder derives the other levels by
 * fixed offsets from the 500 hPa height, temperature and wind, and packs them into five-figure
 * groups. Nothing is kept between calls, but the grid test belongs before the sampling, which does
 * not repeat it.
 */
#include "tools/make_sample_reports/sample_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double GRAVITY = 9.80665;        // m s-2
constexpr double KNOTS_PER_MS = 1.943844;  // knots per m/s

// Rounds to nearest with halves going away from zero, so 2.5 gives 3 and -2.5 gives -3.
int whole(double value) {
    return static_cast<int>(std::lround(value));
}

// A whole number of a fixed-column field; blanks read as 0.
int field_number(const std::string& line, size_t start, size_t length) {
    // stoi skips leading blanks and stops at the first character that is no digit; a field without
    // a number, or starting past the end of the line, throws and ends as 0.
    try {
        return std::stoi(line.substr(start, length));
    } catch (const std::exception&) {
        return 0;
    }
}

// Pads with zeros to at least width characters. The width is a minimum: a longer value keeps all
// its digits and would lengthen the group.
std::string digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// A standard-level triple: the level's id and height, then temperature and wind.
struct Level {
    std::string id;  // "00", "92", "85", ...
    double height_m;
    double temperature_c;
    double depression_c;
    // May lie outside 0 to 360 here; ttaa_report wraps it just before encoding.
    double direction;
    double speed;
};

// The height field of a level in the code's form: metres below 500 hPa (last three digits),
// decametres from 500 hPa up (last three digits; 1000 hPa below sea level adds 500).
std::string height_group(const Level& level) {
    int id = std::stoi(level.id);
    int value = 0;
    // Must be tested before the pressure ranges, since "00" parses as 0 and would otherwise fall
    // into the decametre branch. A height of -40 m becomes 540.
    if (id == 0) {
        int metres = whole(level.height_m);
        value = metres < 0 ? 500 - metres : metres;
    } else if (id >= 70) {
        value = whole(level.height_m) % 1000;
    } else {
        // 5640 m gives 564; 10410 m gives 1041 and is sent as 041.
        value = whole(level.height_m / 10) % 1000;
    }
    return level.id + digits(value, 3);
}

}  // namespace

std::string temperature_group(double temperature_c, double depression_c) {
    // Tenths of a degree with the parity of the tenths digit giving the sign: even for
    // zero and above, odd below zero.
    int tenths = whole(std::fabs(temperature_c) * 10);
    // The parity fix moves the value by at most 0.1 degree: -12.4 becomes 125, and +12.5 becomes
    // 124.
    if (temperature_c < 0 && tenths % 2 == 0) {
        tenths += 1;
    } else if (temperature_c >= 0 && tenths % 2 == 1) {
        tenths -= 1;
    }
    int dd = 0;
    // Up to 5.0 degrees the depression is in tenths (3.2 gives 32); above that it is whole degrees
    // plus 50 (12 gives 62). Codes 51 to 55 are never produced, hence the floor of 56, and 99 is
    // the cap.
    if (depression_c < 5.05) {
        dd = whole(depression_c * 10);
    } else {
        dd = 50 + std::min(49, whole(depression_c));
        dd = std::max(dd, 56);
    }
    return digits(tenths, 3) + digits(dd, 2);
}

std::string wind_group(double direction, double speed_knots) {
    // Nearest 5 degrees: 273 gives 275, while 358 gives 360, which wraps to 0 and is restored to
    // 360 below unless the wind is calm.
    int ddd = whole(direction / 5) * 5 % 360;
    if (ddd == 0 && speed_knots > 0.5) {
        ddd = 360;
    }
    int fff = whole(speed_knots);
    if (fff == 0) {
        ddd = 0;
    }
    // Hundreds of knots go into the units digit of the direction.
    return digits(ddd + fff / 100, 3) + digits(fff % 100, 2);
}

std::vector<TableStation> read_station_table(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot open the station table");
    }
    std::vector<TableStation> stations;
    std::string line;
    while (std::getline(in, line)) {
        // The elevation field ends at character 29, so a line that reaches it can be indexed below
        // without a length check.
        if (line.size() < 29) {
            continue;
        }
        TableStation s;
        s.number = line.substr(5, 5);
        double lat = field_number(line, 11, 2) + field_number(line, 13, 2) / 60.0;
        double lon = field_number(line, 17, 3) + field_number(line, 20, 2) / 60.0;
        // Degrees and minutes are unsigned in the table and the letter sets the sign: 4030N gives
        // 40.5, 10515W gives -105.25.
        s.latitude = line[15] == 'S' ? -lat : lat;
        s.longitude_east = line[22] == 'E' ? lon : -lon;
        s.elevation_m = field_number(line, 24, 5) / 3.2808;
        stations.push_back(s);
    }
    return stations;
}

bool is_north_american_station_on_grid(const TableStation& station) {
    int block = field_number(station.number, 0, 2);
    if (block < 70 || block > 78) {
        return false;
    }
    // Both edges of the 25 by 20 grid count as inside.
    grid_projection::GridPoint g =
        grid_projection::latlon_to_grid({station.latitude, station.longitude_east});
    return g.i >= 1 && g.i <= 25 && g.j >= 1 && g.j <= 20;
}

LevelValues values_at_500(const EtaAnalysis& eta, const TableStation& station) {
    using namespace grid_projection;
    GridPoint g = latlon_to_grid({station.latitude, station.longitude_east});
    Grid6Point p = grid_to_grid6(g);
    LevelValues v;
    v.height_m = eta_height_at(eta, p);
    // 5640 m stands for -21 degrees and each 25 m changes it by one degree, so 5890 m gives -11.
    // The limits are reached at 5040 and 6040 m.
    v.temperature_c = std::clamp(-21.0 + (v.height_m - 5640.0) / 25.0, -45.0, -5.0);
    v.depression_c = 3.0 + 0.5 * std::fabs(std::sin(station.latitude));

    // Geostrophic wind from the analysed heights, in the projection plane, turned to the
    // station's meridian: x runs east at 105 W, y toward the pole.
    const double step = 0.5;  // grid-6 lengths
    // Centred difference over one grid-6 length, in metres of height per metre on the map plane;
    // the map factor below turns it into a slope over the ground.
    double dz_dx =
        (eta_height_at(eta, {p.i6 + step, p.j6}) - eta_height_at(eta, {p.i6 - step, p.j6})) /
        (2 * step * GRID6_SPACING_KM * 1000);
    double dz_dy =
        (eta_height_at(eta, {p.i6, p.j6 + step}) - eta_height_at(eta, {p.i6, p.j6 - step})) /
        (2 * step * GRID6_SPACING_KM * 1000);
    double m = map_factor(station.latitude);
    double f = coriolis_parameter(station.latitude);
    double gx = -(GRAVITY / f) * m * dz_dy;  // along the plane's x
    double gy = (GRAVITY / f) * m * dz_dx;   // along the plane's y toward the pole
    double theta = (station.longitude_east - ORIENTATION_LONGITUDE_DEG) * PI / 180;
    double u = gx * std::cos(theta) + gy * std::sin(theta);
    double v_north = -gx * std::sin(theta) + gy * std::cos(theta);
    v.wind_speed_knots = std::hypot(u, v_north) * KNOTS_PER_MS;
    // The negated components give the direction the wind comes from: a pure west wind (u > 0, v =
    // 0) gives -90, then 270.
    v.wind_direction = std::fmod(std::atan2(-u, -v_north) * 180 / PI + 360, 360);
    return v;
}

std::vector<std::string> ttaa_report(const TableStation& station, const LevelValues& at500, int day,
                                     int hour) {
    const double z = at500.height_m;
    const double t = at500.temperature_c;
    // A warmer 500 hPa level gives a thicker layer: at -21 degrees and 5640 m the 1000 hPa height
    // is 180 m.
    const double thickness = 5460 + 20 * (t + 21);  // 1000-500 hPa, m
    const double z1000 = z - thickness;
    const double dir = at500.wind_direction, speed = at500.wind_speed_knots;
    std::vector<Level> levels = {
        {"00", z1000, t + 36, 4, dir - 30, speed * 0.3},
        {"92", z1000 + 660, t + 32, 5, dir - 25, speed * 0.4},
        {"85", z1000 + 1350, t + 27, 6, dir - 20, speed * 0.5},
        {"70", z1000 + 2950, t + 14, 8, dir - 10, speed * 0.7},
        {"50", z, t, at500.depression_c, dir, speed},
        {"40", z + 1720, t - 11, 10, dir, speed * 1.2},
        {"30", z + 3580, t - 23, 12, dir + 5, speed * 1.5},
        {"25", z + 4770, t - 29, 15, dir + 5, speed * 1.6},
        {"20", z + 6210, t - 33, 20, dir + 5, speed * 1.4},
        {"15", z + 8000, t - 34, 25, dir, speed * 1.0},
        {"10", z + 10760, t - 33, 30, dir, speed * 0.7},
    };
    // Drops 1 hPa per 8.5 m of elevation; only the last three digits are sent, so 1013 becomes
    // 99013.
    int pressure = whole(1013 - station.elevation_m / 8.5);
    std::vector<std::string> groups = {"TTAA",
                                       digits(day + 50, 2) + digits(hour, 2) + "1",
                                       station.number,
                                       "99" + digits(pressure % 1000, 3),
                                       temperature_group(t + 38, 5),
                                       wind_group(dir - 35, speed * 0.25)};
    for (const Level& level : levels) {
        groups.push_back(height_group(level));
        groups.push_back(temperature_group(level.temperature_c, level.depression_c));
        groups.push_back(wind_group(std::fmod(level.direction + 360, 360), level.speed));
    }
    groups.push_back("88999");
    groups.push_back("77999=");

    std::vector<std::string> lines;
    std::string line;
    for (size_t k = 0; k < groups.size(); ++k) {
        if (!line.empty()) {
            line += ' ';
        }
        line += groups[k];
        // Nine groups a line: the first holds the six opening groups and the 1000 hPa triple, the
        // next ones three levels each. The second test flushes the shorter last line.
        if ((k + 1) % 9 == 0 || k + 1 == groups.size()) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}
