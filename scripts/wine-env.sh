# Sourced by the Windows test scripts: a private Wine prefix under the build directory and a
# persistent wineserver, so each test process starts in well under a second.
#
#   . scripts/wine-env.sh <build-dir>     # prefix <build-dir>/wineprefix, hidden windows
#   flow_wine_graphics x11                # visible windows on $DISPLAY (e.g. Xvfb), inside a
#                                         # Wine virtual desktop that draws their frames
#   flow_wine_graphics null               # back to hidden windows (no X server needed)
#   flow_wine_dpi 120                     # screen pixels per inch seen by programs
#   flow_wine_hold_desktop <keeper.exe>   # keeps Wine's desktop process alive between programs
#   flow_wine_stop                        # ends this prefix's wineserver and its processes
#
# Graphics=null (HKCU\Software\Wine\Drivers) gives windows with real geometry and messages but
# no X connection. The add-on installers are disabled: they would try to download.

flow_wine_build_dir=${1:?usage: . scripts/wine-env.sh <build-dir>}
mkdir -p "$flow_wine_build_dir"
export WINEPREFIX="$(cd "$flow_wine_build_dir" && pwd)/wineprefix"
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"

flow_wine_log="$flow_wine_build_dir/wine-env.log"

flow_wine_server_start() {
  # Detached and without our stdio, so a caller waiting on a pipe is not held open by it.
  setsid wineserver -p </dev/null >/dev/null 2>&1 &
  # The server is ready once its socket answers; "wineserver -k 0" would kill, so poll with a
  # harmless client call instead.
  wine cmd /c exit </dev/null >>"$flow_wine_log" 2>&1
}

flow_wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
}

flow_wine_graphics() {
  local mode=$1
  case "$mode" in null | x11) ;; *) echo "flow_wine_graphics: null or x11, not '$mode'" >&2; return 2 ;; esac
  if [ "$(cat "$WINEPREFIX/.flow-graphics" 2>/dev/null)" = "$mode" ]; then return 0; fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$mode" /f </dev/null >>"$flow_wine_log" 2>&1 || return 1
  # Without a window manager on the X server, only a virtual desktop gives windows a caption
  # and frame, as a user would see them.
  if [ "$mode" = x11 ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >>"$flow_wine_log" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${FLOW_WINE_DESKTOP:-800x600}" /f \
      </dev/null >>"$flow_wine_log" 2>&1
  else
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f </dev/null >>"$flow_wine_log" 2>&1 || true
  fi
  # The driver is chosen when a process first opens a window and the desktop process keeps its
  # choice, so restart the server for the new value to hold everywhere.
  flow_wine_stop
  echo "$mode" >"$WINEPREFIX/.flow-graphics"
  flow_wine_server_start
}

flow_wine_hold_desktop() {
  # The desktop process ends with the last window on it and takes about a second to start
  # again: a program that keeps a hidden window spares every short test that second.
  setsid wine "$1" hold </dev/null >/dev/null 2>&1 &
}

flow_wine_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null \
    >>"$flow_wine_log" 2>&1 || return 1
  flow_wine_stop
  flow_wine_server_start
}

# Bumped whenever the set-up below changes, so that older prefixes are made anew.
flow_wine_prefix_version=2
if [ "$(cat "$WINEPREFIX/.flow-ready" 2>/dev/null)" != "$flow_wine_prefix_version" ]; then
  [ -d "$WINEPREFIX" ] && flow_wine_stop
  rm -rf "$WINEPREFIX"
  echo "wine-env: creating prefix $WINEPREFIX" >&2
  (unset DISPLAY; wineboot --init </dev/null >>"$flow_wine_log" 2>&1; wineserver -w </dev/null >/dev/null 2>&1)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-env: wineboot failed, see $flow_wine_log" >&2
    return 1 2>/dev/null || exit 1
  fi
  # Wine's own fonts (Tahoma, Marlett for the caption buttons) are looked up in the prefix's
  # Fonts folder, which this Wine leaves empty.
  for font in /usr/share/wine/fonts/*; do
    [ -e "$font" ] && ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  # A crashing test prints its backtrace and ends instead of waiting on a crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >>"$flow_wine_log" 2>&1
  wineserver -w </dev/null >/dev/null 2>&1
  echo "$flow_wine_prefix_version" >"$WINEPREFIX/.flow-ready"
fi

flow_wine_server_start
flow_wine_graphics null
