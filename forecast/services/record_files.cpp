// Fixed-length record files: opened for reading only (a missing file is refused, never created),
// records numbered from 1, record n at byte (n - 1) x length. Only whole records count: a
// piece of a record at the end of the file is beyond the last record. Fields are decoded from
// their little-endian bytes, so the result is the same on any machine.
#include <cerrno>
#include <cstring>
#include <string>

#include "forecast/services/files.h"

static OpenFile& record_file(FileTable& fs, int file, const char* operation) {
    auto it = fs.open.find(file);
    if (it == fs.open.end() || it->second.kind != OpenFile::Kind::records) {
        throw ServiceError(std::string(operation) + ": file " + std::to_string(file) +
                           " is not open as a record file");
    }
    return it->second;
}

int open_record_file(FileTable& fs, std::string_view name, int record_length) {
    OpenFile entry;
    entry.kind = OpenFile::Kind::records;
    entry.name = std::string(name);
    if (record_length < 1) {
        throw ServiceError("open_record_file: " + entry.name + ": record length " +
                           std::to_string(record_length) + " is not a positive number of bytes");
    }
    entry.path = resolve_file_name(fs, name);
    std::string cause;
    entry.handle = open_file_for_reading(entry.path, &cause);
    if (!entry.handle) {
        throw ServiceError("open_record_file: " + entry.name + ": " + cause);
    }
    long size = -1;
    if (std::fseek(entry.handle, 0, SEEK_END) == 0)
        size = std::ftell(entry.handle);
    if (size < 0) {
        std::string cause = std::strerror(errno);
        std::fclose(entry.handle);
        throw ServiceError("open_record_file: " + entry.name + ": " + cause);
    }
    entry.record_length = record_length;
    entry.record_count = size / record_length;
    entry.record.assign(static_cast<size_t>(record_length), 0);
    int number = fs.next_number++;
    fs.open.emplace(number, std::move(entry));
    return number;
}

std::span<const uint8_t> read_record(FileTable& fs, int file, long n) {
    OpenFile& entry = record_file(fs, file, "read_record");
    if (n < 1) {
        throw ServiceError("read_record: " + entry.name + ": record " + std::to_string(n) +
                           " does not exist (records are numbered from 1)");
    }
    if (n > entry.record_count) {
        throw ServiceError("read_record: " + entry.name + ": record " + std::to_string(n) +
                           " is beyond the end of the file (" + std::to_string(entry.record_count) +
                           (entry.record_count == 1 ? " record)" : " records)"));
    }
    long offset = (n - 1) * static_cast<long>(entry.record_length);
    // Records read in order need no seek (a seek costs a system call and drops the buffer).
    const bool placed =
        offset == entry.next_offset || std::fseek(entry.handle, offset, SEEK_SET) == 0;
    entry.next_offset = -1;
    if (!placed || std::fread(entry.record.data(), 1, entry.record.size(), entry.handle) !=
                       entry.record.size()) {
        throw ServiceError("read_record: " + entry.name + ": record " + std::to_string(n) +
                           " could not be read (" + std::strerror(errno) + ")");
    }
    entry.next_offset = offset + static_cast<long>(entry.record.size());
    return entry.record;
}

long record_count(const FileTable& fs, int file) {
    auto it = fs.open.find(file);
    if (it == fs.open.end() || it->second.kind != OpenFile::Kind::records) {
        throw ServiceError("record_count: file " + std::to_string(file) +
                           " is not open as a record file");
    }
    return it->second.record_count;
}
