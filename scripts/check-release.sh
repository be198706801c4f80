#!/usr/bin/env bash
# check-release.sh <win32 build> [<report.xml>]: the release checks of the test command.
#  - the version project() states is the one the README gives;
#  - reproducible: scripts/release.sh, run on a copy of the clone in another folder with no compiler
#    cache, gives the very programs and debug files of the win32 build (made in this folder, with
#    the cache), and a whole unsigned package;
#  - bad signing inputs end the release command with a message and no package;
#  - signed with a throwaway certificate, every program's signature verifies, the launcher trusts
#    the signed tools, and the signed programs pass the import, manifest, version and size checks.
# With a report file, also writes the count of checks there as count-results.sh reads it.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
win32=$(cd "$1" && pwd)
report=${2:-}
version=$(cat "$win32/version.txt")
programs=(credentials dnshelper installer launcher switcher tweaker)
signing_variables=(ZELVO_SIGN_CERT ZELVO_SIGN_KEY ZELVO_SIGN_PASSWORD_FILE ZELVO_SIGN_TIMESTAMP)
work=$(mktemp -d)
silent_pid=""
tsa_pid=""
cleanup() {
  [ -z "$silent_pid" ] || kill "$silent_pid" 2>/dev/null || true
  [ -z "$tsa_pid" ] || kill "$tsa_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
checks=0
failures=0
# passed <what> <command>...: the command's outcome as one check (a failing one does not end the
# script: set -e would stop every later check and print nothing).
passed() {
  local what=$1
  shift
  if "$@"; then result 0 "$what"; else result 1 "$what"; fi
}
result() {
  checks=$((checks + 1))
  if [ "$1" -eq 0 ]; then
    echo "ok   $2"
  else
    echo "FAIL $2"
    failures=$((failures + 1))
  fi
}
# release.sh with no signing variables but those given, from a tree that may hold work in progress.
release() {
  local unset=()
  for variable in "${signing_variables[@]}"; do unset+=(-u "$variable"); done
  env "${unset[@]}" ZELVO_RELEASE_ALLOW_CHANGES=1 SOURCE_DATE_EPOCH="$epoch" "$@"
}
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 0)

passed "README gives the version $version" grep -qF "(now $version)" README.md

# The copy: the clone's files (committed or not, less what git ignores) in a folder of another
# name and depth.
copy=$work/another/folder/zelvo
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
  tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$copy"

echo "-- the release again in $copy, without the compiler cache"
set +e
release env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
  bash "$copy/scripts/release.sh" > "$work/unsigned.log" 2>&1
made=$?
set -e
[ $made -eq 0 ] || tail -30 "$work/unsigned.log"
result $made "release.sh makes the unsigned package"
if [ $made -eq 0 ]; then
  passed "the unsigned package is whole, its launcher trusts its tools, its programs pass the build checks" \
    bash scripts/check-package.sh "$copy/dist" "$version" unsigned
  same=0
  for program in "${programs[@]}"; do
    for file in "$program.exe" "$program.exe.debug"; do
      if [ "$file" = "$program.exe" ]; then built=$copy/dist/$file; else built=$copy/build/release/$program/$file; fi
      if ! cmp "$built" "$win32/$program/$file"; then
        same=1
        i686-w64-mingw32-objdump -x "$built" > "$work/a.txt" 2>&1 || true
        i686-w64-mingw32-objdump -x "$win32/$program/$file" > "$work/b.txt" 2>&1 || true
        diff "$work/a.txt" "$work/b.txt" | head -20 || true
      fi
    done
  done
  result $same "the programs and debug files of two folders, with and without the cache, are the same bytes"
fi

echo "-- bad signing inputs"
# A throwaway certificate for code signing, its key under a password; and another key.
printf 'throwaway-%s' "$RANDOM$RANDOM" > "$work/password"
printf 'not the password' > "$work/wrong-password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=ZELVO release check" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" \
  -passout "file:$work/password" 2>/dev/null
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/other-key.pem" 2>/dev/null
# A web server's certificate with its key: a certificate, but not for code signing.
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=ZELVO release check web" \
  -addext "extendedKeyUsage=serverAuth" -keyout "$work/web-key.pem" -out "$work/web-cert.pem" 2>/dev/null
cert=$work/cert.pem key=$work/key.pem password=$work/password
# The password as a Windows editor saves it, with a line end (CR LF): the signed run reads it.
printf '%s\r\n' "$(cat "$password")" > "$work/password-crlf"
# Nothing listens on this port of the loopback address: a time stamp server that is not there.
absent=http://127.0.0.1:9/
# One that takes the request and never answers: a listener that accepts and stays silent.
python3 -c '
import socket
server = socket.create_server(("127.0.0.1", 0))
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' > "$work/silent.port" &
silent_pid=$!
for _ in $(seq 50); do [ -s "$work/silent.port" ] && break; sleep 0.1; done
silent=http://127.0.0.1:$(cat "$work/silent.port")/
while IFS='|' read -r what variables; do
  rm -rf "$work/bad"
  mkdir -p "$work/bad/dist" && touch "$work/bad/dist/old.zip"
  set +e
  # Each ends in seconds (a silent time stamp server in 30): one that waits on longer fails.
  # shellcheck disable=SC2086
  release $(eval echo "$variables") timeout 120 bash "$copy/scripts/release.sh" "$work/bad/dist" > "$work/bad.log" 2>&1
  code=$?
  set -e
  grep -q '^release: ' "$work/bad.log" && message=$(grep '^release: ' "$work/bad.log" | tail -1) || message=""
  # 124: timeout ended it, and the message it left is the last it gave before it hung.
  if [ $code -ne 0 ] && [ $code -ne 124 ] && [ -n "$message" ] && [ ! -e "$work/bad/dist" ] && [ -z "$(ls -A "$work/bad")" ]; then
    result 0 "$what: $message"
  else
    cat "$work/bad.log"
    result 1 "$what: exit $code, a package or a part of one left: $(ls -A "$work/bad")"
  fi
done <<'EOF'
a missing key|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$work/absent.pem ZELVO_SIGN_PASSWORD_FILE=$password
a key that is not the certificate's|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$work/other-key.pem
a certificate that is not one|ZELVO_SIGN_CERT=$password ZELVO_SIGN_KEY=$key ZELVO_SIGN_PASSWORD_FILE=$password
a wrong password|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$key ZELVO_SIGN_PASSWORD_FILE=$work/wrong-password
no password for a key that has one|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$key
a certificate without its key|ZELVO_SIGN_CERT=$cert
a certificate that is not for code signing|ZELVO_SIGN_CERT=$work/web-cert.pem ZELVO_SIGN_KEY=$work/web-key.pem
a time stamp server that is not there|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$key ZELVO_SIGN_PASSWORD_FILE=$password ZELVO_SIGN_TIMESTAMP=$absent
a time stamp server that does not answer|ZELVO_SIGN_CERT=$cert ZELVO_SIGN_KEY=$key ZELVO_SIGN_PASSWORD_FILE=$password ZELVO_SIGN_TIMESTAMP=$silent
EOF

echo "-- the release signed with a throwaway certificate, time-stamped by a throwaway server"
# An RFC 3161 time stamp server on the loopback address: openssl ts answers each request with a
# throwaway time stamping certificate.
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=ZELVO release check time stamps" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$work/tsa-key.pem" -out "$work/tsa-cert.pem" 2>/dev/null
echo 01 > "$work/tsa-serial"
cat > "$work/tsa.cnf" <<EOF
[ tsa ]
default_tsa = throwaway
[ throwaway ]
serial = $work/tsa-serial
signer_cert = $work/tsa-cert.pem
signer_key = $work/tsa-key.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
ess_cert_id_alg = sha256
EOF
python3 -c '
import http.server, subprocess, sys
class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        reply = subprocess.run(["openssl", "ts", "-reply", "-config", sys.argv[1], "-queryfile", "/dev/stdin",
                                "-out", "/dev/stdout"], input=query, capture_output=True).stdout
        self.send_response(200 if reply else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
print(server.server_port, flush=True)
server.serve_forever()
' "$work/tsa.cnf" > "$work/tsa.port" 2> "$work/tsa.log" &
tsa_pid=$!
for _ in $(seq 50); do [ -s "$work/tsa.port" ] && break; sleep 0.1; done
set +e
release ZELVO_SIGN_CERT="$cert" ZELVO_SIGN_KEY="$key" ZELVO_SIGN_PASSWORD_FILE="$work/password-crlf" \
  ZELVO_SIGN_TIMESTAMP="http://127.0.0.1:$(cat "$work/tsa.port")/" \
  bash scripts/release.sh "$work/signed" > "$work/signed.log" 2>&1
made=$?
set -e
[ $made -eq 0 ] || tail -30 "$work/signed.log"
result $made "release.sh makes the signed package"
if [ $made -eq 0 ]; then
  passed "every signature verifies and is time-stamped, the launcher trusts the signed tools, the signed programs pass the build checks" \
    bash scripts/check-package.sh "$work/signed" "$version" "$cert" "$work/tsa-cert.pem"
fi

echo "$((checks - failures)) of $checks release checks passed"
if [ -n "$report" ]; then
  echo "<testsuites tests=\"$checks\" failures=\"$failures\" disabled=\"0\" errors=\"0\" name=\"release\">" > "$report"
fi
[ $failures -eq 0 ]
