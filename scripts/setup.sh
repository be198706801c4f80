#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, everything the build, the tests, the demo and the release
# (signing, zip) need, and makes the 32-bit Wine root the tests run the 32-bit programs in
# (scripts/win32-root.sh).
# Idempotent: returns at once when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  debootstrap wine64 fonts-wine xvfb xauth x11-utils x11-apps imagemagick python3 python3-pil fonts-dejavu-core curl
  osslsigncode openssl zip unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  # wine64 only: 32-bit Linux programs cannot run on these machines, so no i386 architecture
  # (the 32-bit Wine loader runs emulated in its own root, below).
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

bash "$(dirname "$0")/win32-root.sh" setup
