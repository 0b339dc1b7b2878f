#!/usr/bin/env python3
"""Turns three PSF1 console fonts (8 x 8, 8 x 14, 8 x 16) into bitmap_fonts.cpp.

Usage: make_font_tables.py VGA8.psf[.gz] VGA14.psf[.gz] VGA16.psf[.gz] > bitmap_fonts.cpp

Only the printable ASCII characters 32..126 are kept. Each glyph is looked up through the
font's Unicode table, so the order of glyphs inside the font does not matter.
"""
import gzip
import struct
import sys


def read_psf1(path):
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + g * height: 4 + (g + 1) * height] for g in range(count)]
    by_code = {}
    if mode & 2:
        pos = 4 + count * height
        for g in range(count):
            while True:
                (u,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if u == 0xFFFF:
                    break
                if u != 0xFFFE:
                    by_code.setdefault(u, g)
    else:
        by_code = {c: c for c in range(count)}
    rows = []
    for code in range(32, 127):
        if code not in by_code:
            sys.exit(f"{path}: no glyph for character {code}")
        rows.append(glyphs[by_code[code]])
    return height, rows


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    print("// Made by make_font_tables.py from the console fonts Lat15-VGA8, Lat15-VGA14 and")
    print("// Lat15-VGA16 of Debian's console-setup-linux (see docs/services.md for the credit).")
    print("// One byte per glyph row, the leftmost pixel in bit 7; characters 32..126.")
    print('#include "forecast/services/bitmap_fonts.h"')
    print()
    print("// One glyph a line, as made: the layout tool leaves the tables alone.")
    print("// clang-format off")
    for path, name in zip(sys.argv[1:], ("FONT_8X8", "FONT_8X14", "FONT_8X16")):
        height, rows = read_psf1(path)
        print(f"static const uint8_t {name}_ROWS[95 * {height}] = {{")
        for code, glyph in zip(range(32, 127), rows):
            text = ", ".join(f"0x{b:02x}" for b in glyph)
            shown = {32: "blank", 92: "backslash"}.get(code, chr(code))
            print(f"    {text},  // {shown!s}")
        print("};")
        print(f"const BitmapFont {name} = {{{height}, {name}_ROWS}};")
        print()
    print("// clang-format on")


main()
