#!/usr/bin/env bash
# Takes a screenshot of each page of the Qt flow gallery on a private Xvfb (Qt's xcb platform):
# keyboard after arrow keys, animation in the middle of its glide, reorder during a drag and
# after the drop.
#   examples/qtgallery/screenshots.sh QT_FLOW_GALLERY OUTDIR
set -euo pipefail
app=$1 out=$2
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
source "$(dirname "$0")/../../scripts/x11-session.sh"
x11_session 1280x800x24
mkdir -p "$out"

start() {
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb "$app" --page "$1" >"$runtime/out" 2>"$runtime/err" &
  pid=$!
  id=$(x11_wait_window "Qt flow gallery" 20) || { cat "$runtime/err" >&2; return 1; }
  x11_wait_size "$id" 460 330 10 || true
}
finish() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

for page in conventions stretch lastrow uniform overflow separators; do
  start "$page"
  x11_screenshot "$id" "$out/qt-$page.png"
  finish
done

start keyboard
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
sleep 0.3
xdotool key --window "$id" Right Right Down
x11_screenshot "$id" "$out/qt-keyboard.png"
finish

# Hidden at 0.8 s, gliding for 4 s: the middle of the glide at about 2.8 s.
start animation
sleep 2.2
import -window "$id" "$out/qt-animation.png"
finish

# Box 1 dragged to after box 5; a picture while the button is held and one after.
start reorder
read -r wx wy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
xdotool mousemove $((wx + 30)) $((wy + 40)) mousedown 1
for step in 40 80 120 160 200 230; do
  xdotool mousemove $((wx + step)) $((wy + 40))
  sleep 0.05
done
sleep 0.3
import -window "$id" "$out/qt-reorder-drag.png"
xdotool mouseup 1
x11_screenshot "$id" "$out/qt-reorder-dropped.png"
finish
