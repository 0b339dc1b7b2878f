#!/bin/sh
# VERIFY with both schemes on the January 1996 series: one chart with the classic and the
# modern scheme beside persistence, on the same axes as the one-scheme charts (the error maps
# are the classic scheme's, as in out/verification).
set -e
build=$1
out=$2
folder="$out/verification-compare"
rm -rf "$folder"
mkdir -p "$folder"
"$build/verification/VERIFY" --scheme classic,modern --year 1996 --out "$folder" \
  --leave-out 011412Z --series data/verify/1996-01 > "$folder/table.txt" 2> "$folder/stderr.txt"
echo "Verification, both schemes: the chart $folder/skill.png, the table in $folder/table.txt"
