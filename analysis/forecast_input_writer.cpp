/*
 * Lays the model input out as a byte image in memory, then writes it to a temporary file that is
 * renamed onto the target as the last step. Each failure after the temporary file is created
 * removes it and throws, so an existing target stays as it was until the rename.
 */
#include "forecast_input_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis_error.h"

namespace {

constexpr int RECORD_BYTES = 100;
constexpr int RECORD_COUNT = 161;

void put_float(std::vector<uint8_t>& bytes, size_t at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting takes the lowest byte first whatever the host's byte order: 1.0, bits 3F800000, is
    // stored as 00 00 80 3F.
    for (int b = 0; b < 4; ++b) {
        bytes[at + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

void put_block(std::vector<uint8_t>& bytes, int first_record, const InputField& field) {
    for (int row = 0; row < INPUT_ROWS; ++row) {
        // Record numbers count from 1, so a block at record 21 starts at byte 2000.
        size_t record = static_cast<size_t>(first_record - 1 + row) * RECORD_BYTES;
        for (int column = 0; column < INPUT_COLUMNS; ++column) {
            put_float(bytes, record + static_cast<size_t>(column) * 4, field[row][column]);
        }
    }
}

}  // namespace

InputField filled_field(float value) {
    InputField field;
    for (auto& row : field) {
        row.fill(value);
    }
    return field;
}

std::vector<uint8_t> model_input_bytes(const ModelInput& input) {
    // The zero fill supplies the records no block covers and the rest of record 161 after its one
    // value.
    std::vector<uint8_t> bytes(static_cast<size_t>(RECORD_COUNT) * RECORD_BYTES, 0);
    put_block(bytes, 1, input.height_analysis);
    put_block(bytes, 21, input.coriolis);
    put_block(bytes, 41, input.map_factor);
    put_block(bytes, 101, input.initial_height_change);
    put_block(bytes, 121, input.balance_heights);
    put_float(bytes, static_cast<size_t>(RECORD_COUNT - 1) * RECORD_BYTES, input.analysis_parameters);
    return bytes;
}

void write_model_input(const std::string& path, const ModelInput& input) {
    const std::vector<uint8_t> bytes = model_input_bytes(input);

    // A name beside the target keeps both on one file system, which rename needs.
    std::string temporary = path + ".partial-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        throw AnalysisError(path + ": cannot create the output file: " + std::strerror(errno));
    }
    auto fail = [&](const char* what) {
        // errno is saved first because close and unlink may overwrite it.
        int error = errno;
        close(fd);
        unlink(name.data());
        throw AnalysisError(path + ": " + what + ": " + std::strerror(error));
    };
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write the output file");
        }
        // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        written += static_cast<size_t>(n);
    }
    // EINVAL means the file does not support syncing, which is not taken as a failed write.
    if (fsync(fd) != 0 && errno != EINVAL) {
        fail("cannot write the output file");
    }
    // The umask can only be read by setting it, so it is put back at once. mkstemp creates the
    // file for its owner alone; with a umask of 022 the mode becomes 0644.
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
        fail("cannot set the output file's permissions");
    }
    // Handled without fail, which would close the descriptor a second time.
    if (close(fd) != 0) {
        int error = errno;
        unlink(name.data());
        throw AnalysisError(path + ": cannot write the output file: " + std::strerror(error));
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        int error = errno;
        unlink(name.data());
        throw AnalysisError(path + ": cannot create the output file: " + std::strerror(error));
    }
}
