#!/bin/sh
# KOVRA on the two-colour 640 x 200 screen, headless: black-and-white snapshots of every map,
# the analysis printed through the two-colour dump and the printout rendered as a PNG page.
set -e
build=$1
out=$2
kovra=$(cd "$(dirname "$build/forecast/driver/KOVRA")" && pwd)/KOVRA
spool_to_png=$(cd "$(dirname "$build/tools/spool_to_png/spool_to_png")" && pwd)/spool_to_png
folder="$out/kovra-two-colour"
rm -rf "$folder"
mkdir -p "$out"
"$kovra" --init "$folder" > /dev/null
# Line 4 of KOVRA.d is the graphics screen (the lines end with CR LF); line 1 the layout.
sed -e "4s/,[0-9.]*\r*\$/,2\r/" -e "1s/,[0-9.]*\r*\$/,1\r/" "$folder/KOVRA.d" > "$folder/KOVRA.d.new"
mv "$folder/KOVRA.d.new" "$folder/KOVRA.d"
# The screen-mode notice wants Enter, the input question takes the offered file, "p" prints
# the analysis; the rest is answered as the continue key does.
(cd "$folder" && "$kovra" --keys '{Line:}{Line:}p' --batch --snapshots snapshots 2> kovra-stderr.txt) ||
  { cat "$folder/kovra-stderr.txt"; exit 1; }
"$spool_to_png" "$folder/KOVRA.PRN" "$folder/printout" > /dev/null
maps=$(ls "$folder"/snapshots/*-key.png | wc -l)
echo "KOVRA (screen 2): $maps black-and-white map screens in $folder/snapshots/"
echo "KOVRA (screen 2): the analysis printed sideways, $folder/printout-1.png (from KOVRA.PRN)"
