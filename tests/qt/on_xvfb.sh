#!/usr/bin/env bash
# Runs a Qt test program on a private Xvfb through Qt's xcb platform, every widget an X window
# of its own.
#   on_xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11-session.sh"
x11_session 1280x800x24
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_USE_NATIVE_WINDOWS=1 "$@"
