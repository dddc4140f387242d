# Helpers for running the program on a private virtual X server (Xvfb) and driving its window
# from outside. Source this file; it defines functions and changes nothing else.
#   x11_start [WxHxD]           starts Xvfb on a free display, exports DISPLAY once it answers
#   x11_stop                    stops it
#   x11_session [WxHxD]         x11_start, plus a private runtime folder in $runtime and an exit
#                               trap that ends the program whose id is in $pid, Xvfb and the folder
#   x11_wait_window NAME [S]    prints the id of the visible window titled NAME (waits S seconds)
#   x11_window_size ID          prints "W H" of the window
#   x11_wait_size ID W H [S]    waits until the window is W x H
#   x11_screenshot ID FILE      saves the window once its picture has settled

x11_start() {
  local screen=${1:-1280x800x24} display attempt i
  # A display number of our own, drawn from a wide range rather than the lowest free one: a
  # server that just ended removes its socket after its lock, so another server that takes the
  # freed number at once can lose its socket to it. The server counts as started once a client
  # gets an answer. -noreset: by default an X server starts afresh whenever its last client
  # leaves, and for the tens of milliseconds that takes it drops new connections, so a program
  # starting just after a probe (xdpyinfo, xdotool) ended would find no display.
  for ((attempt = 0; attempt < 10; attempt++)); do
    display=$((1000 + RANDOM % 30000))
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
    X11_SERVER_PID=$!
    for ((i = 0; i < 100; i++)); do
      if xdpyinfo -display ":$display" >/dev/null 2>&1; then
        export DISPLAY=":$display"
        return 0
      fi
      kill -0 "$X11_SERVER_PID" 2>/dev/null || break
      sleep 0.1
    done
    x11_stop
  done
  echo "x11_start: Xvfb did not start" >&2
  return 1
}

x11_stop() {
  if [ -n "${X11_SERVER_PID:-}" ]; then
    kill "$X11_SERVER_PID" 2>/dev/null || true
    wait "$X11_SERVER_PID" 2>/dev/null || true
    X11_SERVER_PID=
  fi
}

x11_session() {
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  pid=
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; x11_stop; rm -rf "$runtime"' EXIT
  x11_start "$@"
}

x11_wait_window() {
  local name=$1 seconds=${2:-20} id i
  for ((i = 0; i < seconds * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

x11_window_size() {
  xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}

x11_wait_size() {
  local id=$1 w=$2 h=$3 seconds=${4:-10} i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(x11_window_size "$id")" = "$w $h" ] && return 0
    sleep 0.1
  done
  return 1
}

x11_screenshot() {
  local id=$1 file=$2 previous i
  previous=$(mktemp --suffix=.png)
  import -window "$id" "$previous"
  # Repainting follows a resize; the picture counts once two in a row agree.
  for ((i = 0; i < 20; i++)); do
    sleep 0.15
    import -window "$id" "$file"
    if cmp -s <(convert "$previous" rgb:-) <(convert "$file" rgb:-); then
      rm -f "$previous"
      return 0
    fi
    cp "$file" "$previous"
  done
  rm -f "$previous"
}
