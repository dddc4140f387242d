#!/usr/bin/env bash
# Checks a built Windows executable from outside:
#   check_exe.sh <exe> <manifest> <stored-form-binary> <objdump>
# PE32 GUI for 80386; resources TFORM1 (the same bytes as the stored form), MAINICON with seven
# 32-bit images of 256..16 pixels, the manifest as type 24 id 1; imports from system DLLs only.
set -uo pipefail
exe=$1 manifest=$2 form=$3 objdump=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

kind=$(file -b "$exe")
case "$kind" in
  "PE32 executable (GUI) Intel 80386"*) pass "file: $kind" ;;
  *) fail "file says: $kind" ;;
esac

listing=$(wrestool -l "$exe")
echo "$listing" | sed 's/^/  /'
grep -q "^--type=10 --name='TFORM1' " <<<"$listing" && pass "RCDATA TFORM1 present" || fail "no RCDATA TFORM1"
grep -q "^--type=14 --name='MAINICON' " <<<"$listing" && pass "icon group MAINICON present" || fail "no icon group MAINICON"
grep -q "^--type=24 --name=1 " <<<"$listing" && pass "manifest (type 24, id 1) present" || fail "no manifest"

if wrestool -x --raw --type=10 --name=TFORM1 "$exe" >"$tmp/tform1" && cmp -s "$tmp/tform1" "$form"; then
  pass "TFORM1 holds the stored form's $(stat -c %s "$form") bytes"
else
  fail "TFORM1 differs from $form"
fi

wrestool -x --type=14 --name=MAINICON "$exe" >"$tmp/main.ico" 2>/dev/null
icons=$(icotool -l "$tmp/main.ico" 2>/dev/null)
want=""
for s in 256 128 96 64 48 32 16; do want+="$s $s 32"$'\n'; done
got=$(sed -nE 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1 \2 \3/p' <<<"$icons")
[ "$got"$'\n' = "$want" ] && pass "MAINICON: seven 32-bit images 256..16" || fail "MAINICON images: $got"

if wrestool -x --raw --type=24 --name=1 "$exe" >"$tmp/manifest" && cmp -s "$tmp/manifest" "$manifest"; then
  pass "manifest is $manifest"
else
  fail "manifest differs from $manifest"
fi
for value in 'version="1.0.0.0"' 'name="CompanyName.ProductName.AppName"' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker" uiAccess="false"' \
  '>True</dpiAware>' '>false</longPathAware>' '<description>Your application description.</description>'; do
  grep -qF "$value" "$tmp/manifest" || fail "manifest lacks $value"
done

# DLLs every Windows installation carries; anything else (the compiler's runtime) would have to
# ship beside the program.
system='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32|ole32|oleaut32|comdlg32|uxtheme|ws2_32)\.dll$'
dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "  imports: $(tr '\n' ' ' <<<"$dlls")"
while read -r dll; do
  [ -z "$dll" ] && continue
  grep -qiE "$system" <<<"$dll" || fail "imports non-system DLL $dll"
done <<<"$dlls"

if [ "$failures" -eq 0 ]; then echo "check_exe: all checks passed"; else echo "check_exe: $failures failed"; fi
[ "$failures" -eq 0 ]
