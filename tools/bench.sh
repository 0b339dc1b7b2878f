#!/bin/sh
# Runs every benchmark program that the build made, then prints each figure beside its goal.
#
# A benchmark states its goal as a counter: goal_ms, goal_us or goal_s is a time it must stay
# within (its figure is the counter median_ms, median_us or median_s when it reports one, else
# its time per iteration), goal_min_NAME a floor and goal_max_NAME a ceiling for its counter
# or field NAME (items_per_second, say). Benchmarks without a goal are listed with their time.
set -e
build=${1:-build}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_out="$results/$(basename "$b").json" --benchmark_out_format=json
done

echo
echo "Figures beside their goals:"
for json in "$results"/*.json; do
  awk -v program="$(basename "$json" .json)" '
    function unit_factor(from, to,   f, t) {  # how many `to` one `from` is
      f = (from == "ns") ? 1e-9 : (from == "us") ? 1e-6 : (from == "ms") ? 1e-3 : 1
      t = (to == "ns") ? 1e-9 : (to == "us") ? 1e-6 : (to == "ms") ? 1e-3 : 1
      return f / t
    }
    function flush(   k, unit, figure, goal, met, shown) {
      if (name == "" || skipped) { name = ""; return }
      shown = 0
      for (k in value) {
        if (k !~ /^goal_/) continue
        goal = value[k]
        if (k ~ /^goal_(ms|us|s)$/) {
          unit = substr(k, 6)
          figure = (("median_" unit) in value) ? value["median_" unit] : time * unit_factor(time_unit, unit)
          met = figure <= goal
          printf "  %-20s %-54s %12.4g %-3s goal %-10s %s\n", program, name, figure, unit, "<= " goal, met ? "met" : "NOT MET"
        } else if (k ~ /^goal_(min|max)_/) {
          unit = substr(k, 10)
          if (!(unit in value)) continue
          figure = value[unit]
          met = (k ~ /^goal_min_/) ? figure >= goal : figure <= goal
          printf "  %-20s %-54s %12.4g %-3s goal %-10s %s\n", program, name " " unit, figure, "", ((k ~ /^goal_min_/) ? ">= " : "<= ") goal, met ? "met" : "NOT MET"
        } else continue
        shown = 1
      }
      if (!shown)
        printf "  %-20s %-54s %12.4g %-3s (no goal)\n", program, name, ("median_ms" in value) ? value["median_ms"] : time, ("median_ms" in value) ? "ms" : time_unit
      name = ""
    }
    /^ *"name":/ {
      flush()
      name = $0; sub(/^ *"name": "/, "", name); sub(/",?$/, "", name)
      sub(/\/(iterations|manual_time|min_time|repeats).*$/, "", name)
      split("", value); time = 0; time_unit = ""; skipped = 0
      next
    }
    name != "" && /^ *"real_time":/ { v = $2; sub(/,$/, "", v); time = v + 0; next }
    name != "" && /^ *"time_unit":/ { v = $2; gsub(/[",]/, "", v); time_unit = v; next }
    name != "" && /^ *"error_occurred": true/ { skipped = 1; next }
    name != "" && /^ *"aggregate_name":/ { v = $2; gsub(/[",]/, "", v); if (v != "median") skipped = 1; next }
    name != "" && /^ *"[A-Za-z_]+": -?[0-9]/ {
      k = $1; gsub(/[":]/, "", k); v = $2; sub(/,$/, "", v); value[k] = v + 0; next
    }
    END { flush() }
  ' "$json"
done
