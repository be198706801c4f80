#!/usr/bin/env bash
# wine-desktop.sh on|off: runs the programs of $WINEPREFIX inside one Wine desktop window, or as
# windows of the X display. On a virtual display no window manager runs: inside its own desktop
# Wine draws the window frames itself and never waits for a manager that does not answer, which
# makes every window appear and go at once.
set -euo pipefail
key='HKCU\Software\Wine\Explorer'
case "${1:-}" in
  on)
    /usr/lib/wine/wine64 reg add "$key" /v Desktop /d Default /f >/dev/null 2>&1
    /usr/lib/wine/wine64 reg add "$key\\Desktops" /v Default /d 1280x1024 /f >/dev/null 2>&1
    ;;
  off)
    /usr/lib/wine/wine64 reg delete "$key" /v Desktop /f >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: wine-desktop.sh on|off" >&2
    exit 2
    ;;
esac
