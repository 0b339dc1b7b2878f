#!/bin/sh
# The whole chain on reports made for the purpose: TTAA reports written from the Eta analysis
# at the North American stations -> process -> ANALYZE -> KOVRA. The maps of the forecast from
# the analysed reports are put beside those of the forecast from the Eta analysis itself.
set -e
build=$1
out=$2
root=$(pwd)
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
process=$(abs "$build/converter/process")
analyze=$(abs "$build/analysis/ANALYZE")
kovra=$(abs "$build/forecast/driver/KOVRA")
folder="$out/chain"
rm -rf "$folder"
"$kovra" --init "$folder/forecast" > /dev/null
(
  cd "$folder"
  WORLD_STN="$root/data/world.stn" "$process" "$root/data/chain/102400Z-ttaa.txt" 102400Z.records 00 \
    > process-console.txt
  # The analysis replaces the Eta-based sample of the working folder under the same name.
  "$analyze" 102400Z.records forecast/102400Z.50R > analyze-console.txt
  cd forecast
  "$kovra" --keys '{Line:}' --batch --snapshots snapshots --export fields --year 1995 \
    2> kovra-stderr.txt
)
records=$(($(wc -l < "$folder/102400Z.records") - 1))
echo "Chain: $records station records from data/chain/102400Z-ttaa.txt in $folder/102400Z.records"
sed -n 's/^ *\(used .*\)/Chain: ANALYZE \1/p' "$folder/analyze-console.txt"
echo "Chain: the forecast from the analysed reports in $folder/forecast/snapshots/"
eta="$out/kovra-full-size/snapshots"
if command -v convert > /dev/null 2>&1 && [ -d "$eta" ]; then
  mkdir -p "$folder/side-by-side"
  for map in "$folder"/forecast/snapshots/*-key.png; do
    name=$(basename "$map")
    [ -f "$eta/$name" ] && convert "$eta/$name" "$map" +append +repage "$folder/side-by-side/$name"
  done
  echo "Chain: Eta analysis (left) and analysed reports (right), map by map, in $folder/side-by-side/"
fi
