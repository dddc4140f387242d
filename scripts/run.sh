#!/usr/bin/env bash
# Builds the program (Release) and starts it. Installs what is missing first.
# With a display that answers it opens the window; the command returns when the window is
# closed. Without one (or when DISPLAY names a server that is gone) it starts the program on a
# private virtual X server (Xvfb), saves a screenshot of the window to
# build/screenshots/form1.png, closes the window and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target flowapp x11_close
app=build/release/app/flowapp

# A display counts when its server answers: an X server that xdpyinfo reaches, or a Wayland
# compositor's socket. A DISPLAY left over from a session that is gone does not.
display_answers() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ "$socket" == /* ]] || socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1
}

if display_answers; then
  exec "$app"
fi

source scripts/x11-session.sh

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "The display ${DISPLAY:-$WAYLAND_DISPLAY} does not answer: running the program on a virtual X server."
else
  echo "No display: running the program on a virtual X server."
fi
x11_session 1024x768x24
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$app" &
pid=$!
if ! id=$(x11_wait_window Form1 30); then
  echo "run.sh: the window Form1 did not appear" >&2
  exit 1
fi
shot=build/screenshots/form1.png
mkdir -p "$(dirname "$shot")"
x11_screenshot "$id" "$shot"
echo "Window \"Form1\" ($(x11_window_size "$id" | tr ' ' x)): screenshot saved to $shot"

# Closed as a window manager closes it; the program ends by itself.
build/release/tests/smoke/x11_close "$id"
status=0
wait "$pid" || status=$?
pid=
echo "Window closed; the program exited with status $status."
exit "$status"
