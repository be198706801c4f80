#!/usr/bin/env bash
# check-package.sh <folder> <version> unsigned|signed|<CA certificate> [<time stamp CA certificate>]
# Checks a release package as scripts/release.sh leaves it: the six programs, SHA256SUMS that
# verifies, one zip named with the version that holds exactly those programs, the launcher
# trusting the very tool files beside it, and each program's imports, manifest, version and size.
# Signed, every program must carry an Authenticode signature, and with a CA certificate the
# signature must verify against it; unsigned, no program may carry one and the zip says so. With a
# time stamp CA certificate, every signature must also carry a time stamp that verifies against it.
set -euo pipefail
folder=$1
version=$2
signing=$3
timestamp_ca=${4:-}
scripts=$(cd "$(dirname "$0")" && pwd)
programs=(credentials dnshelper installer launcher switcher tweaker)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL $*"
  status=1
}

expected=("${programs[@]/%/.exe}" SHA256SUMS)
zip=zelvo-suite-$version.zip
[ "$signing" != unsigned ] || zip=zelvo-suite-$version-unsigned.zip
expected+=("$zip")
found=$(cd "$folder" && ls -A | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
[ "$found" = "$wanted" ] || fail "package holds: $(echo $found); expected: $(echo $wanted)"

if (cd "$folder" && sha256sum --quiet --strict -c SHA256SUMS); then
  listed=$(awk '{print $2}' "$folder/SHA256SUMS" | LC_ALL=C sort)
  [ "$listed" = "$(printf '%s\n' "${programs[@]/%/.exe}" "$zip" | LC_ALL=C sort)" ] ||
    fail "SHA256SUMS lists $(echo $listed)"
else
  fail "SHA256SUMS does not verify"
fi

if [ -f "$folder/$zip" ]; then
  unpacked=$work/unpacked
  unzip -q "$folder/$zip" -d "$unpacked"
  [ "$(cd "$unpacked" && ls -A | LC_ALL=C sort)" = "$(printf '%s\n' "${programs[@]/%/.exe}")" ] ||
    fail "$zip holds $(cd "$unpacked" && echo *)"
  for program in "${programs[@]}"; do
    cmp -s "$unpacked/$program.exe" "$folder/$program.exe" || fail "$zip: $program.exe differs from the package's"
  done
fi

# The launcher compiles in the SHA-256 of every tool it may fetch: they must be these files'.
for program in "${programs[@]}"; do
  [ "$program" = launcher ] && continue
  digest=$(sha256sum "$folder/$program.exe" | cut -d' ' -f1)
  if grep -qaF "$digest" "$folder/launcher.exe"; then
    echo "ok   launcher.exe trusts $program.exe ($digest)"
  else
    fail "launcher.exe does not trust the package's $program.exe ($digest)"
  fi
done

exes=("${programs[@]/#/$folder/}")
exes=("${exes[@]/%/.exe}")
bash "$scripts/check-imports.sh" i686-w64-mingw32-objdump "${exes[@]}" || status=1
python3 "$scripts/check-manifest.py" "${exes[@]}" || status=1
python3 "$scripts/check-version.py" "$version" "${exes[@]}" || status=1
bash "$scripts/check-sizes.sh" "${exes[@]}" || status=1

signature=$work/signature
for exe in "${exes[@]}"; do
  name=$(basename "$exe")
  rm -f "$signature"
  if ! osslsigncode extract-signature -in "$exe" -out "$signature" >/dev/null 2>&1; then
    [ "$signing" = unsigned ] || fail "$name carries no signature"
  elif [ "$signing" = unsigned ]; then
    fail "$name is signed in a package named unsigned"
  elif [ "$signing" != signed ]; then
    verify=(osslsigncode verify -CAfile "$signing" -in "$exe")
    [ -z "$timestamp_ca" ] || verify+=(-TSA-CAfile "$timestamp_ca")
    if ! log=$("${verify[@]}" 2>&1); then
      echo "$log"
      fail "$name: the signature does not verify"
    elif [ -n "$timestamp_ca" ] && ! grep -q '^Timestamp Server Signature verification: ok' <<<"$log"; then
      # osslsigncode verify passes a signature whose time stamp is missing or does not verify.
      echo "$log"
      fail "$name: no time stamp that verifies"
    else
      echo "ok   $name: signature verified${timestamp_ca:+, time-stamped}"
    fi
  fi
done
exit $status
