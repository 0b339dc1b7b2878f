#!/bin/sh
# The demo as one page: OUT/index.html shows every PNG picture under OUT with a line saying what
# it is, which scheme made it and from which input, grouped as the README lists the results,
# and the verification tables as text. Plain HTML with relative links: no script, nothing
# fetched, so it opens from the file system as well as from a web server.
set -e
out=$2
root=$(pwd)
page="$out/index.html"
list="$out/index.html.pictures"
[ -d "$out" ] || { echo "index: no folder $out" >&2; exit 1; }

# Text made safe for HTML.
esc() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'; }
# A path relative to OUT as the value of src or href.
link() {
  printf '%s\n' "$1" | sed -e 's/%/%25/g' -e 's/ /%20/g' -e 's/#/%23/g' -e 's/?/%3F/g' | esc
}
# A text file without this machine's folder names: the tree's root is left out of paths.
plain() {
  awk -v root="$root/" '{ while ((i = index($0, root)) > 0) $0 = substr($0, 1, i - 1) substr($0, i + length(root)); print }' "$1"
}

# The title of a map screen, from the text KOVRA writes beside each snapshot.
screen() {
  txt="$out/${1%.png}.txt"
  [ -f "$txt" ] || return 0
  t=$(tr -d '\r' < "$txt" | grep -E 'Analysis - |ANALYSIS - |Forecast|Height Change|HEIGHT CHANGE|HR Heights|HOUR Heights' |
    sed -e 's/To Print Map.*//' -e 's/^[ -]*//' -e 's/ *$//' -e 's/    */; /g' -e 's/  */ /g' | awk 'NR > 1 { printf "; " } { printf "%s", $0 }')
  case $1 in
    *-answer.png)
      q=$(tr -d '\r' < "$txt" | grep '?' | tail -n 1 | sed -e 's/^ *//' -e 's/ *$//')
      [ "$q" = "?" ] && q=$(tr -d '\r' < "$txt" | grep -v '^ *$' | head -n 1 | sed 's/^ *//')
      t="question: $q" ;;
    *-end.png) t="$t (the screen as the run ends)" ;;
  esac
  printf '%s' "$t"
}

# What a picture shows, from its folder and name.
caption() {
  name=$(basename "$1")
  case $1 in
    */snapshots*/*.png) what="screen: $(screen "$1")" ;;
    chain/side-by-side/*) what="Eta analysis (left), analysed reports (right): $(screen "chain/forecast/snapshots/$name")" ;;
    */printout-*.png) n=${name#printout-}; what="printout, page ${n%.png}" ;;
    */error_*h.png) h=${name#error_}; d=$(basename "$(dirname "$1")")
      what="error map of the ${h%h.png}-hour forecast from the analysis of $d" ;;
    */skill.png) what="skill chart: forecast and persistence by lead time" ;;
    map-pictures/*) what="map picture ${name%.png} on its screen" ;;
    hemisphere/side-by-side/*) what="hemispheric model (left), regional modern scheme (right): $(screen "hemisphere/hemisphere/snapshots/$name")" ;;
    *) what=$name ;;
  esac
  case $1 in
    map-pictures/*) scheme="" ;;
    hemisphere/side-by-side/*) scheme="" ;;
    hemisphere/hemisphere/*) scheme=", hemispheric model (--domain hemisphere)" ;;
    *modern*) scheme=", modern scheme" ;;
    *) scheme=", classic scheme" ;;
  esac
  printf '%s%s%s\n' "$what" "$scheme" "$3"
}

# group HEADING INPUT PATTERN...: under a heading, the pictures not shown yet whose paths match
# one of the patterns; INPUT ends every caption.
group() {
  heading=$1
  input=$2
  shift 2
  : > "$list.figures"
  : > "$list.rest"
  while IFS= read -r png; do
    shown=""
    for pattern in "$@"; do
      # The patterns are the step's own; the path is only matched against them.
      # shellcheck disable=SC2254
      case $png in
        $pattern)
          printf '<figure><a href="%s"><img src="%s" alt=""></a><figcaption>%s</figcaption></figure>\n' \
            "$(link "$png")" "$(link "$png")" "$(caption "$png" "" "$input" | esc)" >> "$list.figures"
          shown=yes
          break ;;
      esac
    done
    [ -n "$shown" ] || printf '%s\n' "$png" >> "$list.rest"
  done < "$list"
  mv "$list.rest" "$list"
  if [ -s "$list.figures" ]; then
    printf '<h2>%s</h2>\n<div class="g">\n' "$(printf '%s\n' "$heading" | esc)"
    cat "$list.figures"
    printf '</div>\n'
  fi
  rm -f "$list.figures"
}

# table HEADING FILE: a score table as preformatted text.
table() {
  [ -f "$out/$2" ] || return 0
  printf '<h3>%s (<a href="%s">%s</a>)</h3>\n<pre>' "$1" "$(link "$2")" "$(printf '%s\n' "$2" | esc)"
  plain "$out/$2" | tr -d '\r' | esc
  printf '</pre>\n'
}

(cd "$out" && find . -name '*.png' -type f | sed 's|^\./||' | LC_ALL=C sort) > "$list"
sample=", input 102400Z.50R (the bundled analysis of 1995-10-24 00 UTC)"
{
  cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Upper-air desk suite: demo results</title>
<style>
body { font-family: sans-serif; margin: 1em 2em; }
.g { display: flex; flex-wrap: wrap; gap: 1em; }
figure { margin: 0; width: 330px; }
img { width: 320px; border: 1px solid #888; image-rendering: pixelated; }
figcaption { font-size: 0.85em; }
pre { font-size: 0.8em; overflow-x: auto; background: #f4f4f4; padding: 0.5em; }
</style>
</head>
<body>
<h1>Upper-air desk suite: demo results</h1>
<p>What <code>make demo</code> wrote into this folder. Each picture links to itself at full size.</p>
HEAD
  group "Forecast maps, full size (640 x 480 screen)" "$sample" 'kovra-full-size/*'
  group "Forecast maps, four panels" "$sample" 'kovra-four-panels/*'
  group "Forecast maps, two-colour 640 x 200 screen" "$sample" 'kovra-two-colour/*'
  group "From TTAA reports to a forecast" \
    ", input data/chain/102400Z-ttaa.txt through process and ANALYZE" 'chain/*'
  group "Verification of the January 1996 series" ", input data/verify/1996-01" 'verification/*'
  table "The score table" verification/table.txt
  group "Verification of both schemes on one chart" ", input data/verify/1996-01" \
    'verification-compare/*'
  table "The score table, both schemes" verification-compare/table.txt
  group "INGEST forecast" \
    ", input 012412Z.50R (INGEST of data/grib/fh.0012_tl.press_gr.awp211.grb2)" 'ingest/*'
  group "The modern scheme beside the classic one" ", input data/verify/1996-01" \
    'modern-scheme/verification/*'
  table "The score table, modern scheme" modern-scheme/verification-table.txt
  group "The modern scheme beside the classic one: four-panel maps" "$sample" 'modern-scheme/*'
  group "The hemispheric model beside the regional modern scheme: four-panel maps" \
    ", input from INGEST --hemisphere of data/grib/global/gfs_2p5deg_2011011012_f120_500hpa.grib2" \
    'hemisphere/side-by-side/*' 'hemisphere/*'
  group "The map pictures" "" 'map-pictures/*'
  group "Other pictures" "" '*'
  printf '</body>\n</html>\n'
} > "$page.new"
rm -f "$list"
mv "$page.new" "$page"
echo "Index: every picture and the score tables on one page, $page"
