// The fields a caged reader hands back to INGEST (decode_cage.h), as a stream of bytes: what
// the child sends is put with the writer, what the parent receives taken with the reader. The
// reader never reads past what arrived; an answer cut short is an IngestError.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ingest/decode_cage.h"
#include "ingest/source_analysis.h"

struct WireWriter {
    CageChannel* channel = nullptr;
    std::vector<uint8_t> pending;                 // small items, sent before the next array
    std::map<const SourceGrid*, long long> sent;  // grids already sent, by number
};
void put_number(WireWriter& w, long long value);
void put_text(WireWriter& w, const std::string& text);
void put_values(WireWriter& w, const std::vector<double>& values);
void put_field(WireWriter& w, const SourceField& field);  // a grid shared by fields goes once
void put_contents(WireWriter& w, const SourceContents& contents);
void flush(WireWriter& w);

struct WireReader {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
    std::vector<std::shared_ptr<const SourceGrid>> grids;
};
bool at_end(const WireReader& r);
long long take_number(WireReader& r);
std::string take_text(WireReader& r);
std::vector<double> take_values(WireReader& r);
SourceField take_field(WireReader& r);
SourceContents take_contents(WireReader& r);
