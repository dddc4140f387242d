#!/usr/bin/env bash
# Builds the program (Release) and starts it. Installs what is missing first.
# With a display it opens the window; the command returns when the window is closed.
# Without one it starts the program on a private virtual X server (Xvfb), saves a screenshot
# of the window to build/screenshots/form1.png, closes the window and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target flowapp x11_close
app=build/release/app/flowapp

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
fi

source scripts/x11-session.sh

echo "No display: running the program on a virtual X server."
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
