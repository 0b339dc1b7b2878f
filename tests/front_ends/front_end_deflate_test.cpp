// The run-length deflater: zlib's own inflater gives back every byte, whatever the mix of
// runs, repeated rows and noise, at the edges of the longest match and of the data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "forecast/front_ends/run_length_deflate.h"

namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t>& stream, size_t size) {
    std::vector<uint8_t> out(size + 1);
    uLongf length = out.size();
    const int status = uncompress(out.data(), &length, stream.data(), stream.size());
    EXPECT_EQ(status, Z_OK);
    out.resize(length);
    return out;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& data, size_t row) {
    std::vector<uint8_t> stream(run_length_deflate_bound(data.size()));
    stream.resize(run_length_deflate(data, row, stream.data()));
    return stream;
}

struct Case {
    std::string name;
    std::vector<uint8_t> data;
    size_t row;
};

std::vector<Case> cases() {
    std::mt19937 random(7);
    std::vector<Case> all;
    all.push_back({"empty", {}, 321});
    all.push_back({"one byte", {42}, 321});
    all.push_back({"two equal bytes", {5, 5}, 2});
    for (size_t n : {257, 258, 259, 260, 516, 517, 100000}) {
        all.push_back({"a run of " + std::to_string(n), std::vector<uint8_t>(n, 0), 321});
    }
    std::vector<uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    all.push_back({"noise, every byte value", noise, 321});
    // A noisy row repeated: only the match one row up finds it.
    std::vector<uint8_t> rows;
    for (int r = 0; r < 40; ++r) rows.insert(rows.end(), noise.begin(), noise.begin() + 321);
    all.push_back({"repeated noisy rows", rows, 321});
    // Short runs of 1 to 9 bytes of few values, as lines and text leave them.
    std::vector<uint8_t> mixed;
    while (mixed.size() < 50000) mixed.insert(mixed.end(), 1 + random() % 9, random() % 3);
    all.push_back({"short runs", mixed, 641});
    all.push_back({"rows farther back than the window", mixed, 40000});
    return all;
}

}  // namespace

TEST(FrontEndDeflate, InflatesBackToEveryByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> stream = deflated(c.data, c.row);
        EXPECT_LE(stream.size(), run_length_deflate_bound(c.data.size()));
        EXPECT_EQ(inflated(stream, c.data.size()), c.data);
    }
}

TEST(FrontEndDeflate, RunsAndRepeatedRowsShrinkMuch) {
    const std::vector<uint8_t> blank(153920, 0);
    EXPECT_LT(deflated(blank, 321).size(), 1000u);
    std::vector<uint8_t> striped;
    for (int r = 0; r < 480; ++r)
        for (int k = 0; k < 321; ++k) striped.push_back(static_cast<uint8_t>(k * 37 % 251));
    EXPECT_LT(deflated(striped, 321).size(), 2000u);
}
