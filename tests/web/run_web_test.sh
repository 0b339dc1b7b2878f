#!/bin/sh
# KOVRA's web page in headless Chromium against the headless front end's snapshots.
#   run_web_test.sh KOVRA PAGE_FOLDER WORK_FOLDER
# exit 0: passed; 77: skipped (no page built with make web, no chromium, node or npm).
# Chromium is CHROMIUM, else chromium or chromium-browser on the PATH.
kovra=$1
page=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)

[ -f "$page/index.html" ] && [ -f "$page/kovra.wasm" ] || { echo "SKIP: no web page in $page (make web)"; exit 77; }
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
[ -n "$chromium" ] || { echo "SKIP: chromium not found (Debian package chromium, or CHROMIUM=...)"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "SKIP: node not found"; exit 77; }
command -v npm >/dev/null 2>&1 || { echo "SKIP: npm not found"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 not found"; exit 77; }

set -e
mkdir -p "$work"
# The test's own packages, from the lock file, never a browser.
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

# The headless front end's snapshots of the window test's keys, in both schemes, in a folder
# holding the files the page bundles.
for scheme in classic modern; do
  folder="$work/$scheme"
  rm -rf "$folder"
  mkdir -p "$folder"
  for name in KOVRA.d file2 BARODATA.D letter.d num.d map4.vga map.CGA map.EGA map.vga 102400Z.50R; do
    cp "$source_root/data/$name" "$folder/"
  done
  (cd "$folder" && "$kovra" --headless --keys '{Enter}cccccccc' --scheme "$scheme" --snapshots shots >kovra.log 2>&1) ||
    { echo "KOVRA --headless failed:"; cat "$folder/kovra.log"; exit 1; }
done

# A file of the user's own, as the page's file chooser gives it.
cp "$source_root/data/102400Z.50R" "$work/0315.50R"

echo "the page's files (budget 5 MB together):"
total=0
for file in "$page"/*; do
  size=$(wc -c <"$file")
  total=$((total + size))
  echo "  $(basename "$file"): $size bytes"
done
echo "  together: $total bytes"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 -d "$page" "$port" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for i in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
set +e
CHROMIUM="$chromium" NODE_PATH="$work/node_modules" node "$here/web_page_test.js" \
  "http://127.0.0.1:$port/" "$work/classic/shots" "$work/modern/shots" \
  "$work/0315.50R"
status=$?
bench=$(dirname "$kovra")/../../bench/model/bench_forecast
if [ -x "$bench" ]; then
  echo "native, for the budget (5 x): $("$bench" --benchmark_filter='BM_Forecast36Hours/0$' 2>/dev/null | grep BM_Forecast)"
fi
exit $status
