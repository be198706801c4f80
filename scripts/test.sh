#!/usr/bin/env bash
# The test command: installs what is missing, builds the three flavours and runs every test level.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

bash scripts/setup.sh

jobs=$(nproc)
for preset in native win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# One fresh Wine prefix for the whole run, and a virtual display when there is none.
work=$(mktemp -d)
cleanup() {
  WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  start_xvfb
fi
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
bash scripts/wine-desktop.sh on
/usr/lib/wine/wineserver -w || true

# Every GoogleTest program leaves its results here, for the count at the end.
results="$work/results"
mkdir -p "$results"
export GTEST_OUTPUT="xml:$results/"

status=0
echo "== native tests"
ctest --preset native -j "$jobs" || status=1
# The Wine programs share one Wine session: one at a time keeps them from waiting on each other.
echo "== win64 tests"
ctest --preset win64 -j 1 || status=1
echo "== win32 tests"
ctest --preset win32 || status=1

bash scripts/count-results.sh "$results" || status=1
exit $status
