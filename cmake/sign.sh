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
# osslsigncode waits on a time stamp server that takes the request and never answers for as long
# as it stays silent: the release is not held longer than scripts/release.sh waits for its own
# question to the server. Signing alone takes well under a second.
status=0
log=$(timeout 30 osslsigncode "${arguments[@]}" -in "$program" -out "$program.signed" 2>&1 </dev/null) || status=$?
if [ $status -eq 124 ]; then
  fail "not signed: the time stamp server $ZELVO_SIGN_TIMESTAMP did not answer within 30 seconds"
elif [ $status -ne 0 ]; then
  echo "$log" >&2
  fail "not signed (certificate, key, password or time stamp server)"
fi
mv -f "$program.signed" "$program"
