#!/bin/sh
# The map pictures KOVRA ships with, drawn again from the coastline data and shown on their
# screens as PNG pictures, with the pixel boxes of every map element on every screen.
set -e
build=$1
out=$2/map-pictures
mkdir -p "$out"
"$build/tools/make_map_pictures/make_map_pictures" tools/data_sources/coast "$out" "$out" > /dev/null
rm -f "$out/map.vga" "$out/map.EGA" "$out/map.CGA" "$out/map4.vga"
"$build/tools/make_geometry/make_geometry" --layout > "$out/layout.txt"
echo "Map pictures: $out/map.vga.png, map.EGA.png, map.CGA.png, map4.vga.png (each on its screen)"
echo "Map layout:   $out/layout.txt (pixel boxes of frame, labels, titles and texts per screen)"
