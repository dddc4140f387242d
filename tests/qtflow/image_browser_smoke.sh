#!/usr/bin/env bash
# The image browser example on a private Xvfb (Qt's xcb platform), driven from outside with
# xdotool: a tile dragged with the real pointer lands between two others (the model's order
# after the drop), and typing in the filter box filters 100,000 tiles and emptying it brings
# them back. Screenshots of both
# land in OUTDIR.
#   tests/qtflow/image_browser_smoke.sh BROWSER OUTDIR
set -euo pipefail
app=$1 out=$2
for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "image_browser_smoke.sh: $tool is missing" >&2; exit 77; }
done
source "$(dirname "$0")/../../scripts/x11-session.sh"
x11_session 1280x800x24
mkdir -p "$out"
log=$runtime/out

XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb "$app" --report >"$log" 2>"$runtime/err" &
pid=$!
id=$(x11_wait_window "Flow image browser" 60) || { cat "$runtime/err" >&2; exit 1; }
for _ in $(seq 100); do grep -q '^order:' "$log" && break; sleep 0.1; done
grep -q '^order:' "$log" || { echo "no report from the browser" >&2; cat "$log" "$runtime/err" >&2; exit 1; }
x11_screenshot "$id" "$out/image-browser.png"

# Tile 1 dragged to just inside the left edge of tile 5: it lands before tile 5.
read -r _ _ fx fy _ < <(grep '^tile 1 ' "$log")
read -r _ _ _ ty tleft < <(grep '^tile 5 ' "$log")
tx=$((tleft + 4))
xdotool mousemove "$fx" "$fy" mousedown 1
for k in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((fx + (tx - fx) * k / 8)) $((fy + (ty - fy) * k / 8))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
want="order: tile 0,tile 2,tile 3,tile 4,tile 1,tile 5,tile 6,tile 7"
for _ in $(seq 50); do [ "$(grep '^order:' "$log" | tail -1)" = "$want" ] && break; sleep 0.1; done
got=$(grep '^order:' "$log" | tail -1)
if [ "$got" != "$want" ]; then
  echo "after the drag: '$got', expected '$want'" >&2
  exit 1
fi
x11_screenshot "$id" "$out/image-browser-dragged.png"

# Typing in the filter box: "999" leaves the tiles whose names hold it.
read -r _ cx cy < <(grep '^filter ' "$log")
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove "$cx" "$cy" click 1
sleep 0.3
xdotool key 9 9 9
for _ in $(seq 50); do grep -q "^filtered: '999'" "$log" && break; sleep 0.1; done
# tile 999, 1999 ... 9999, 19990 ... : every name holding 999 among 100,000.
want=$(seq 0 99999 | grep -c 999)
got=$(grep "^filtered: '999'" "$log" | tail -1 | cut -d' ' -f3) || true
if [ "$got" != "$want" ]; then
  echo "after typing 999: ${got:-no filter} tiles, expected $want" >&2
  grep -v '^tile' "$log" >&2
  tail -5 "$runtime/err" >&2
  exit 1
fi
x11_screenshot "$id" "$out/image-browser-filtered.png"
# Emptied again: every tile back.
xdotool key ctrl+a BackSpace
for _ in $(seq 100); do grep -q "^filtered: '' 100000" "$log" && break; sleep 0.1; done
grep -q "^filtered: '' 100000" "$log" || { echo "the emptied filter left $(grep '^filtered' "$log" | tail -1)" >&2; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "image browser: drag and filter on Xvfb passed"
