#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12 machine: makes a minimal Debian 12 root
# (debootstrap --variant=minbase bookworm) in a temporary folder, adds git, clones this
# checkout's HEAD into it and runs, inside it as root, scripts/run.sh and then CI=true
# scripts/test.sh, as CI does on a new machine. Prints each step's and each test stage's time
# and exits non-zero when a step fails. A missing install step shows here, not on the machine
# that has everything already. Not part of CI: it takes as long as CI and the set-up again.
#
#   scripts/fresh-check.sh [--cpus LIST] [--keep] [--mirror URL]
#
#   --cpus LIST   run both commands on these CPUs only (taskset -c LIST), e.g. 0,1 for the
#                 2-core time CI has
#   --keep        leave the root (and its logs) in place for a look afterwards
#   --mirror URL  the Debian mirror (default http://deb.debian.org/debian)
#
# FRESH_CHECK_DIR is where the root goes (default /var/tmp); it needs about 8 GB. Runs as root
# (directly, otherwise through sudo); installs debootstrap when it is missing. Only committed
# work is checked: the clone is of HEAD.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)

cpus="" keep=false mirror=http://deb.debian.org/debian
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus=${2:?--cpus needs a CPU list}; shift 2 ;;
    --keep) keep=true; shift ;;
    --mirror) mirror=${2:?--mirror needs a URL}; shift 2 ;;
    *) echo "fresh-check: unknown argument '$1' (--cpus LIST, --keep, --mirror URL)" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=FRESH_CHECK_DIR "$0" "$@"
fi
command -v debootstrap >/dev/null || "$src/scripts/deps.sh" fresh

root=$(mktemp -d "${FRESH_CHECK_DIR:-/var/tmp}/fresh-check.XXXXXX")
log=$root.log
mounted=()
cleanup() {
  # Whatever still runs inside the root (a virtual X server, wineserver) goes first.
  local pid link
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
    pid=${link#/proc/}
    kill -9 "${pid%/root}" 2>/dev/null || true
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if $keep; then
    echo "fresh-check: the root is kept in $root, the log in $log"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

total=$SECONDS
step() {  # step NAME COMMAND...: runs it, its output to the log, and prints its time
  local name=$1 started=$SECONDS status=0
  shift
  echo "fresh-check: $name ..."
  "$@" >>"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fresh-check: $name FAILED (exit $status) after $((SECONDS - started)) s; the end of $log:" >&2
    tail -n 40 "$log" >&2
    keep=true
    exit 1
  fi
  echo "fresh-check: $name passed in $((SECONDS - started)) s"
}

pin=()
inside() {  # inside COMMAND: runs a command in the root as root, as a login would
  "${pin[@]}" chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

mount_into() {  # mount_into TARGET MOUNT-ARGUMENTS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

: >"$log"
echo "fresh-check: a Debian 12 root in $root (log: $log)"
step "debootstrap" debootstrap --variant=minbase bookworm "$root" "$mirror"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
mount_into /dev/shm -t tmpfs tmpfs
mount_into /mnt/checkout --bind "$src"
mount -o remount,bind,ro "$root/mnt/checkout"

step "git" inside sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q git'
step "clone" inside sh -c 'git config --global --add safe.directory "*" &&
  git clone -q /mnt/checkout /root/flowpanel'

[ -z "$cpus" ] || pin=(taskset -c "$cpus")
step "scripts/run.sh" inside sh -c 'cd /root/flowpanel && scripts/run.sh'
[ -s "$root/root/flowpanel/build/screenshots/form1.png" ] || {
  echo "fresh-check: scripts/run.sh saved no screenshot" >&2
  exit 1
}
step "CI=true scripts/test.sh" inside sh -c 'cd /root/flowpanel && CI=true scripts/test.sh'
echo "fresh-check: the test stages' times:"
grep -E '^== test.sh: .* passed in' "$log" | sed 's/^== test.sh: /  /'
echo "fresh-check: passed in $((SECONDS - total)) s${cpus:+ (on CPUs $cpus)}"
