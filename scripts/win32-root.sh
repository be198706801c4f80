#!/usr/bin/env bash
# The 32-bit programs run in a Debian 13 root with Wine 10, made once and then reused. This
# machine's kernel runs no 32-bit code, so Wine's i386 loader runs under qemu's user-mode
# emulation (`qemu-i386 -0`, in place of /usr/lib/wine/wine), while wineserver and every 64-bit
# program run natively. Nothing changes on the host but the debootstrap package.
#
#   win32-root.sh setup        make the root and its Wine prefix when missing
#   win32-root.sh run CMD...   run CMD in the root, with /proc, /dev, /tmp and the repository
#                              mounted at their own paths
#   win32-root.sh prefix DIR   make DIR a fresh copy of the root's Wine prefix (DIR under /tmp
#                              or the repository, where the root sees it)
#   win32-root.sh start DIR    keep a Wine session of the prefix DIR: each program
#                              then starts in seconds, not in the half minute Wine's services take
#   win32-root.sh stop DIR     end the Wine session of the prefix DIR
#   win32-root.sh path         print where the root is
#
# Each run mounts in its own mount namespace: the mounts go when it ends, however it ends.
# ZELVO_WIN32_CACHE moves the root (default /var/cache/zelvo-win32).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZELVO_WIN32_CACHE:-/var/cache/zelvo-win32}
root=$cache/root
# The prefix made with the root; each test run starts from a copy of it.
prefix=/opt/zelvo-prefix

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

# The Debian mirror this machine's own apt sources name.
mirror() {
  local url
  url=$(grep -hoE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
        grep -oE 'https?://[^ ]+' | head -n 1 || true)
  echo "${url:-http://deb.debian.org/debian}"
}

# Runs "$@" inside root $1 with the mounts a Wine program needs. A private mount namespace keeps
# them from the host and drops them when the command ends.
in_root() {
  local r=$1
  shift
  $SUDO unshare --mount --propagation private -- /bin/sh -euc '
    r=$1; top=$2; shift 2
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mount --rbind /tmp "$r/tmp"
    mkdir -p "$r$top"
    mount --rbind "$top" "$r$top"
    exec chroot "$r" /usr/bin/env -C "$PWD" "$@"
  ' in_root "$r" "$top" "$@"
}

setup() {
  [ -f "$root/.zelvo-ready" ] && return 0
  $SUDO mkdir -p "$cache"
  # One set-up at a time; a second caller waits and then finds the root ready.
  exec 9>"$cache/lock"
  flock 9
  [ -f "$root/.zelvo-ready" ] && return 0
  command -v debootstrap >/dev/null || {
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq debootstrap
  }
  local new=$cache/root.new start=$SECONDS
  echo "win32-root: making the 32-bit Wine root in $root (a few minutes, once)"
  $SUDO rm -rf "$new"
  $SUDO debootstrap --variant=minbase trixie "$new" "$(mirror)" >"$cache/debootstrap.log" 2>&1 || {
    tail -n 20 "$cache/debootstrap.log" >&2
    return 1
  }
  in_root "$new" /bin/sh -euc '
    dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      wine64 wine32:i386 fonts-wine qemu-user >/dev/null
    apt-get clean
    # The i386 loader runs under emulation; -0 hands it its own name, with which it starts
    # further 32-bit programs.
    dpkg-divert --quiet --local --rename --divert /usr/lib/wine/wine.i386 --add /usr/lib/wine/wine
    printf "%s\n" "#!/bin/sh" "exec /usr/bin/qemu-i386 -0 \"\$0\" /usr/lib/wine/wine.i386 \"\$@\"" \
      >/usr/lib/wine/wine
    chmod 755 /usr/lib/wine/wine
  '
  in_root "$new" /usr/bin/env WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /bin/sh -euc '
      /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
      /usr/lib/wine/wineserver -w
      key="HKCU\\Software\\Wine\\Explorer"
      /usr/lib/wine/wine64 reg add "$key" /v Desktop /d Default /f >/dev/null 2>&1
      /usr/lib/wine/wine64 reg add "$key\\Desktops" /v Default /d 1280x1024 /f >/dev/null 2>&1
      /usr/lib/wine/wineserver -w
      test -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll"
    '
  $SUDO touch "$new/.zelvo-ready"
  $SUDO mv "$new" "$root"
  echo "win32-root: ready in $((SECONDS - start)) s"
}

case "${1:-}" in
  setup) setup ;;
  run)
    shift
    [ -f "$root/.zelvo-ready" ] || { echo "win32-root: no root yet, run: $0 setup" >&2; exit 1; }
    in_root "$root" "$@"
    ;;
  prefix)
    [[ "${2:-}" == /?*/* ]] || { echo "win32-root: prefix wants an absolute path, not '${2:-}'" >&2; exit 2; }
    [ -f "$root/.zelvo-ready" ] || setup
    rm -rf "$2"
    mkdir -p "$(dirname "$2")"
    $SUDO cp -a "$root$prefix" "$2"
    ;;
  start)
    # The server goes to the background and keeps its mounts for as long as it runs: until stop,
    # or two minutes after its last program when the caller never gets to stop it.
    in_root "$root" /usr/bin/env WINEPREFIX="${2:?}" /usr/lib/wine/wineserver -p120
    ;;
  stop)
    [ -d "${2:?}" ] || exit 0
    in_root "$root" /usr/bin/env WINEPREFIX="$2" /usr/lib/wine/wineserver -k 2>/dev/null || true
    ;;
  path) echo "$root" ;;
  *)
    echo "usage: win32-root.sh setup | run CMD... | prefix DIR | stop DIR | path" >&2
    exit 2
    ;;
esac
