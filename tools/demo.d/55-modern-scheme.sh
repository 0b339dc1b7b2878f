#!/bin/sh
# The modern forecast scheme on the same series: VERIFY with --scheme modern, and KOVRA's
# four-panel maps of the bundled sample in both schemes, side by side in two folders.
set -e
build=$(cd "$1" && pwd)
out=$2
folder="$out/modern-scheme"
rm -rf "$folder"
mkdir -p "$folder"
"$build/verification/VERIFY" --scheme modern --out "$folder/verification" --leave-out 011412Z \
  --series data/verify/1996-01 > "$folder/verification-table.txt" 2> "$folder/verify-stderr.txt"
sed -n 's/^\(.. h: forecast beats persistence.*\)/Modern scheme: \1/p' "$folder/verification-table.txt"
for scheme in classic modern; do
  work="$folder/$scheme"
  "$build/forecast/driver/KOVRA" --init "$work" > /dev/null
  sed -i '1s/,.*/,4/' "$work/KOVRA.d"
  (cd "$work" && "$build/forecast/driver/KOVRA" --batch --snapshots snapshots --export fields --year 1995 \
    --scheme "$scheme" 2> kovra-stderr.txt) || { cat "$work/kovra-stderr.txt"; exit 1; }
done
echo "Modern scheme: the table in $folder/verification-table.txt; the four-panel maps of both"
echo "  schemes in $folder/classic/snapshots and $folder/modern/snapshots (the classic run's"
echo "  warnings in $folder/classic/kovra-stderr.txt)"
