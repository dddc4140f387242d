# Helpers for running the program on a private virtual X server (Xvfb) and driving its window
# from outside. Source this file; it defines functions and changes nothing else.
#   x11_start [WxHxD [OPTION...]]  starts Xvfb (with those options) on a free display of its
#                               own, exports DISPLAY once it answers
#   x11_stop                    stops it
#   x11_session [WxHxD]         x11_start, plus a private runtime folder in $runtime and an exit
#                               trap that ends the program whose id is in $pid, Xvfb and the folder
#   x11_wait_window NAME [S]    prints the id of the visible window titled NAME (waits S seconds)
#   x11_window_size ID          prints "W H" of the window
#   x11_wait_size ID W H [S]    waits until the window is W x H
#   x11_screenshot ID FILE      saves the window once its picture has settled

x11_start() {
  local screen=${1:-1280x800x24} display attempt i lock
  shift $(($# > 0 ? 1 : 0))
  X11_SERVER_LOG=$(mktemp)
  # A display number of our own, drawn from a wide range (no_display.sh makes its sockets above
  # it; servers that pick their own with -displayfd take the lowest free ones); a number whose
  # lock or socket exists is passed over. Two servers can still draw the same number at once:
  # the loser exits, but a client of ours could meanwhile reach the winner, so the server counts
  # as ours once the lock names its process, and as started once a client gets an answer.
  # -noreset: by default an X server starts afresh whenever its last client leaves and drops new
  # connections while it does, so a program starting just after a probe (xdpyinfo, xdotool, its
  # own display check) ended would find no display.
  for ((attempt = 0; attempt < 10; attempt++)); do
    display=$((1000 + RANDOM % 30000))
    lock=/tmp/.X$display-lock
    [ -e "$lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
    Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -noreset "$@" >"$X11_SERVER_LOG" 2>&1 &
    X11_SERVER_PID=$!
    # A loaded machine can take many seconds to start a server; it has them while it runs.
    for ((i = 0; i < 600; i++)); do
      if [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$X11_SERVER_PID" ] &&
        xdpyinfo -display ":$display" >/dev/null 2>&1; then
        export DISPLAY=":$display"
        return 0
      fi
      kill -0 "$X11_SERVER_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$X11_SERVER_PID" 2>/dev/null || true
    wait "$X11_SERVER_PID" 2>/dev/null || true
    X11_SERVER_PID=
  done
  echo "x11_start: Xvfb did not start: $(tail -n 3 "$X11_SERVER_LOG")" >&2
  x11_stop
  return 1
}

x11_stop() {
  if [ -n "${X11_SERVER_PID:-}" ]; then
    kill "$X11_SERVER_PID" 2>/dev/null || true
    wait "$X11_SERVER_PID" 2>/dev/null || true
    X11_SERVER_PID=
  fi
  rm -f "${X11_SERVER_LOG:-}"
}

x11_session() {
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  pid=
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; x11_stop; rm -rf "$runtime"' EXIT
  x11_start "$@"
}

x11_wait_window() {
  local name=$1 seconds=${2:-60} id i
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
  local id=$1 w=$2 h=$3 seconds=${4:-15} i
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
