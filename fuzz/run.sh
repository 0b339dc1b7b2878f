#!/usr/bin/env bash
# A short run of every harness: fuzz/run.sh BUILD [SECONDS]. The corpus of each harness grows
# in BUILD/fuzz-corpus/NAME (the checked-in seeds of fuzz/corpus/NAME are read, never written;
# a harness that reads one of the bundled working files starts from that file in data/ too);
# a crash leaves its input in BUILD/fuzz-findings/ and fails the run.
set -euo pipefail
build=$1
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"
dictionary() {
  case "$1" in
    key_script) echo key_script ;;
    spool) echo spool ;;
    ttaa_reports) echo ttaa ;;
    station_table) echo station_table ;;
    analysis_records) echo analysis_records ;;
    ingest_source) echo ingest_source ;;
    kovra_*) echo kovra_items ;;
  esac
}
# The bundled working file a harness reads, if any: its seed is the file itself.
bundled_file() {
  case "$1" in
    kovra_geometry) echo BARODATA.D ;;
    kovra_digit_font) echo num.d ;;
    kovra_letter_font) echo letter.d ;;
    kovra_settings) echo KOVRA.d ;;
    kovra_handover) echo file2 ;;
    kovra_input_records) echo 102400Z.50R ;;
    kovra_map_picture) echo map.vga ;;
  esac
}
status=0
for harness in "$build"/fuzz/fuzz_*; do
  name=$(basename "$harness")
  name=${name#fuzz_}
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds=("$corpus")
  [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
  bundled=$(bundled_file "$name")
  [ -n "$bundled" ] && cp "$here/../data/$bundled" "$corpus/"
  echo "fuzz: $name for ${seconds} s"
  # A settings file with the shortest step the model takes (1 s) on the four-panel layout runs
  # 129,600 steps before the first key wait: legitimately slow under the instrumentation, so the
  # limit for one input is a minute, well past that and far short of a hang.
  if ! "$harness" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=70000 \
      -dict="$here/dict/$(dictionary "$name").dict" -artifact_prefix="$findings/$name-" \
      -print_final_stats=1 "${seeds[@]}" > "$build/fuzz-$name.log" 2>&1; then
    echo "fuzz: $name found a fault; see $build/fuzz-$name.log and $findings/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|cov:" "$build/fuzz-$name.log" | tail -2 | sed 's/^/  /'
done
exit $status
