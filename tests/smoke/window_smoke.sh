#!/usr/bin/env bash
# Runs the real program on a private Xvfb (Qt's xcb platform) and drives it from outside:
# the window titled Form1 appears at its stored place and size, is resized to 300, 150 and 100
# wide and back, is closed as a window manager closes it, and the program exits with status 0.
# Saves a screenshot of each size in OUTDIR.
#   window_smoke.sh APP CLOSER OUTDIR [--scale FACTOR] [--native-geometry]
# --scale runs Qt at that screen scale factor. --native-geometry gives every widget an X window
# of its own and checks each button's place after every resize against the flow.
# Exits 77 (skipped) when the X tools are missing.
set -uo pipefail
app=$1 closer=$2 outdir=$3
shift 3
scale=1 native=0 prefix=form1
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; prefix=form1-scale$2; shift 2 ;;
    --native-geometry) native=1; shift ;;
    *) echo "window_smoke.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
source "$(dirname "$0")/../../scripts/x11-session.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# Device pixels for device-independent ones, rounded half up as Qt does.
px() { awk -v v="$1" -v s="$scale" 'BEGIN {printf "%d", int(v * s + 0.5)}'; }

x11_session 1280x800x24 || exit 1
mkdir -p "$outdir"

env=(XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale")
[ "$native" = 1 ] && env+=(QT_USE_NATIVE_WINDOWS=1)
env "${env[@]}" "$app" >"$runtime/out" 2>"$runtime/err" &
pid=$!

id=$(x11_wait_window Form1) || { fail "no window titled Form1 appeared"; cat "$runtime/err"; exit 1; }
pass "window Form1 appeared ($id)"

# Position and client size as stored: 389,232 and 302x150.
read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
[ "$x $y" = "$(px 389) $(px 232)" ] && pass "placed at $x,$y" || fail "placed at $x,$y, not $(px 389),$(px 232)"
x11_wait_size "$id" "$(px 302)" "$(px 150)" && pass "client $(px 302)x$(px 150)" ||
  fail "client $(x11_window_size "$id"), not $(px 302) $(px 150)"

# The icon: its images of 16 to 128 pixels square (X11 takes one request for all of them, which
# leaves no room for the 256-pixel image).
icons=$(xprop -id "$id" -notype _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
missing=
for s in 16 32 48 64 96 128; do
  grep -q "Icon ($(px $s) x $(px $s))" <<<"$icons" || missing+=" $(px $s)"
done
[ -z "$missing" ] && pass "window icon: $icons" || fail "window icon lacks sizes$missing: $icons"

# Buttons: every 75x25 (scaled) X window under the form, as "x y" offsets from the form.
buttons() {
  xwininfo -tree -id "$id" | awk -v bw="$(px 75)" -v bh="$(px 25)" -v fx="$x" -v fy="$y" '
    match($0, /[0-9]+x[0-9]+[+-]-?[0-9]+[+-]-?[0-9]+ +[+-]-?[0-9]+[+-]-?[0-9]+/) {
      n = split(substr($0, RSTART, RLENGTH), f, /[ x+]+/)
      if (f[1] == bw && f[2] == bh) print f[n - 1] - fx, f[n] - fy
    }' | sort -n -k2 -k1
}
# What the flow gives for a client width: per button "x y", in device pixels.
expected() {
  local width=$1 perRow i
  perRow=$(((width - 1) / 75))
  [ "$perRow" -lt 1 ] && perRow=1
  # A scroll bar takes room when eight rows do not fit; one a row then anyway.
  [ $(((8 + perRow - 1) / perRow * 25)) -gt 150 ] && perRow=1
  for ((i = 0; i < 8; i++)); do
    echo "$(px $((i % perRow * 75))) $(px $((i / perRow * 25)))"
  done | sort -n -k2 -k1
}
check_buttons() {
  local width=$1 got want i
  want=$(expected "$width")
  # The server resizes the window at once; the program moves its buttons when it has handled
  # the resize, which a loaded machine can hold up for seconds.
  for ((i = 0; i < 150; i++)); do
    got=$(buttons)
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  if [ "$got" = "$want" ]; then
    pass "buttons at $width wide: $(awk '{print $2}' <<<"$got" | uniq -c | awk '{printf "%s ", $1}')a row"
  else
    fail "buttons at $width wide:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
  fi
}

x11_screenshot "$id" "$outdir/$prefix-302x150.png"
[ "$native" = 1 ] && check_buttons 302
for w in 300 150 100 302; do
  xdotool windowsize "$id" "$(px "$w")" "$(px 150)"
  if x11_wait_size "$id" "$(px "$w")" "$(px 150)"; then
    pass "resized from outside to $w x 150"
  else
    fail "resize to $w x 150: the window is $(x11_window_size "$id")"
  fi
  [ "$w" != 302 ] && x11_screenshot "$id" "$outdir/$prefix-${w}x150.png"
  [ "$native" = 1 ] && check_buttons "$w"
done

"$closer" "$id" || fail "could not send the close request"
status=
for ((i = 0; i < 300; i++)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  fail "the program still runs 30 s after its window was closed"
else
  pid=
  [ "$status" = 0 ] && pass "closed from outside, exit status 0" || fail "exit status $status after closing"
fi
if [ -s "$runtime/err" ]; then
  echo "standard error of the program:"
  cat "$runtime/err"
fi
ls "$outdir"/"$prefix"-*.png 2>/dev/null | sed 's/^/screenshot: /'
[ "$failures" -eq 0 ]
