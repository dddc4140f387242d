#!/usr/bin/env bash
# Runs the real program under Wine on a virtual X server and saves what it shows:
#   screenshots.sh <build-dir> <program.exe> <window_driver.exe> <output-dir>
# Uses the build directory's Wine prefix (scripts/wine-env.sh). Saves in <output-dir>:
#   form1-302x150.png  the window as the program opens it
#   form1-300x150.png  after its client area was narrowed to 300 from outside
#   form1-120dpi.png   the window as it opens on a 120-dpi screen
# closing the window each time and expecting the program to exit with status 0.
set -euo pipefail
build=$1 exe=$2 driver=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$out"
tmp=$(mktemp -d)
. "$root/scripts/x11-session.sh"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  flow_wine_graphics null >/dev/null 2>&1 || true
  flow_wine_stop
  x11_stop
  rm -rf "$tmp"
}
trap cleanup EXIT

# Hidden windows again on the way out, for the tests that run after.
. "$root/scripts/wine-env.sh" "$build"

x11_start 800x600x24
FLOW_WINE_DESKTOP=800x600 flow_wine_graphics x11

shot() {  # shot <name>: the window's frame as the driver reported it
  read -r _ l t r b _ <<<"$1"
  # The pointer off the window (a new desktop puts it in the middle), so no button shows the
  # hover look.
  xdotool mousemove 798 598 mousemove 799 599 || true
  sleep 0.5  # let the program paint and the X server show it
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/$2"
  echo "screenshots: $out/$2 (window $((r - l))x$((b - t)) at $l,$t; $(sed 's/.*client/client/' <<<"$1"))"
}

# run <first-shot> [<client width> <height> <second-shot>]: starts the program, saves what it
# shows, optionally after resizing it from outside, closes it and expects exit status 0.
run() {
  wine "$exe" </dev/null >"$tmp/program.log" 2>&1 &
  app_pid=$!
  shot "$(wine "$driver" wait Form1 20000)" "$1"
  if [ $# -gt 1 ]; then shot "$(wine "$driver" client Form1 "$2" "$3")" "$4"; fi
  wine "$driver" close Form1
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  if [ "$status" -ne 0 ]; then
    echo "screenshots: the program exited with status $status" >&2
    cat "$tmp/program.log" >&2
    exit 1
  fi
  echo "screenshots: the program closed with exit status 0"
}

run form1-302x150.png 300 150 form1-300x150.png
# On a 120-dpi screen the stored sizes scale by 1.25: client 378x188, buttons 94x31.
flow_wine_dpi 120
run form1-120dpi.png
flow_wine_dpi 96
