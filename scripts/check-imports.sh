#!/usr/bin/env bash
# check-imports.sh <objdump> <exe>...
# The programs run elevated from a download folder, where a planted DLL must not load: at load time
# they may import only DLLs that Windows always takes from the system folder (KnownDLLs), and
# comctl32, which comes through the manifest. Everything else is loaded at run time from System32.
set -euo pipefail
objdump=$1
shift
allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comdlg32.dll shlwapi.dll msvcrt.dll ws2_32.dll comctl32.dll "
status=0
for exe in "$@"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  if [ -z "$dlls" ]; then
    echo "FAIL $(basename "$exe"): no import table found"
    status=1
    continue
  fi
  for dll in $dlls; do
    if [[ "$allowed" != *" $dll "* ]]; then
      echo "FAIL $(basename "$exe") imports $dll at load time"
      status=1
    fi
  done
  echo "checked $(basename "$exe"): $(echo $dlls)"
done
exit $status
