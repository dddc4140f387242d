#!/usr/bin/env bash
# Starts the program and the gallery where there is no display: with DISPLAY unset, with a
# display that no server serves, with one whose server is gone (its socket left behind) and
# with one whose server never answers.
# Each must end at once with one line of its own on standard error, naming the fault and how
# to run without a display, and exit status 1, not abort. --help and --version answer without a
# display; the offscreen platform still starts.
#   no_display.sh APP GALLERY VERSION
set -uo pipefail
app=$1 gallery=$2 version=$3
out=$(mktemp) err=$(mktemp) runtime=$(mktemp -d)
chmod 700 "$runtime"
stale=
trap 'rm -f "$out" "$err"; rm -rf "$runtime"' EXIT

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

# A display number no server has, one whose socket a server that is gone left behind, and one
# whose server takes connections but never answers (sockets made with python3, when it is there).
# Above the numbers scripts/x11-session.sh draws for the servers of the tests running meanwhile,
# whose sockets these must never replace or remove.
unused() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}
free=$(unused 32000)
gone=$(unused $((free + 1)))
hung=$(unused $((gone + 1)))
# python3 x_socket.py PATH SECONDS: binds PATH and leaves (0), or listens that long, answering
# nothing.
cat >"$runtime/x_socket.py" <<'PY'
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
if float(sys.argv[2]) > 0:
    s.listen(4)
    time.sleep(float(sys.argv[2]))
PY
server=
if mkdir -p /tmp/.X11-unix 2>/dev/null &&
  python3 "$runtime/x_socket.py" "/tmp/.X11-unix/X$gone" 0 2>"$runtime/py.err"; then
  stale=/tmp/.X11-unix/X$gone
  python3 "$runtime/x_socket.py" "/tmp/.X11-unix/X$hung" 60 >/dev/null 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -f "$out" "$err" "$stale" "/tmp/.X11-unix/X$hung"; rm -rf "$runtime"' EXIT
  for ((i = 0; i < 50; i++)); do [ -S "/tmp/.X11-unix/X$hung" ] && break; sleep 0.1; done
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
    if [ "$name" = flowapp ]; then  # the same probe in both: the slow case once
      run 1 DISPLAY=":$hung" -- "$program"
      expect_line "$name: no display: the X display ':$hung' does not answer; $hint"
    fi
  else
    echo "skipped: no X sockets could be made in /tmp/.X11-unix: $(tail -n 1 "$runtime/py.err")"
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
