#!/bin/sh
# KOVRA: one whole forecast on the bundled analysis of 1995-10-24 00 UTC, headless, twice:
# full-size maps on the 640 x 480 screen, and the four-panel layout. Each run has a working
# folder of its own made with --init, snapshots of every map, the export of the fields, and a
# printout (the printer spools into the working folder) rendered as PNG pages.
set -e
build=$1
out=$2
kovra="$build/forecast/driver/KOVRA"
spool_to_png="$build/tools/spool_to_png/spool_to_png"
mkdir -p "$out"

# forecast NAME LAYOUT KEYS: a working folder $out/NAME, KOVRA.d set to LAYOUT, a run with KEYS
# followed by the batch answers.
forecast() {
  name=$1
  layout=$2
  keys=$3
  folder="$out/$name"
  rm -rf "$folder"
  "$kovra" --init "$folder" > /dev/null
  # The first line of KOVRA.d is the map layout; the line ends with CR LF.
  sed "1s/,[0-9.]*\r*\$/,$layout\r/" "$folder/KOVRA.d" > "$folder/KOVRA.d.new"
  mv "$folder/KOVRA.d.new" "$folder/KOVRA.d"
  (cd "$folder" && "$kovra_abs" --keys "$keys" --batch --snapshots snapshots --export fields --year 1995 \
      2> kovra-stderr.txt) || { cat "$folder/kovra-stderr.txt"; exit 1; }
  pages=""
  if [ -s "$folder/KOVRA.PRN" ]; then
    "$spool_to_png" "$folder/KOVRA.PRN" "$folder/printout" > /dev/null
    pages=$(ls "$folder"/printout-*.png | wc -l)
  fi
  maps=$(ls "$folder"/snapshots/*-key.png | wc -l)
  echo "KOVRA ($4): $maps map screens in $folder/snapshots/ (NNN-key.png, text in NNN-key.txt)"
  echo "KOVRA ($4): fields and run log as CSV in $folder/fields/"
  [ -n "$pages" ] && echo "KOVRA ($4): the printout ($5) as $pages PNG page(s) $folder/printout-N.png"
  return 0
}

kovra_abs=$(cd "$(dirname "$kovra")" && pwd)/$(basename "$kovra")
# Full size: Enter takes the offered input file; "1" at the analysis menu prints the analysis,
# then every menu is answered "c".
forecast kovra-full-size 1 '{Line:}1' "full size, screen 12" "the analysis map"
# Four panels: the key at the 36-hour map prints the four forecast panels, the last key
# prints the four height-change panels.
forecast kovra-four-panels 4 '{Line:}pp' "four panels, screen 12" "forecasts and height changes"
