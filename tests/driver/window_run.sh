#!/bin/sh
# One run of KOVRA in a window on a private X server (Xvfb), driven by keys that xdotool
# types: Enter at the file question, then "c" at each of the eight menus.
#   window_run.sh KOVRA FOLDER    exit 0: the run ended normally; 77: Xvfb or xdotool missing
#   window_run.sh KOVRA FOLDER error
#                                 the run stops on an error after the file question: exit 0
#                                 when the window stays up with its message until a key is
#                                 pressed, and KOVRA then ends with status 1
#   window_run.sh KOVRA FOLDER click
#                                 the menus answered by mouse clicks: clicks beside the
#                                 buttons do nothing, Print at the first menu, Cont at the seven
#                                 others; exit 0 when the run ends only after the last Cont
#   window_run.sh KOVRA FOLDER click-end
#                                 a click on End at the first menu: exit 0 when the run ends
kovra=$1
folder=$2
mode=${3:-run}
command -v Xvfb >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77

display=""
for n in $(seq $(( $$ % 50 + 150 )) 250); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }

Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
export DISPLAY=":$display"
for i in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

cd "$folder" || exit 1
# Under the leak checker: the X11 libraries SDL loads keep a few blocks to the end of the
# process, which are none of ours.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$kovra" --window >"$folder/kovra.log" 2>&1 &
kovra_pid=$!
window=$(timeout 20 xdotool search --sync --name '^KOVRA$' | head -1)
[ -n "$window" ] || { echo "the KOVRA window did not appear"; kill "$kovra_pid"; exit 1; }
xdotool windowfocus --sync "$window" >/dev/null 2>&1
sleep 0.3
xdotool key Return
if [ "$mode" = error ]; then
  held=$(timeout 10 xdotool search --sync --name 'stopped' | head -1)
  [ -n "$held" ] || { echo "the window did not stay up after the error"; kill "$kovra_pid"; exit 1; }
  sleep 0.5
  kill -0 "$kovra_pid" 2>/dev/null || { echo "KOVRA ended before a key was pressed"; exit 1; }
  xdotool key x
  for i in $(seq 100); do
    kill -0 "$kovra_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$kovra_pid" 2>/dev/null && { echo "KOVRA did not end after the key"; kill "$kovra_pid"; exit 1; }
  wait "$kovra_pid"
  status=$?
  cat "$folder/kovra.log"
  [ "$status" = 1 ] && exit 0
  echo "KOVRA ended with status $status after the error"
  exit 1
fi
# A click on screen pixel (x, y) of the 640 x 480 screen: the window holds the picture whole
# (no window manager, so no frame, and the window opens at 4:3).
click() {
  xdotool mousemove --window "$window" $(( ($1 * width + width / 2) / 640 )) \
    $(( ($2 * height + height / 2) / 480 )) click 1
}
alive_after_a_while() {
  sleep 0.4
  kill -0 "$kovra_pid" 2>/dev/null && return 0
  echo "KOVRA ended after $1"
  exit 1
}
ended() {
  for i in $(seq 100); do
    kill -0 "$kovra_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$kovra_pid" 2>/dev/null; then
    echo "KOVRA did not end after $1"
    kill "$kovra_pid"
    exit 1
  fi
  wait "$kovra_pid"
  status=$?
  cat "$folder/kovra.log"
  exit $status
}
if [ "$mode" = click ] || [ "$mode" = click-end ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  width=$WIDTH
  height=$HEIGHT
  [ $(( width * 3 )) = $(( height * 4 )) ] || { echo "the window is ${width}x$height"; exit 1; }
  alive_after_a_while "the file question"
  if [ "$mode" = click-end ]; then
    click 370 425
    ended "the click on End"
  fi
  for n in 1 2 3 4 5 6 7 8; do
    click 300 200             # on the map
    click 150 425             # between Print and Cont
    click 49 425              # just left of Print's frame
    click 223 409             # just above Cont's frame
    alive_after_a_while "clicks beside the buttons at menu $n"
    if [ "$n" = 1 ]; then
      [ -s KOVRA.PRN ] && { echo "KOVRA.PRN printed before Print was clicked"; exit 1; }
      click 50 440            # Print's bottom left corner
      for i in $(seq 50); do [ -s KOVRA.PRN ] && break; sleep 0.1; done
      [ -s KOVRA.PRN ] || { echo "the click on Print printed nothing"; kill "$kovra_pid"; exit 1; }
    else
      click 223 425
    fi
  done
  ended "the click on Cont at the last menu"
fi
for k in c c c c c c c c; do
  sleep 0.2
  kill -0 "$kovra_pid" 2>/dev/null || break
  xdotool key "$k"
done
ended "the last key"
