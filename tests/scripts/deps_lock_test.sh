#!/usr/bin/env bash
# scripts/deps.sh while another process holds the package manager's lock, against stand-ins
# for apt-get, dpkg and dpkg-query: it waits for a lock that comes free, gives up on one that
# stays held past DEPS_LOCK_WAIT, fails at once on any other fault, and hands apt-get a lock
# timeout.
#   deps_lock_test.sh DEPS_SH
set -uo pipefail
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Every package is missing; the foreign architecture is there already.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho i386\n' >"$work/bin/dpkg"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# apt-get logs its arguments; while $work/held-N (N = this call's number) exists it fails as
# apt does on a held lock; FAKE_APT_FAULT makes it fail otherwise.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
n=$(($(wc -l <"$WORK/calls") + 1))
echo "$*" >>"$WORK/calls"
if [ -e "$WORK/held-$n" ] || [ -e "$WORK/held-all" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -n "${FAKE_APT_FAULT:-}" ]; then echo "E: $FAKE_APT_FAULT" >&2; exit 100; fi
exit 0
FAKE
chmod +x "$work/bin/"*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# run WAIT [VAR=VALUE...]: deps.sh for one package set with the stand-ins; sets status, err.
run() {
  local wait=$1
  shift
  : >"$work/calls"
  env PATH="$work/bin:$PATH" WORK="$work" DEPS_LOCK_WAIT="$wait" DEPS_LOCK_RETRY=0.1 "$@" \
    "$deps" gui >"$work/out" 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
  calls=$(wc -l <"$work/calls")
}

# The lists' lock is held for the first two tries of the update, then comes free.
rm -f "$work"/held-*
touch "$work/held-1" "$work/held-2"
run 30
[ "$status" = 0 ] && pass "waited for the lock and installed" || fail "status $status: $err"
[ "$calls" = 4 ] && pass "update tried three times, install once" || fail "$calls calls to apt-get"
grep -q "another process holds the package manager's lock; trying again" <<<"$err" &&
  pass "said it waits" || fail "no word of waiting: $err"
grep -q -- "-o DPkg::Lock::Timeout=[0-9]* install -y" "$work/calls" &&
  pass "apt-get waits for dpkg's lock itself" || fail "no lock timeout: $(cat "$work/calls")"

# A lock that stays held: given up after the bound, with apt's status.
rm -f "$work"/held-*
touch "$work/held-all"
start=$SECONDS
run 1
[ "$status" = 100 ] && pass "gave up with status 100" || fail "status $status after a held lock"
[ $((SECONDS - start)) -le 5 ] && pass "within its bound" || fail "took $((SECONDS - start)) s"
grep -q "lock is still held after 1 s; giving up" <<<"$err" && pass "said it gave up" ||
  fail "no word of giving up: $err"

# Any other fault fails at once.
rm -f "$work"/held-*
run 30 FAKE_APT_FAULT="Unable to locate package xvfb"
[ "$status" = 100 ] && [ "$calls" = 1 ] && pass "another fault fails at once" ||
  fail "status $status after $calls calls: $err"
[ "$failures" -eq 0 ]
