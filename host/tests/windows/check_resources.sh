#!/usr/bin/env bash
# Compiles the Windows resource script with mingw-w64 windres, reads the result back as text and
# checks the version record, the manifest and the icon group; then checks the packaging icons.
#   check_resources.sh WINDRES HOST_DIR OUT_DIR
set -euo pipefail
windres=$1 host=$2 out=$3
mkdir -p "$out"
# windres needs only a C preprocessor for this script; the host's cpp will do.
(cd "$host/windows" && "$windres" --preprocessor=cpp -I. pondwise.rc -O res -o "$out/pondwise.res")
"$windres" -i "$out/pondwise.res" -O rc > "$out/pondwise.decompiled.rc"
text=$(grep -v '^  0x' "$out/pondwise.decompiled.rc")

fail=0
expect() {
  if ! grep -qF -- "$1" <<<"$text"; then
    echo "missing from the compiled resources: $1"
    fail=1
  fi
}
expect 'FILEVERSION 0, 1, 0, 0'
expect 'PRODUCTVERSION 0, 1, 0, 0'
expect 'FILETYPE 0x1'
expect 'BLOCK "000004b0"'
for v in '"CompanyName", "pondwise"' '"FileDescription", "PONDWISE"' '"ProductName", "PONDWISE"' \
         '"FileVersion", "0.1.0"' '"ProductVersion", "0.1.0"' '"Translation", 0x0, 1200'; do
  expect "VALUE $v"
done
expect '1 24 /* RT_MANIFEST */'
expect 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'

# The icon group: six 32-bit images, 32, 16, 24, 48, 64, 256 (stored as 0) pixels, in that order.
group=$(sed -n '/RT_GROUP_ICON/,/^END/p' <<<"$text" | grep -o '"\\[0-9]\{3\}\\[0-9]\{3\}\\000\\000", 1, 32' | cut -c3-5 || true)
sizes=$(for o in $group; do printf '%d ' "$((8#$o))"; done)
if [ "$sizes" != "32 16 24 48 64 0 " ]; then
  echo "icon group sizes are '$sizes', expected '32 16 24 48 64 0 '"
  fail=1
fi

# Packaging icons: PNG sizes from their IHDR, and an ICNS container.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
for pair in "32x32.png 32x32" "128x128.png 128x128" "128x128@2x.png 256x256"; do
  set -- $pair
  got=$(png_size "$host/windows/icons/$1")
  [ "$got" = "$2" ] || { echo "icons/$1 is $got, expected $2"; fail=1; }
done
[ "$(head -c4 "$host/windows/icons/icon.icns")" = icns ] || { echo "icons/icon.icns is not an ICNS file"; fail=1; }

exit $fail
