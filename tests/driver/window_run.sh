#!/bin/sh
# One run of KOVRA in a window on a private X server (Xvfb), driven by keys that xdotool
# types: Enter at the file question, then "c" at each of the eight menus.
#   window_run.sh KOVRA FOLDER    exit 0: the run ended normally; 77: Xvfb or xdotool missing
#   window_run.sh KOVRA FOLDER error
#                                 the run stops on an error after the file question: exit 0
#                                 when the window stays up with its message until a key is
#                                 pressed, and KOVRA then ends with status 1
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
for k in c c c c c c c c; do
  sleep 0.2
  kill -0 "$kovra_pid" 2>/dev/null || break
  xdotool key "$k"
done
for i in $(seq 100); do
  kill -0 "$kovra_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$kovra_pid" 2>/dev/null; then
  echo "KOVRA did not end after the last key"
  kill "$kovra_pid"
  exit 1
fi
wait "$kovra_pid"
status=$?
cat "$folder/kovra.log"
exit $status
