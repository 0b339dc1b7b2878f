#!/bin/sh
# Runs the rawinsonde report filters VELDRIX and RAOB on the bundled sample reports.
set -e
build=$1
out=$2
sample=data/reports/sample-raob.txt
mkdir -p "$out"

"$build/filters/VELDRIX" "$sample" "$out/sample-raob.veldrix.txt" > "$out/veldrix-console.txt"
"$build/filters/RAOB" "$sample" "$out/sample-raob.raob.txt" /S > "$out/raob-console.txt"

lines=$(wc -l < "$sample" | tr -d ' ')
echo "Filters: $sample ($lines lines, CR LF)"
echo "  VELDRIX -> $out/sample-raob.veldrix.txt (925-hPa groups out, report lines from TTAA/TTBB, = to ;)"
echo "             first report: $(grep -m1 "^TTAA" "$out/sample-raob.veldrix.txt" | tr -d "\r")"
echo "  RAOB /S -> $out/sample-raob.raob.txt (station number before cut TTAA/TTBB lines, = to ;)"
echo "             $(grep -m1 "^[0-9]\{5\} TTAA" "$out/sample-raob.raob.txt" | tr -d "\r")"
echo "  console texts: $out/veldrix-console.txt, $out/raob-console.txt"
