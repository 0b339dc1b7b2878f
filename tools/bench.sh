#!/bin/sh
# Runs every benchmark program that the build made.
set -e
build=${1:-build}
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] && "$b"
done
