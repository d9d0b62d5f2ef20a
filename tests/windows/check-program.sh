#!/usr/bin/env bash
# Checks the shape of the Windows program: a window program (no console opens
# with it), importing only Windows' own libraries, and carrying the product's
# icon in seven sizes from 16 to 256 pixels, 32-bit colour.
# Usage: check-program.sh talverine.exe talverine.ico objdump
set -euo pipefail
exe=$1 ico=$2 objdump=$3
headers=$("$objdump" -p "$exe")
grep -q 'Subsystem[[:space:]]*00000002[[:space:]]*(Windows GUI)' <<<"$headers" || {
  echo "not a window program" >&2
  exit 1
}
system_dlls='advapi32 bcrypt crypt32 gdi32 iphlpapi kernel32 msvcrt ole32 oleaut32 shell32 urlmon user32 winhttp ws2_32'
for dll in $(sed -n 's/^[[:space:]]*DLL Name: \(.*\)\.dll$/\1/Ip' <<<"$headers" | tr 'A-Z' 'a-z'); do
  [[ " $system_dlls " == *" $dll "* ]] || {
    echo "imports $dll.dll, which Windows does not ship" >&2
    exit 1
  }
done
python3 - "$ico" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack("<HHH", data[:6])[2]
sizes = []
for i in range(count):
    width, _, _, _, _, bits, _, _ = struct.unpack("<BBBBHHII", data[6 + 16 * i : 22 + 16 * i])
    if bits != 32:
        sys.exit(f"icon of {width or 256} pixels in {bits}-bit colour")
    sizes.append(width or 256)
if sorted(sizes) != [16, 24, 32, 48, 64, 128, 256]:
    sys.exit(f"icon sizes {sorted(sizes)}")
PY
echo "window program, system libraries only, icon in 7 sizes"
