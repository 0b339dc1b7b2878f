#include "forecast/front_ends/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "forecast/front_ends/png_image.h"
#include "safe_output/safe_output.h"

std::string text_screen_to_text(const TextScreen& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.rows) * (text.columns + 1));
    for (int row = 0; row < text.rows; ++row) {
        std::string line;
        for (int column = 0; column < text.columns; ++column) {
            const size_t i = static_cast<size_t>(row) * text.columns + column;
            const unsigned char ch = i < text.cells.size() ? text.cells[i].ch : ' ';
            line += ch < 32 || ch == 127 ? ' ' : ch > 127 ? '?' : static_cast<char>(ch);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string snapshot_path(const std::string& directory, int number, std::string_view kind,
                          std::string_view extension) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%03d", number);
    return directory + "/" + serial + "-" + std::string(kind) + std::string(extension);
}

bool prepare_snapshot(const VirtualPc& pc, const std::string& directory, int number,
                      std::string_view kind, SnapshotFiles& files, std::string* error) {
    // A graphics screen is written as it stands; the text screen is drawn first.
    Framebuffer text_picture;
    if (pc.video_mode == 0)
        text_picture = render_text_screen(pc.text);
    const Framebuffer& screen = pc.video_mode == 0 ? text_picture : pc.screen;
    if (!prepare_png_picture(snapshot_path(directory, number, kind, ".png"), screen, error,
                             picture_palette(screen), files.picture))
        return false;
    files.text_path = snapshot_path(directory, number, kind, ".txt");
    files.text = text_screen_to_text(pc.text);
    return true;
}

bool write_snapshot_files(SnapshotFiles& files, std::string* error) {
    if (!finish_png_picture(files.picture, error))
        return false;
    if (files.text_path.empty())
        return true;
    try {
        write_whole_file(files.text_path, files.text);
    } catch (const OutputFileError& failure) {
        if (error)
            *error = files.text_path + ": cannot write the snapshot text (" + failure.cause + ")";
        return false;
    }
    return true;
}
