#!/usr/bin/env bash
# The demo: builds the 64-bit programs, serves a loopback mirror with the suite's tools, a manifest,
# a server list and support files, and runs the launcher under Wine against it. With a display the
# launcher is yours to click; without one (or with ZELVO_DEMO_HEADLESS=1) a driver answers its
# question, opens a tool from its buttons and saves screenshots in build/demo/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)"

build=$top/build/win64
demo=$top/build/demo
rm -rf "$demo/mirror" "$demo/start" "$demo/screenshots"
mkdir -p "$demo/mirror/serverlist" "$demo/mirror/files" "$demo/mirror/files1" "$demo/start" "$demo/screenshots"

# The manifest: a title, then a file name and a button caption per tool.
declare -A captions=(
  [installer]="Install OpenVPN"
  [tweaker]="Protocol Tweak"
  [switcher]="Server Change"
  [dnshelper]="DNS Helper"
  [credentials]="Change username/password"
)
{
  printf 'ZELVO Tools\r\n'
  for tool in installer tweaker switcher dnshelper credentials; do
    exe=$build/$tool/$tool.exe
    [ -f "$exe" ] || continue
    cp "$exe" "$demo/mirror/serverlist/"
    printf '%s.exe\r\n%s\r\n' "$tool" "${captions[$tool]}"
  done
} > "$demo/mirror/serverlist/updater.txt"
cp -r scripts/demo-mirror/. "$demo/mirror/"

# One loopback server answers for all three mirrors; ZELVO_DEMO_SLOW=1 makes it a slow line, so the
# start-up downloads show their progress window.
pids=()
cleanup() {
  WINEPREFIX="$demo/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  WINEPREFIX="$demo/prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
for port in 47801 47802 47803; do
  python3 scripts/demo-mirror.py "$port" "$demo/mirror" ${ZELVO_DEMO_SLOW:+--slow} >"$demo/mirror-$port.log" 2>&1 &
  pids+=($!)
done

export WINEPREFIX="$demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
headless=${ZELVO_DEMO_HEADLESS:-}
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  source scripts/xvfb.sh
  start_xvfb
  pids+=("$xvfb_pid")
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "demo: preparing a Wine prefix (once)"
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
fi
# The caption buttons are drawn with Wine's symbol font: without it in the prefix they show as
# letters ("0 1 r").
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi
if [ -n "$headless" ]; then
  bash scripts/wine-desktop.sh on
else
  bash scripts/wine-desktop.sh off
fi

# A registered OpenVPN configuration folder, so the credentials tool has something to show.
config="$WINEPREFIX/drive_c/ZelvoDemo/OpenVPN/config"
mkdir -p "$config"
[ -f "$config/zelvo-password.txt" ] || printf 'zelvo12345\r\ndemo-password\r\n' > "$config/zelvo-password.txt"
/usr/lib/wine/wine64 reg add 'HKLM\SOFTWARE\OpenVPN' /v config_dir /d 'C:\ZelvoDemo\OpenVPN\config' /f /reg:64 >/dev/null 2>&1
# Each tool's own demo set-up (mirror files, configurations, registry values), if it needs one.
# They see $top, $build, $demo, $config and WINEPREFIX.
for step in scripts/demo.d/*.sh; do
  [ -f "$step" ] && source "$step"
done
# The settings take effect in a fresh Wine session.
/usr/lib/wine/wineserver -w || true

if [ -n "$headless" ]; then
  echo "demo: no display; driving the launcher and saving screenshots"
  (cd "$demo/start" && ZELVO_SCREENSHOTS="Z:$(printf '%s' "$demo/screenshots" | tr '/' '\\')" \
     /usr/lib/wine/wine64 "$build/tests/e2e/demo_driver.exe" "$build/launcher/launcher.exe")
  echo "demo: screenshots in $demo/screenshots:"
  ls -1 "$demo/screenshots"
else
  echo "demo: starting the launcher (close it to end the demo)"
  cp "$build/launcher/launcher.exe" "$demo/start/"
  (cd "$demo/start" && /usr/lib/wine/wine64 launcher.exe)
fi
