#!/usr/bin/env bash
# Starts the program and the gallery where there is no display: with DISPLAY unset, with a
# display that no server serves, and with one whose server is gone (its socket left behind).
# Each must end at once with one line of its own on standard error, naming the fault and how
# to run without a display, and exit status 1, not abort. --help and --version answer without a
# display; the offscreen platform still starts.
#   no_display.sh APP GALLERY VERSION
set -uo pipefail
app=$1 gallery=$2 version=$3
out=$(mktemp) err=$(mktemp) runtime=$(mktemp -d)
chmod 700 "$runtime"
stale=
trap 'rm -f "$out" "$err"; rm -rf "$runtime"; [ -n "$stale" ] && rm -f "$stale"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# run EXPECTED_STATUS VAR=VALUE... -- PROGRAM ARGS...: runs with no window system variables but
# the ones given, for at most $limit seconds (10; status 124 when it is still running), and
# checks the status.
run() {
  local want=$1 vars=()
  shift
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$runtime" "${vars[@]}" timeout "${limit:-10}" "$@" >"$out" 2>"$err"
  status=$?
  [ "$status" = "$want" ] || fail "$* (${vars[*]}): exit status $status, not $want"
}

# expect_line TEXT: standard error is exactly that one line.
expect_line() {
  if [ "$(cat "$err")" = "$1" ] && [ "$(wc -l <"$err")" = 1 ]; then
    pass "$1"
  else
    fail "standard error was:"$'\n'"$(cat "$err")"$'\n'"not:"$'\n'"$1"
  fi
}

# A display number no server has, and one whose socket is left behind by a server that is gone.
free=9999
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
gone=$((free + 1))
while [ -e "/tmp/.X11-unix/X$gone" ]; do gone=$((gone + 1)); done
if mkdir -p /tmp/.X11-unix 2>/dev/null &&
  python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" \
    "/tmp/.X11-unix/X$gone" 2>/dev/null; then
  stale=/tmp/.X11-unix/X$gone
fi

for program in "$app" "$gallery"; do
  name=$(basename "$program")
  case "$name" in
    flowapp) headless="scripts/run.sh" ;;
    *) headless="xvfb-run $name" ;;
  esac
  hint="run it on a virtual X server with $headless, or without showing windows with QT_QPA_PLATFORM=offscreen"

  run 1 -- "$program"
  expect_line "$name: no display: DISPLAY is not set; $hint"
  run 1 QT_QPA_PLATFORM=xcb -- "$program"
  expect_line "$name: no display: DISPLAY is not set; $hint"
  run 1 DISPLAY=":$free" -- "$program"
  expect_line "$name: no display: cannot connect to the X display ':$free'; $hint"
  if [ -n "$stale" ]; then
    run 1 DISPLAY=":$gone" -- "$program"
    expect_line "$name: no display: cannot connect to the X display ':$gone'; $hint"
  else
    echo "skipped: no stale X socket could be made in /tmp/.X11-unix"
  fi

  run 0 -- "$program" --help
  head -n 1 "$out" | grep -q "^usage: $name" && [ ! -s "$err" ] && pass "$name --help" ||
    fail "$name --help printed:"$'\n'"$(cat "$out" "$err")"
  run 0 -- "$program" --version
  [ "$(cat "$out")" = "$name $version" ] && pass "$name --version: $(cat "$out")" ||
    fail "$name --version printed: $(cat "$out" "$err")"
  run 1 -- "$program" --no-such-option
  grep -q "^$name: .*(see '$name --help')$" "$err" && pass "$name refuses an unknown option" ||
    fail "$name --no-such-option printed: $(cat "$err")"

  # Offscreen needs no display: the program starts and runs until it is stopped.
  limit=2 run 124 QT_QPA_PLATFORM=offscreen -- "$program"
  [ "$status" = 124 ] && pass "$name runs on the offscreen platform"
done
[ "$failures" -eq 0 ]
