#!/usr/bin/env bash
# Runs a build of the program that carries no stored definition: it must end before its event
# loop with the EResNotFound message on standard error and exit status 1, not by a signal.
#   missing_definition.sh APP
set -uo pipefail
app=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
runtime=$(mktemp -d)
trap 'rm -f "$err"; rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen timeout 20 "$app" 2>"$err" >/dev/null
status=$?
message="EResNotFound: Form resource TForm1 not found. For resourceless forms CreateNew constructor must be used. See the global variable RequireDerivedFormResource."
failures=0
if [ "$status" -eq 1 ]; then
  echo "ok: exit status 1"
else
  echo "FAIL: exit status $status (124: still running, above 128: a signal)"
  failures=1
fi
if grep -qxF "$message" "$err"; then
  echo "ok: the message on standard error"
else
  echo "FAIL: standard error was:"
  cat "$err"
  failures=1
fi
exit "$failures"
