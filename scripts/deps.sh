#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing.
# Usage: scripts/deps.sh build|gui|bench|windows ...   (as root directly, otherwise through sudo)
set -euo pipefail

packages=()
for set in "$@"; do
  case "$set" in
    build) packages+=(cmake ninja-build g++ clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev
                      libbenchmark-dev qt6-base-dev libx11-dev qt6-tools-dev libqt6opengl6-dev) ;;
    gui) packages+=(xvfb xdotool x11-utils x11-apps imagemagick libx11-dev) ;;
    bench) packages+=(libbenchmark-dev libx11-dev libxdamage-dev xvfb) ;;
    windows) packages+=(g++-mingw-w64-i686 googletest wine wine32:i386 fonts-wine icoutils file) ;;
    *) echo "deps.sh: unknown package set '$set'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing missing packages: ${missing[*]}"
for p in "${missing[@]}"; do
  if [[ "$p" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
done
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
