#include "filters/skewt_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "filters/line_edit.h"

namespace {

// Distance from the "92" of a 925-hPa block to the 1000-hPa group before it and to the
// 850-hPa group after it (characters).
constexpr size_t BLOCK_REACH = 18;

// Position of the first "92" in text at or after from, or npos. Report groups are mostly
// digits, so a plain scan beats a search that stops at every "9".
size_t find_92(std::string_view text, size_t from) {
    for (size_t i = from; i + 1 < text.size(); ++i) {
        if (text[i] == '9' && text[i + 1] == '2') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Only a "92" that opens a group starts a block: one inside a group (the 12923 of a surface
// temperature, the 38992 of a TTDD level) is no 925-hPa block, even where the text 18
// characters away happens to read "00" or "85".
bool is_925_hpa_block(std::string_view line, size_t position) {
    size_t group_1000 = position >= BLOCK_REACH ? position - BLOCK_REACH : 0;
    return begins_group(line, position) &&
           (text_at(line, group_1000, "00") || text_at(line, position + BLOCK_REACH, "85"));
}

// Removes the block whose "92" stands at position: the line keeps the text before the space
// ahead of the block, then one space, then the REPORT_CUT characters from the 850-hPa group
// on. Returns how many characters the text after the block moved to the left.
size_t remove_block(SkewtFilterState& state, std::string& line, size_t position) {
    size_t head_length = position >= 1 ? position - 1 : 0;
    size_t tail_start = position + BLOCK_REACH;
    size_t tail_length =
        tail_start < line.size() ? std::min(REPORT_CUT, line.size() - tail_start) : 0;
    state.pending_85 = line.size() - position <= BLOCK_REACH;
    if (tail_length == 0) {
        line.resize(head_length);
        return tail_start - head_length;
    }
    // The tail moves left over the block, in place.
    char* text = line.data();
    size_t write_at = head_length;
    if (head_length > 0) {
        text[write_at++] = ' ';
    }
    std::memmove(text + write_at, text + tail_start, tail_length);
    line.resize(write_at + tail_length);
    return tail_start - write_at;
}

}  // namespace

void remove_925_hpa_blocks(SkewtFilterState& state, std::string& line) {
    size_t found = find_92(line, 0);
    if (found == std::string_view::npos) {
        return;
    }
    state.line_at_start.assign(line);
    std::string_view original = state.line_at_start;
    size_t search_end = original.size();  // end of the text last searched
    size_t shift = 0;      // original position minus position in the line, behind the last cut
    size_t kept_from = 0;  // original text before this position was removed or lies before
    for (;;) {
        if (found >= kept_from) {
            size_t position = found - shift;
            if (text_at(line, position, "92") && is_925_hpa_block(line, position)) {
                size_t tail_start = found + BLOCK_REACH;
                shift += remove_block(state, line, position);
                kept_from = tail_start;
            }
        }
        size_t next_start = found + 2;
        search_end = std::min(search_end, next_start + REPORT_CUT);
        if (next_start >= search_end) {
            return;
        }
        found = find_92(original.substr(0, search_end), next_start);
        if (found == std::string_view::npos) {
            return;
        }
    }
}

void filter_skewt_line(SkewtFilterState& state, std::string& line) {
    cut_to_report_part(line, "TTAA");
    cut_to_report_part(line, "TTBB");
    equals_to_semicolons(line);
    if (state.pending_85) {
        state.pending_85 = false;
        // The 850-hPa group, not an "85" inside the last group of the removed block (28522).
        size_t group_850 = find_group_start(line, "85");
        keep_report_cut_from(line, group_850 == std::string::npos ? 0 : group_850);
    }
    remove_925_hpa_blocks(state, line);
}
