/*
 * Turns a SourceContents into a stream of bytes for another process and rebuilds it from the bytes
 * received. Each put function has a take function that must read the same items in the same order,
 * because the stream carries no names or types. Small items gather in the writer's pending bytes
 * until a flush, while arrays go straight to the channel. Writer and reader each number the grids
 * in order of first appearance, so a grid shared by several fields travels once. Reads are checked
 * against the bytes left and throw IngestError when these run out.
 */
#include "ingest/source_wire.h"

#include <cstring>

#include "ingest/ingest_error.h"

namespace {

// Compares with what is left instead of adding to the position, so a huge size cannot overflow the
// sum. This relies on the position never passing the end, which holds as the take functions
// advance only after this check.
void need(const WireReader& r, uint64_t bytes) {
    if (bytes > r.bytes->size() - r.at)
        throw IngestError("the decoding process's answer is cut short");
}

// The flush puts the count and everything still pending ahead of the elements, which bypass the
// pending bytes. Elements go in the machine's own layout, so both ends must agree on it.
template <typename T>
void put_array(WireWriter& w, const std::vector<T>& values) {
    put_number(w, static_cast<long long>(values.size()));
    flush(w);
    if (!values.empty())
        cage_send(*w.channel, values.data(), values.size() * sizeof(T));
}

template <typename T>
std::vector<T> take_array(WireReader& r) {
    const long long count = take_number(r);
    // Dividing the size instead of multiplying the count keeps the product in the next check from
    // overflowing, and bounds the memory allocated by the bytes received.
    if (count < 0 || static_cast<uint64_t>(count) > r.bytes->size() / sizeof(T))
        throw IngestError("the decoding process's answer is damaged");
    need(r, static_cast<uint64_t>(count) * sizeof(T));
    std::vector<T> values(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(values.data(), r.bytes->data() + r.at, values.size() * sizeof(T));
    r.at += values.size() * sizeof(T);
    return values;
}

void put_grid(WireWriter& w, const SourceGrid& g) {
    put_number(w, static_cast<long long>(g.kind));
    put_text(w, g.description);
    put_number(w, g.columns);
    put_number(w, g.rows);
    put_array(w, g.lat);
    put_array(w, g.lon);
    put_array(w, g.row_start);
    put_array(w, g.row_count);
}

// The reads follow put_grid item for item; a field added to or moved in one must change in the
// other.
std::shared_ptr<SourceGrid> take_grid(WireReader& r) {
    auto g = std::make_shared<SourceGrid>();
    g->kind = static_cast<GridKind>(take_number(r));
    g->description = take_text(r);
    g->columns = static_cast<int>(take_number(r));
    g->rows = static_cast<int>(take_number(r));
    g->lat = take_array<double>(r);
    g->lon = take_array<double>(r);
    g->row_start = take_array<int>(r);
    g->row_count = take_array<int>(r);
    return g;
}

void put_time(WireWriter& w, const ValidTime& v) {
    for (int part : {v.year, v.month, v.day, v.hour, v.minute}) put_number(w, part);
}

ValidTime take_time(WireReader& r) {
    ValidTime v;
    for (int* part : {&v.year, &v.month, &v.day, &v.hour, &v.minute})
        *part = static_cast<int>(take_number(r));
    return v;
}

}  // namespace

// Eight bytes, lowest first, whatever the machine's byte order: 300 goes out as 44, 1 and six
// zeros. Negative values pass through unsigned and come back unchanged.
void put_number(WireWriter& w, long long value) {
    for (int k = 0; k < 8; ++k)
        w.pending.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * k)));
}

void put_text(WireWriter& w, const std::string& text) {
    put_number(w, static_cast<long long>(text.size()));
    w.pending.insert(w.pending.end(), text.begin(), text.end());
}

void put_values(WireWriter& w, const std::vector<double>& values) {
    put_array(w, values);
}

// Grids are recognised by address, so they must stay alive as long as the writer is in use;
// another grid at a reused address would be taken for the old one.
void put_field(WireWriter& w, const SourceField& field) {
    const auto known = w.sent.find(field.grid.get());
    if (known != w.sent.end()) {
        put_number(w, known->second);
    } else {
        // The number is taken before the insertion below enlarges the map: the first grid is 0,
        // the next 1, matching the indices in the reader's list.
        const auto number = static_cast<long long>(w.sent.size());
        w.sent[field.grid.get()] = number;
        put_number(w, -1);  // a new grid follows
        put_grid(w, *field.grid);
    }
    put_values(w, field.values);
}

void put_contents(WireWriter& w, const SourceContents& contents) {
    put_number(w, static_cast<long long>(contents.inventory.size()));
    for (const std::string& entry : contents.inventory) put_text(w, entry);
    put_number(w, static_cast<long long>(contents.analyses.size()));
    for (const SourceAnalysis& a : contents.analyses) {
        put_time(w, a.valid);
        put_number(w, a.member);
        put_number(w, a.control ? 1 : 0);
        put_number(w, a.winds_grid_relative ? 1 : 0);
        put_field(w, a.height);
        // The wind is sent only as a pair; this flag tells the reader whether two more fields
        // follow.
        put_number(w, a.u && a.v ? 1 : 0);
        if (a.u && a.v) {
            put_field(w, *a.u);
            put_field(w, *a.v);
        }
    }
    // Sends what no array has pushed out, such as the inventory and a zero count when there are no
    // analyses.
    flush(w);
}

void flush(WireWriter& w) {
    if (!w.pending.empty())
        cage_send(*w.channel, w.pending.data(), w.pending.size());
    w.pending.clear();
}

bool at_end(const WireReader& r) {
    return r.at >= r.bytes->size();
}

long long take_number(WireReader& r) {
    need(r, 8);
    uint64_t v = 0;
    // Each byte is widened to 64 bits before the shift; a plain int could not be shifted by up to
    // 56.
    for (int k = 0; k < 8; ++k) v |= uint64_t((*r.bytes)[r.at + k]) << (8 * k);
    r.at += 8;
    return static_cast<long long>(v);
}

std::string take_text(WireReader& r) {
    const long long size = take_number(r);
    if (size < 0)
        throw IngestError("the decoding process's answer is damaged");
    need(r, static_cast<uint64_t>(size));
    std::string text(r.bytes->begin() + static_cast<std::ptrdiff_t>(r.at),
                     r.bytes->begin() + static_cast<std::ptrdiff_t>(r.at + size));
    r.at += static_cast<size_t>(size);
    return text;
}

std::vector<double> take_values(WireReader& r) {
    return take_array<double>(r);
}

// Either -1 and a new grid, or the number of one already received. Fields with the same number
// share one SourceGrid object again, so comparing grid pointers still works after the transfer.
SourceField take_field(WireReader& r) {
    SourceField field;
    const long long number = take_number(r);
    if (number == -1) {
        r.grids.push_back(take_grid(r));
        field.grid = r.grids.back();
    } else if (number >= 0 && static_cast<size_t>(number) < r.grids.size()) {
        field.grid = r.grids[static_cast<size_t>(number)];
    } else {
        throw IngestError("the decoding process's answer is damaged");
    }
    field.values = take_values(r);
    return field;
}

// The loops also stop at the end of the bytes, so an oversized count cannot keep them running. If
// the bytes end within the inventory, reading the number of analyses throws.
SourceContents take_contents(WireReader& r) {
    SourceContents contents;
    const long long entries = take_number(r);
    for (long long k = 0; k < entries && !at_end(r); ++k)
        contents.inventory.push_back(take_text(r));
    const long long analyses = take_number(r);
    for (long long k = 0; k < analyses && !at_end(r); ++k) {
        SourceAnalysis a;
        a.valid = take_time(r);
        a.member = static_cast<int>(take_number(r));
        a.control = take_number(r) != 0;
        a.winds_grid_relative = take_number(r) != 0;
        a.height = take_field(r);
        if (take_number(r) != 0) {
            a.u = take_field(r);
            a.v = take_field(r);
        }
        contents.analyses.push_back(std::move(a));
    }
    return contents;
}
