#include "snapshot.h"

#include <cstdio>
#include <fstream>

#include "png_image.h"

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

Framebuffer visible_picture(const VirtualPc& pc) {
    if (pc.video_mode != 0) return pc.screen;
    Framebuffer picture;
    picture.width = pc.text.columns * 8;
    picture.height = pc.text.rows * 16;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    return picture;
}

bool write_snapshot(const VirtualPc& pc, const std::string& directory, int number,
                    std::string_view kind, std::string* error) {
    const Framebuffer picture = visible_picture(pc);
    if (!write_indexed_png(snapshot_path(directory, number, kind, ".png"), picture, error,
                           picture_palette(picture)))
        return false;
    const std::string text_path = snapshot_path(directory, number, kind, ".txt");
    std::ofstream out(text_path, std::ios::binary);
    out << text_screen_to_text(pc.text);
    out.close();
    if (!out) {
        if (error) *error = text_path + ": cannot write the snapshot text";
        return false;
    }
    return true;
}
