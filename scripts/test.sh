#!/usr/bin/env bash
# The test command: installs what is missing, builds the four flavours and runs every test level.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

bash scripts/setup.sh

jobs=$(nproc)
# A rebuild on the same machine takes what an earlier build of the same sources compiled, wherever
# the clone lies (paths are taken relative to it).
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
# win32-test after win64: the 64-bit end-to-end test program drives its programs.
for preset in native win64 win32 win32-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# One fresh Wine prefix for the whole run, and a virtual display when there is none.
work=$(mktemp -d)
cleanup() {
  WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  bash scripts/win32-root.sh stop "$work/prefix32"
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
# Wine's symbol font draws the caption buttons, as in the demo's prefix: the windows look as a
# customer's do, and screenshots taken here (ZELVO_SCREENSHOTS) show no letters in their place.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
bash scripts/wine-desktop.sh on
/usr/lib/wine/wineserver -w || true
# The 32-bit programs' prefix, of the 32-bit Wine root's Wine (scripts/wine32-run).
export ZELVO_WIN32_PREFIX="$work/prefix32"
bash scripts/win32-root.sh prefix "$ZELVO_WIN32_PREFIX"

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
# The release: reproducible (built again in another folder without the cache), signed, packaged.
echo "== release checks"
bash scripts/check-release.sh build/win32 "$results/release.xml" || status=1
echo "== win32-test tests (the 32-bit programs under Wine's 32-bit loader)"
# One Wine session for all its programs, started now: it ends two minutes after its last one.
bash scripts/win32-root.sh start "$ZELVO_WIN32_PREFIX"
# Its test programs share their names with win64's: their reports go to a folder of their own.
mkdir -p "$results/win32-test"
GTEST_OUTPUT="xml:$results/win32-test/" ctest --preset win32-test -j 1 || status=1

bash scripts/count-results.sh "$results" || status=1
exit $status
