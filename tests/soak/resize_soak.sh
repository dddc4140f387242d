#!/usr/bin/env bash
# Resize soak of the real program on its own Xvfb: many resizes from outside at random sizes
# (1..2000 each way), then one final size. After every resize the program must answer a ping
# (soak_x), so each size reaches it instead of being merged with the next. Passes when the
# program still answers, its buttons stand where the flow puts eight 75 x 25 buttons for the
# final client size, its resident memory is flat after the warm-up (measured at one size
# before and after) and it exits with status 0 when its window is closed.
#
#   resize_soak.sh --program PATH --soak-x PATH [--resizes N] [--seed S]
#                  [--rss-growth-limit-kb K]   (no limit when not given: sanitizer builds)
#
# Buttons are read from the X server: the program runs with native child windows
# (QT_USE_NATIVE_WINDOWS), so every button is an X window of its own; they are created in
# order, so ascending window ids are Button1..Button8.
set -euo pipefail

program="" soak_x="" resizes=2000 seed=20261220 rss_limit=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --soak-x) soak_x="$2"; shift 2 ;;
    --resizes) resizes="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --rss-growth-limit-kb) rss_limit="$2"; shift 2 ;;
    *) echo "resize_soak.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[[ -x $program && -x $soak_x ]] || { echo "resize_soak.sh: --program and --soak-x must be executables" >&2; exit 2; }

for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "resize_soak.sh: $tool is missing (scripts/deps.sh gui installs it)" >&2; exit 2; }
done

source "$(dirname "$0")/../../scripts/x11-session.sh"
work=$(mktemp -d)
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  x11_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "soak FAILED (seed $seed): $*" >&2
  [[ -s $work/program.log ]] && { echo "--- program output:" >&2; tail -n 40 "$work/program.log" >&2; }
  exit 1
}

# A display of our own (the private runtime folder too, for Qt).
x11_start 2048x2048x24 -dpi 96 || fail "no X server"

XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb QT_USE_NATIVE_WINDOWS=1 "$program" >"$work/program.log" 2>&1 &
app_pid=$!
window=$(x11_wait_window Form1) || fail "no window named Form1 appeared"

# Where the flow puts eight 75 x 25 buttons in a client area w wide (rows of
# max(1, (w - 1) / 75), since a button whose far edge reaches the far side breaks).
expected_layout() {
  local w=$1 per_row i
  per_row=$(((w - 1) / 75))
  ((per_row >= 1)) || per_row=1
  for i in $(seq 0 7); do
    echo "$(((i % per_row) * 75)) $(((i / per_row) * 25))"
  done
}

# The client size, then the buttons' positions in the window, Button1 first.
actual_layout() {
  local info ox oy
  info=$(xwininfo -id "$window") || return 1
  ox=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  oy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  echo "$(sed -n 's/.*Width: *//p' <<<"$info")x$(sed -n 's/.*Height: *//p' <<<"$info")"
  xwininfo -id "$window" -tree |
    sed -n 's/^ *\(0x[0-9a-f]*\) .* 75x25+-*[0-9]*+-*[0-9]* *+\(-*[0-9]*\)+\(-*[0-9]*\)$/\1 \2 \3/p' |
    while read -r id x y; do echo "$((id)) $((x - ox)) $((y - oy))"; done |
    sort -n | cut -d' ' -f2-
}

# Waits until the program shows the client size w x h with its buttons laid out for it.
wait_for_layout() {
  local w=$1 h=$2 want got i
  want=$(printf '%s\n' "${w}x${h}" "$(expected_layout "$w")")
  for i in $(seq 300); do
    got=$(actual_layout 2>/dev/null) || true
    [[ $got == "$want" ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while being resized"
    sleep 0.1
  done
  fail "no layout for ${w}x${h} within 30 s; expected:
$want
got:
$got"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

# Resizes the window to each "width height" line of the file, waiting for the program's
# answer after each.
resize_to() {
  local n
  n=$("$soak_x" resize "$window" <"$1") || fail "the program stopped answering while being resized"
  sent=$((sent + n))
}

# count random sizes, 1..2000 in each direction.
random_sizes() {
  local i
  for ((i = 0; i < $1; i++)); do echo "$((RANDOM % 2000 + 1)) $((RANDOM % 2000 + 1))"; done
}

RANDOM=$seed
sent=0
started=$SECONDS
wait_for_layout 302 150  # the stored size, before anything else

# Warm-up: the largest and the smallest size and a tenth of the resizes; then memory is
# measured at one size, before and after the rest.
warmup=$((resizes / 10))
{ echo "2000 2000"; echo "1 1"; random_sizes "$warmup"; echo "640 480"; } >"$work/sizes"
resize_to "$work/sizes"
wait_for_layout 640 480
rss_before=$(rss_kb)

{ random_sizes $((resizes - warmup)); echo "640 480"; } >"$work/sizes"
resize_to "$work/sizes"
wait_for_layout 640 480
rss_after=$(rss_kb)

# The final size: a random one whose rows fit, so that no scroll bar takes room from the flow.
final_w=$((RANDOM % 1850 + 151))
final_h=$((RANDOM % 1800 + 200))
echo "$final_w $final_h" >"$work/sizes"
resize_to "$work/sizes"
wait_for_layout "$final_w" "$final_h"

"$soak_x" close "$window" || fail "could not ask the window to close"
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end within 30 s of closing its window"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program exited with status $status"

growth=$((rss_after - rss_before))
echo "soak: seed $seed, $sent resizes ($resizes random) each answered, final ${final_w}x${final_h}," \
  "RSS at 640x480 after the warm-up ${rss_before} kB, after the rest ${rss_after} kB (${growth} kB)," \
  "exit status 0, $((SECONDS - started)) s"
if [[ -n $rss_limit ]] && ((growth > rss_limit)); then
  fail "resident memory grew by ${growth} kB after the warm-up (limit ${rss_limit} kB)"
fi
