#!/usr/bin/env bash
# Checks a built Windows executable from outside:
#   check_exe.sh <exe> <manifest> <stored-form-binary> <objdump> [stripped]
# PE32 GUI for 80386; resources TFORM1 (the same bytes as the stored form), MAINICON with seven
# 32-bit images of 256..16 pixels, the manifest as type 24 id 1 declaring Windows Vista to 11;
# imports from system DLLs only; with "stripped" (a Release build) no debug sections and no
# symbol table.
set -uo pipefail
exe=$1 manifest=$2 form=$3 objdump=$4 stripped=${5:-}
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
# The supported systems, so that none of them runs the program in an older one's mode.
os_ids=(
  "Windows Vista=e2011457-1546-43c5-a5fe-008deee3d3f0"
  "Windows 7=35138b9a-5d96-4fbd-8e2d-a2440225f93a"
  "Windows 8=4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"
  "Windows 8.1=1f676c76-80e1-4239-95bb-83d0f6d0da78"
  "Windows 10 and 11=8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"
)
compatibility=$(tr -d '\n' <"$tmp/manifest" |
  grep -o '<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">.*</compatibility>')
for entry in "${os_ids[@]}"; do
  os=${entry%%=*} id=${entry#*=}
  grep -qF "<supportedOS Id=\"{$id}\"/>" <<<"$compatibility" &&
    pass "manifest declares $os" || fail "manifest's compatibility section lacks $os"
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

debug=$("$objdump" -h "$exe" | sed -nE 's/^ *[0-9]+ (\.debug[^ ]*) .*/\1/p' | tr '\n' ' ')
if [ "$stripped" = stripped ]; then
  [ -z "$debug" ] && pass "no debug sections" || fail "debug sections: $debug"
  "$objdump" -f "$exe" | grep -q 'HAS_SYMS' && fail "a symbol table" || pass "no symbol table"
fi
echo "  size: $(stat -c %s "$exe") bytes"

if [ "$failures" -eq 0 ]; then echo "check_exe: all checks passed"; else echo "check_exe: $failures failed"; fi
[ "$failures" -eq 0 ]
