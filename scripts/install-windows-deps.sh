#!/usr/bin/env bash
# Installs what the Windows cross build and its Wine tests need on Debian 12:
#   scripts/install-windows-deps.sh          compilers, resource tools, GoogleTest sources
#   scripts/install-windows-deps.sh --wine   also Wine (32-bit), Xvfb, xdotool, ImageMagick
# Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

want_wine=0
[ "${1:-}" = "--wine" ] && want_wine=1

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(g++-mingw-w64-i686 binutils-mingw-w64-i686 icoutils googletest cmake python3 file)
if [ "$want_wine" -eq 1 ]; then
  packages+=(wine wine32:i386 xvfb xdotool imagemagick x11-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then exit 0; fi

echo "install-windows-deps: installing ${missing[*]}" >&2
if [ "$want_wine" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
as_root apt-get install -y -qq "${missing[@]}"
