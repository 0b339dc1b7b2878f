// The line filter of VELDRIX, which prepares rawinsonde reports for a skew-T plotting program.
//
// Each line is trimmed to the "TTAA" or "TTBB" report part that begins in it, its "=" become
// ";", and the 925-hPa block is taken out: the three groups 92hhh TTTDD dddff that stand
// between the 1000-hPa group (00hhh, 18 characters before the "92") and the 850-hPa group
// (85hhh, 18 characters after it). A block that runs to the end of a line leaves its last
// groups at the start of the next line; the pending-85 flag carries that over, and the next
// line is then cut to begin at its first group that begins with "85".
//
// Only a "92" and an "85" that open a group (at the line's start or after a blank) count: in
// real reports "92" and "85" turn up inside other groups (a surface temperature 12923, a wind
// 28522), and taking those for the block would cut real data out of the line.
//
// Occurrences of "92" are found in the line as it stood before any removal, each search within
// the 80 characters after the previous occurrence. Every occurrence is tested and cut where it
// stands in the line as it is after the earlier removals; an occurrence whose text an earlier
// removal took away is passed over.
#pragma once

#include <string>

struct SkewtFilterState {
    bool pending_85 = false;    // the next line begins with the rest of a removed block
    std::string line_at_start;  // the line before the 925-hPa removal (reused, no allocation)
};

// Filters one line in place.
void filter_skewt_line(SkewtFilterState& state, std::string& line);

// The 925-hPa removal alone (the last step of filter_skewt_line); sets or clears
// state.pending_85 when it removes a block.
void remove_925_hpa_blocks(SkewtFilterState& state, std::string& line);
