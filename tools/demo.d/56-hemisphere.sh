#!/bin/sh
# The hemispheric model beside the regional one: INGEST --hemisphere brings the GFS 2.5-degree
# 500 hPa forecast (valid 15 January 2011 12 UTC) in as KOVRA's input file and its hemispheric
# companion; KOVRA then runs it with --domain hemisphere and, on the regional grid, with
# --scheme modern, four-panel maps, and the snapshots of both are put side by side.
set -e
build=$1
out=$2
ingest="$build/ingest/INGEST"
source=data/grib/global/gfs_2p5deg_2011011012_f120_500hpa.grib2
if [ ! -x "$ingest" ]; then
  echo "Hemisphere: INGEST not built (needs libeccodes-dev and libnetcdf-dev); skipped"
  exit 0
fi
if [ ! -f "$source" ]; then
  echo "Hemisphere: $source is not in this tree; skipped"
  exit 0
fi
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
ingest=$(abs "$ingest")
kovra=$(abs "$build/forecast/driver/KOVRA")
source=$(abs "$source")
folder="$out/hemisphere"
rm -rf "$folder"
mkdir -p "$folder"
"$kovra" --init "$folder/made" > /dev/null
if ! "$ingest" --hemisphere "$source" "$folder/made" > "$folder/ingest-console.txt" \
  2> "$folder/ingest-stderr.txt"; then
  echo "Hemisphere: INGEST --hemisphere refused ($(head -n 1 "$folder/ingest-stderr.txt")); skipped"
  exit 0
fi
input=$(cd "$folder/made" && ls -t ./*.50R | head -n 1)
input=${input#./}
companion="${input%.*}.hemisphere.nc"
echo "Hemisphere: INGEST --hemisphere wrote $folder/made/$input and $companion"
for run in hemisphere regional-modern; do
  work="$folder/$run"
  "$kovra" --init "$work" > /dev/null
  cp "$folder/made/$input" "$folder/made/$companion" "$work/"
  sed -i '1s/,.*/,4/' "$work/KOVRA.d"
  case $run in
    hemisphere) options="--domain hemisphere" ;;
    *) options="--scheme modern" ;;
  esac
  # shellcheck disable=SC2086 # the options are words of their own
  (cd "$work" && "$kovra" --keys "{Line:$input}" --batch --snapshots snapshots --export fields \
    --year 2011 $options 2> kovra-stderr.txt) || { cat "$work/kovra-stderr.txt"; exit 1; }
done
if command -v convert > /dev/null 2>&1; then
  mkdir -p "$folder/side-by-side"
  for map in "$folder/hemisphere/snapshots/"*-key.png; do
    name=$(basename "$map")
    other="$folder/regional-modern/snapshots/$name"
    [ -f "$other" ] && convert "$map" "$other" +append +repage "$folder/side-by-side/$name"
  done
fi
echo "Hemisphere: the four-panel maps of --domain hemisphere (left) and of the regional modern"
echo "  scheme (right) in $folder/side-by-side; each run's own in $folder/hemisphere and"
echo "  $folder/regional-modern"
