#!/bin/sh
# The demo's index page, built from a small made-up results folder: every picture is shown
# once, from a relative link naming a readable PNG, with captions and names made safe for
# HTML, the score table as text without the tree's own folder names, and no script. Where
# Chromium is installed it opens the page and every picture must load; else the rest of the
# test has run and it reports itself skipped (77).
set -e
source_dir=$1
work=$2
rm -rf "$work"
out="$work/out"
mkdir -p "$out/kovra-full-size/snapshots" "$out/verification/011200Z" "$out/odd <dir>"
work=$(cd "$work" && pwd)

png() { # A 1 x 1 PNG picture.
  printf '%s' 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==' |
    base64 -d > "$1"
}
png "$out/kovra-full-size/snapshots/003-key.png"
printf '\r\n         12 Hour Forecast  (Heights and Vorticity)\r\n\r\n       Prnt     Cont\r\n' \
  > "$out/kovra-full-size/snapshots/003-key.txt"
png "$out/verification/011200Z/error_24h.png"
png "$out/verification/skill.png"
png "$out/odd <dir>/a&b \"c\" #1?.png"
{
  echo "Run settings $work/data/KOVRA.d: time step 3600 s"
  echo "lead <12 h> & more"
} > "$out/verification/table.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$work" && sh "$source_dir/tools/demo.d/99-index.sh" build out > /dev/null)
page="$out/index.html"
[ -f "$page" ] || fail "no index.html"

# Every <img src> is relative, names a PNG file, and the four pictures are each shown once.
srcs=$(grep -o '<img src="[^"]*"' "$page" | sed 's/^<img src="//; s/"$//')
[ "$(printf '%s\n' "$srcs" | grep -c .)" -eq 4 ] || fail "not four pictures: $srcs"
printf '%s\n' "$srcs" | while IFS= read -r src; do
  file=$(printf '%s\n' "$src" | sed -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' \
    -e 's/%20/ /g' -e 's/%23/#/g' -e 's/%3F/?/g' -e 's/%25/%/g')
  case $file in /*|*://*) fail "not a relative link: $src" ;; esac
  [ -r "$out/$file" ] || fail "no file for $src"
  [ "$(head -c 8 "$out/$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG: $src"
done

grep -q '12 Hour Forecast (Heights and Vorticity), classic scheme' "$page" || fail "map caption"
grep -q 'error map of the 24-hour forecast from the analysis of 011200Z' "$page" || fail "error map caption"
grep -q 'a&amp;b &quot;c&quot; #1?' "$page" || fail "odd name not escaped"
grep -q 'lead &lt;12 h&gt; &amp; more' "$page" || fail "table not escaped"
grep -q 'Run settings data/KOVRA.d' "$page" || fail "table path not relative"
grep -qF "$work" "$page" && fail "an absolute path in the page"
grep -qi '<script\|https\?:' "$page" && fail "a script or an outside address in the page"
# The headings follow the order of the README.
[ "$(grep -o '<h2>[^<]*' "$page" | sed 's/<h2>//' | tr '\n' '|')" = \
  "Forecast maps, full size (640 x 480 screen)|Verification of the January 1996 series|Other pictures|" ] ||
  fail "headings: $(grep -o '<h2>[^<]*' "$page")"

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium not installed: page not opened in a browser"
  exit 77
fi
# A copy of the page with a check that marks the body with the number of pictures that did
# not load; the page itself has no script.
sed 's|</body>|<script>window.onload = function () { var n = 0; for (var i of document.images) if (!i.complete \|\| i.naturalWidth === 0) n++; document.body.setAttribute("data-broken", n); };</script></body>|' \
  "$page" > "$out/check.html"
dom=$("$browser" --headless --disable-gpu --no-sandbox --allow-file-access-from-files \
  --user-data-dir="$work/profile" --virtual-time-budget=5000 --dump-dom "file://$out/check.html" 2> /dev/null)
printf '%s\n' "$dom" | grep -q 'data-broken="0"' || fail "pictures did not load: $(printf '%s\n' "$dom" | grep -o 'data-broken="[0-9]*"')"
echo "index page: 4 pictures load in $browser"
