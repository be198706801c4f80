#!/usr/bin/env bash
# sign.sh <program> <description>: signs a built program in place with Authenticode (SHA-256).
# The certificate and its key are named by ZELVO_SIGN_CERT and ZELVO_SIGN_KEY, the key's password
# is read from the file ZELVO_SIGN_PASSWORD_FILE names (never passed on a command line), and the
# signature is time-stamped by the RFC 3161 server ZELVO_SIGN_TIMESTAMP names, when set.
# scripts/release.sh checks all of them before it builds.
set -euo pipefail
program=$1
description=$2
fail() {
  echo "sign.sh: $(basename "$program"): $*" >&2
  rm -f "$program.signed"
  exit 1
}
[ -n "${ZELVO_SIGN_CERT:-}" ] || fail "ZELVO_SIGN_CERT names no certificate"
[ -n "${ZELVO_SIGN_KEY:-}" ] || fail "ZELVO_SIGN_KEY names no key"
arguments=(sign -h sha256 -certs "$ZELVO_SIGN_CERT" -key "$ZELVO_SIGN_KEY" -n "$description")
[ -n "${ZELVO_SIGN_PASSWORD_FILE:-}" ] && arguments+=(-readpass "$ZELVO_SIGN_PASSWORD_FILE")
[ -n "${ZELVO_SIGN_TIMESTAMP:-}" ] && arguments+=(-ts "$ZELVO_SIGN_TIMESTAMP")
rm -f "$program.signed"
# A time stamp server that takes the request and never answers must not hold the build.
if ! log=$(timeout 300 osslsigncode "${arguments[@]}" -in "$program" -out "$program.signed" 2>&1 </dev/null); then
  echo "$log" >&2
  fail "not signed (certificate, key, password or time stamp server)"
fi
mv -f "$program.signed" "$program"
