#!/bin/sh
# process: the bundled TTAA sample to 500-hPa records, keeping the reports near 12 UTC.
set -e
build=$1
out=$2
mkdir -p "$out"
WORLD_STN=data/world.stn "$build/converter/process" data/reports/sample-ttaa.txt \
  "$out/sample-ttaa.50s" 12 > "$out/process-console.txt"
records=$(($(wc -l < "$out/sample-ttaa.50s") - 1))
echo "process: $records records of data/reports/sample-ttaa.txt (12 UTC window) in $out/sample-ttaa.50s"
echo "process: its console text in $out/process-console.txt"
