#!/usr/bin/env bash
# check-sizes.sh <exe>...
# Every customer downloads the release programs: each must stay within its budget (KiB, as Windows
# shows file sizes). The installer carries its seven slides and gets more. The budgets are 95% of
# the sizes the programs were once allowed (350 and 700 KiB), so that they keep the room won.
set -euo pipefail
status=0
for exe in "$@"; do
  name=$(basename "$exe" .exe)
  case "$name" in
    installer) budget=665 ;;
    *) budget=332 ;;
  esac
  size=$(stat -c %s "$exe")
  kib=$(( (size + 1023) / 1024 ))
  if [ "$kib" -gt "$budget" ]; then
    echo "FAIL $name.exe: $kib KiB, budget $budget KiB"
    status=1
  else
    echo "ok   $name.exe: $kib KiB of $budget KiB"
  fi
done
exit $status
