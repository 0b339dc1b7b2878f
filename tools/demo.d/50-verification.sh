#!/bin/sh
# VERIFY: the forecasts of the bundled settings scored against the real January 1996 series
# (31 analyses 12 hours apart), beside persistence. The pairs that start from or verify at
# 01-14 12 UTC, nearly a copy of the analysis a day before, stay out of the means.
set -e
build=$1
out=$2
verify="$build/verification/VERIFY"
folder="$out/verification"
rm -rf "$folder"
mkdir -p "$folder"
"$verify" --out "$folder" --leave-out 011412Z --series data/verify/1996-01 > "$folder/table.txt"
sed -n 's/^\(.. h: forecast beats persistence.*\)/Verification: \1/p' "$folder/table.txt"
maps=$(ls "$folder"/*/error_*h.png | wc -l)
echo "Verification: the table in $folder/table.txt, every score in $folder/scores.csv"
echo "Verification: the skill chart $folder/skill.png, $maps error maps such as $folder/011200Z/error_36h.png"
