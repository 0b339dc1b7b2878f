#include "tests/graphics/graphics_fixture.h"

#include <fstream>
#include <iterator>

StrokeFonts identifiable_fonts() {
    StrokeFonts fonts;
    auto fill = [](Glyph& glyph, int g) {
        for (int b = 0; b < GLYPH_SIZE; ++b)
            if (g & (1 << b))
                glyph.cells[b + 1][1] = true;
        for (int c = 1; c <= GLYPH_SIZE; ++c) glyph.cells[c][7] = true;
    };
    for (int g = 1; g <= LETTER_GLYPHS; ++g) fill(fonts.letter_glyphs[g], g);
    for (int g = 1; g <= DIGIT_GLYPHS; ++g) fill(fonts.digit_glyphs[g], g);
    return fonts;
}

void start_screen(VirtualPc& pc, int mode, const std::filesystem::path& folder) {
    init_virtual_pc(pc);
    if (!folder.empty()) {
        pc.files.directory = folder.string();
        pc.printer.destination = (folder / "KOVRA.PRN").string();
    }
    set_video_mode(pc, mode);
    reset_world_window(pc);
}

int glyph_at(const VirtualPc& pc, int x, int y) {
    int g = 0;
    for (int b = 0; b < GLYPH_SIZE; ++b)
        if (read_point(pc, static_cast<float>(x + b), static_cast<float>(y)) > 0)
            g |= 1 << b;
    return g;
}

std::filesystem::path scratch_folder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(BUILD_ROOT) / "graphics-scratch" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void write_font_file(const std::filesystem::path& path, const std::vector<std::vector<int>>& rows,
                     int numbers_per_line, const std::string& separator) {
    std::ofstream out(path, std::ios::binary);
    int on_line = 0;
    for (const auto& row : rows)
        for (int value : row) {
            if (on_line > 0)
                out << separator;
            out << value;
            if (++on_line == numbers_per_line) {
                out << "\r\n";
                on_line = 0;
            }
        }
    if (on_line > 0)
        out << "\r\n";
}

long lit_pixels(const Framebuffer& screen) {
    long count = 0;
    for (uint8_t p : screen.pixels) count += p != 0;
    return count;
}

std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
