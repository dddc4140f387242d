#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing.
# Usage: scripts/deps.sh build|gui|python|package|bench|windows|fresh ...   (as root directly, otherwise through sudo)
# Waits (up to DEPS_LOCK_WAIT seconds, default 600) while another process holds apt's lock.
set -euo pipefail

packages=()
for set in "$@"; do
  case "$set" in
    build) packages+=(cmake ninja-build g++ clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev
                      libbenchmark-dev qt6-base-dev libx11-dev qt6-tools-dev libqt6opengl6-dev) ;;
    gui) packages+=(xvfb xdotool x11-utils x11-apps imagemagick libx11-dev) ;;
    # The Python module (SIP, PyQt6's bindings) and its tests.
    python) packages+=(python3-dev python3-pyqt6 pyqt6-dev pyqt6-dev-tools python3-pyqtbuild
                       sip-tools python3-pytest python3-pytestqt) ;;
    # The packaging checks: pkg-config and make for the outside example, dpkg-shlibdeps for
    # CPack's Debian packages (its DEB generator runs file), Qt Designer to open the container in.
    package) packages+=(pkg-config make dpkg-dev file designer-qt6 qt6-tools-dev-tools) ;;
    # GTK 4 for GtkGridView, the peer of the view benchmark; xcb for its round trips on X.
    bench) packages+=(libbenchmark-dev libx11-dev libxdamage-dev xvfb x11-utils libgtk-4-dev
                      libxcb1-dev pkg-config python3) ;;
    windows) packages+=(g++-mingw-w64-i686 googletest wine wine32:i386 fonts-wine icoutils file) ;;
    # scripts/fresh-check.sh: a fresh Debian 12 root.
    fresh) packages+=(debootstrap) ;;
    *) echo "deps.sh: unknown package set '$set'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# Another installer (an unattended upgrade, a second set-up run) may hold the package manager's
# locks. apt waits for dpkg's lock itself when given a timeout; the package lists' lock and
# dpkg's own commands are tried again every few seconds. All within DEPS_LOCK_WAIT seconds
# (default ten minutes), then the command fails as apt does.
lock_wait=${DEPS_LOCK_WAIT:-600}
lock_retry=${DEPS_LOCK_RETRY:-5}
deadline=$((SECONDS + lock_wait))
lock_held='Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock|lock was locked by another process'
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# waiting COMMAND...: runs it, again while it fails only because a lock is held.
waiting() {
  local status
  while true; do
    status=0
    "$@" 2>"$errors" || status=$?
    cat "$errors" >&2
    [ "$status" -eq 0 ] && return 0
    if ! grep -Eq "$lock_held" "$errors"; then return "$status"; fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "deps.sh: the package manager's lock is still held after ${lock_wait} s; giving up" >&2
      return "$status"
    fi
    echo "deps.sh: another process holds the package manager's lock; trying again in ${lock_retry} s" >&2
    sleep "$lock_retry"
  done
}

apt_get() {
  local left=$((deadline - SECONDS))
  [ "$left" -gt 0 ] || left=0
  waiting "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$left" "$@"
}

echo "Installing missing packages: ${missing[*]}"
for p in "${missing[@]}"; do
  if [[ "$p" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    waiting "${sudo[@]}" dpkg --add-architecture i386
  fi
done
export DEBIAN_FRONTEND=noninteractive
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
