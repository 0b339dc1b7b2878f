#!/bin/sh
# Runs the programs on the bundled samples and says where the results are.
set -e
build=${1:-build}
out=${2:-out}
mkdir -p "$out"
for step in tools/demo.d/*.sh; do
  [ -f "$step" ] && sh "$step" "$build" "$out"
done
echo
echo "Results are in $out/"
