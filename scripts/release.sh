#!/usr/bin/env bash
# release.sh [<folder>]: builds the release from this clone's committed sources in a fresh build
# folder (build/release) and writes the package to dist/ (or the folder): the six programs,
# SHA256SUMS, and zelvo-suite-<version>.zip holding the programs.
#
# Signed when ZELVO_SIGN_CERT and ZELVO_SIGN_KEY name a code-signing certificate and its key
# (ZELVO_SIGN_PASSWORD_FILE: a file holding the key's password; ZELVO_SIGN_TIMESTAMP: the address
# of an RFC 3161 time stamp server); otherwise unsigned, and the zip is named ...-unsigned.zip.
# ZELVO_SETTINGS names the settings file compiled in (settings/default.conf unless set).
# A failure leaves no package: the folder is made whole or not at all.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
top=$PWD
# A folder or file named on the command line is taken from where the command was given.
absolute() {
  case "$1" in /*) echo "$1" ;; *) echo "$here/$1" ;; esac
}
out=$top/dist
[ $# -eq 0 ] || out=$(absolute "$1")
out=${out%/}
settings=$top/settings/default.conf
[ -z "${ZELVO_SETTINGS:-}" ] || settings=$(absolute "$ZELVO_SETTINGS")
build=$top/build/release
programs=(credentials dnshelper installer launcher switcher tweaker)

fail() {
  echo "release: $*" >&2
  exit 1
}

# An older package is never left looking like the result of this run; a folder that holds anything
# else is not the package's to remove.
if [ -e "$out" ] || [ -L "$out" ]; then
  [ -d "$out" ] && [ ! -L "$out" ] || fail "$out is not a folder"
  others=$(find "$out" -mindepth 1 -maxdepth 1 \( ! -type f -o ! \( -name '*.exe' -o -name '*.zip' -o -name SHA256SUMS \) \))
  [ -z "$others" ] || fail "$out holds more than a package ($(basename "$(echo "$others" | head -1)")): not removing it"
  rm -rf "$out"
fi
stage=""
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  [ -z "$stage" ] || rm -rf "$stage"
}
trap cleanup EXIT

# The same bytes for the same commit: the sources as committed, and the zip's dates the commit's.
if [ -z "${ZELVO_RELEASE_ALLOW_CHANGES:-}" ]; then
  git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "$top is not a git clone"
  [ -z "$(git -C "$top" status --porcelain)" ] ||
    fail "the clone has changes or new files that are not committed: commit or stash them (or set ZELVO_RELEASE_ALLOW_CHANGES=1 for a trial package)"
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct 2>/dev/null) || fail "no commit to date the package: set SOURCE_DATE_EPOCH"
fi
[[ "$SOURCE_DATE_EPOCH" =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: $SOURCE_DATE_EPOCH"
export SOURCE_DATE_EPOCH
[ -f "$settings" ] || fail "no settings file $settings (ZELVO_SETTINGS)"

# Every signing input is checked before the build: a slip shows in seconds, not after it.
readable() {
  [ -f "$2" ] && [ -r "$2" ] || fail "$1 names $2, which is not a readable file"
}
check_signing() {
  local cert=$ZELVO_SIGN_CERT key=$ZELVO_SIGN_KEY password=${ZELVO_SIGN_PASSWORD_FILE:-}
  readable ZELVO_SIGN_CERT "$cert"
  readable ZELVO_SIGN_KEY "$key"
  [ -z "$password" ] || readable ZELVO_SIGN_PASSWORD_FILE "$password"
  local form=""
  for f in PEM DER; do
    if openssl x509 -inform "$f" -in "$cert" -noout 2>/dev/null; then form=$f; break; fi
  done
  [ -n "$form" ] || fail "ZELVO_SIGN_CERT: $cert is not a certificate (PEM or DER)"
  openssl x509 -inform "$form" -in "$cert" -noout -checkend 0 >/dev/null ||
    fail "ZELVO_SIGN_CERT: the certificate $cert has expired"
  # A certificate whose uses are listed must list code signing: Windows rejects a program signed
  # with, say, a web server's certificate.
  local uses
  uses=$(openssl x509 -inform "$form" -in "$cert" -noout -ext extendedKeyUsage 2>/dev/null | tail -n +2)
  [ -z "$uses" ] || [[ "$uses" == *"Code Signing"* ]] ||
    fail "ZELVO_SIGN_CERT: the certificate $cert is not for code signing (its uses:$(echo $uses | sed 's/^/ /'))"
  # The password is the file's first line, as the signing tool reads it: a Windows line end (CR LF)
  # is no part of it. It goes to openssl through a descriptor, never on a command line.
  openssl pkey -in "$key" -passin fd:3 -pubout -out "$work/key.pub" </dev/null 2>/dev/null \
    3< <([ -z "$password" ] || head -n 1 "$password" | sed 's/\r$//') ||
    fail "ZELVO_SIGN_KEY: $key cannot be read: not a private key, or a wrong or missing password (ZELVO_SIGN_PASSWORD_FILE)"
  openssl x509 -inform "$form" -in "$cert" -noout -pubkey > "$work/cert.pub"
  cmp -s "$work/key.pub" "$work/cert.pub" ||
    fail "ZELVO_SIGN_KEY: $key is not the key of the certificate $cert"
  if [ -n "${ZELVO_SIGN_TIMESTAMP:-}" ]; then
    [[ "$ZELVO_SIGN_TIMESTAMP" =~ ^https?://[^[:space:]]+$ ]] ||
      fail "ZELVO_SIGN_TIMESTAMP must be an http:// or https:// address: $ZELVO_SIGN_TIMESTAMP"
    echo "release: asking $ZELVO_SIGN_TIMESTAMP for a time stamp"
    openssl ts -query -data "$work/cert.pub" -sha256 -cert -out "$work/request.tsq" 2>/dev/null
    # The bound cmake/sign.sh gives each program's signing too.
    curl -sS --fail --max-time 30 -H 'Content-Type: application/timestamp-query' \
      --data-binary @"$work/request.tsq" -o "$work/reply.tsr" "$ZELVO_SIGN_TIMESTAMP" ||
      fail "ZELVO_SIGN_TIMESTAMP: the time stamp server $ZELVO_SIGN_TIMESTAMP does not answer (within 30 seconds)"
    openssl ts -reply -in "$work/reply.tsr" -text 2>/dev/null | grep -q 'Status: Granted' ||
      fail "ZELVO_SIGN_TIMESTAMP: $ZELVO_SIGN_TIMESTAMP gave no time stamp"
  fi
}
if [ -n "${ZELVO_SIGN_CERT:-}${ZELVO_SIGN_KEY:-}" ]; then
  [ -n "${ZELVO_SIGN_CERT:-}" ] || fail "ZELVO_SIGN_KEY is set but ZELVO_SIGN_CERT is not: both are needed to sign"
  [ -n "${ZELVO_SIGN_KEY:-}" ] || fail "ZELVO_SIGN_CERT is set but ZELVO_SIGN_KEY is not: both are needed to sign"
  # The build signs from its own folders.
  ZELVO_SIGN_CERT=$(absolute "$ZELVO_SIGN_CERT")
  ZELVO_SIGN_KEY=$(absolute "$ZELVO_SIGN_KEY")
  [ -z "${ZELVO_SIGN_PASSWORD_FILE:-}" ] || ZELVO_SIGN_PASSWORD_FILE=$(absolute "$ZELVO_SIGN_PASSWORD_FILE")
  export ZELVO_SIGN_CERT ZELVO_SIGN_KEY ZELVO_SIGN_PASSWORD_FILE
  check_signing
  sign=ON
else
  [ -z "${ZELVO_SIGN_PASSWORD_FILE:-}${ZELVO_SIGN_TIMESTAMP:-}" ] ||
    fail "ZELVO_SIGN_PASSWORD_FILE or ZELVO_SIGN_TIMESTAMP is set, but no ZELVO_SIGN_CERT and ZELVO_SIGN_KEY"
  sign=OFF
fi

# One build does it all in the order the launcher needs: the tools are linked and signed, their
# digests go into the launcher's list, then the launcher is compiled, linked and signed.
rm -rf "$build"
cmake --preset release -DZELVO_SIGN=$sign "-DZELVO_SETTINGS=$settings" >/dev/null
cmake --build "$build" -j "$(nproc)" || fail "the build or a program's signing failed (above): nothing written to $out"
version=$(cat "$build/version.txt")

stage=$(mktemp -d "$(dirname "$out")/.$(basename "$out").XXXXXX")
zip=zelvo-suite-$version.zip
[ "$sign" = ON ] || zip=zelvo-suite-$version-unsigned.zip
for program in "${programs[@]}"; do
  install -m 644 "$build/$program/$program.exe" "$stage/$program.exe"
  touch -d "@$SOURCE_DATE_EPOCH" "$stage/$program.exe"
done
# Stored without owners or local times, in a fixed order, so that the zip too is the same bytes.
(cd "$stage" && TZ=UTC zip -q -X -D "$zip" "${programs[@]/%/.exe}")
(cd "$stage" && sha256sum "${programs[@]/%/.exe}" "$zip" > SHA256SUMS)

signing=unsigned
[ "$sign" = OFF ] || signing=signed
bash "$top/scripts/check-package.sh" "$stage" "$version" "$signing" > "$work/check.log" ||
  { cat "$work/check.log" >&2; fail "the package fails its checks: nothing written to $out"; }
chmod 755 "$stage"
mv "$stage" "$out"
stage=""
(cd "$out" && cat SHA256SUMS)
echo "release: $out/$zip"
# Last, where it is seen.
if [ "$sign" = ON ]; then
  echo "release: signed with $(openssl x509 -in "$ZELVO_SIGN_CERT" -noout -subject 2>/dev/null || echo "$ZELVO_SIGN_CERT")"
else
  echo "release: UNSIGNED (no ZELVO_SIGN_CERT and ZELVO_SIGN_KEY): the programs carry no signature"
fi
