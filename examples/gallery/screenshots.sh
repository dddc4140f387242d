#!/usr/bin/env bash
# Takes the gallery's screenshots on a private Xvfb (Qt's xcb platform): each preset at the
# stored size, and the stored settings in a narrow, short window (scrolled by its vertical bar).
#   examples/gallery/screenshots.sh GALLERY OUTDIR
set -euo pipefail
app=$1 out=$2
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
source "$(dirname "$0")/../../scripts/x11-session.sh"
x11_session 1280x800x24
mkdir -p "$out"

# shot PRESET FILE [W H]
shot() {
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb "$app" --preset "$1" >"$runtime/out" 2>"$runtime/err" &
  pid=$!
  local id
  id=$(x11_wait_window "Flow panel gallery" 20) || { cat "$runtime/err" >&2; return 1; }
  if [ $# -gt 2 ]; then
    xdotool windowsize "$id" "$3" "$4"
    x11_wait_size "$id" "$3" "$4" 10
  fi
  x11_screenshot "$id" "$out/$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

shot classic gallery-classic.png
shot centred gallery-centred.png
shot columns gallery-columns.png
shot limited gallery-limited.png
shot classic gallery-narrow.png 560 330
