#!/bin/sh
# INGEST: the NAM 12-hour forecast valid 2007-01-24 12 UTC (GRIB 2, Lambert grid 211), its
# missing north-west corner filled with --extend, as KOVRA's input file; then whole KOVRA
# forecasts from it, headless, full-size maps on the 640 x 480 screen, with the classic scheme
# (whose low at the western edge runs away by 36 hours) and with the modern one.
set -e
build=$1
out=$2
ingest="$build/ingest/INGEST"
kovra="$build/forecast/driver/KOVRA"
if [ ! -x "$ingest" ]; then
  echo "INGEST: not built (needs libeccodes-dev and libnetcdf-dev); skipped"
  exit 0
fi
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
ingest=$(abs "$ingest")
kovra=$(abs "$kovra")
folder="$out/ingest"
rm -rf "$folder"
"$kovra" --init "$folder/forecast" > /dev/null
"$ingest" --extend data/grib/fh.0012_tl.press_gr.awp211.grb2 "$folder/forecast/012412Z.50R" \
  > "$folder/ingest-console.txt"
echo "INGEST: the NAM GRIB 2 file as $folder/forecast/012412Z.50R; what it did in $folder/ingest-console.txt"
(
  cd "$folder/forecast"
  "$kovra" --keys '{Line:012412Z.50R}' --batch --snapshots snapshots --export fields --year 2007 \
    2> kovra-stderr.txt
) || { cat "$folder/forecast/kovra-stderr.txt"; exit 1; }
(
  cd "$folder/forecast"
  "$kovra" --scheme modern --keys '{Line:012412Z.50R}' --batch --snapshots snapshots-modern \
    2> kovra-modern-stderr.txt
) || { cat "$folder/forecast/kovra-modern-stderr.txt"; exit 1; }
maps=$(ls "$folder"/forecast/snapshots/*-key.png | wc -l)
echo "INGEST: KOVRA's forecast from it, $maps map screens in $folder/forecast/snapshots/"
echo "INGEST: the same with --scheme modern in $folder/forecast/snapshots-modern/"
