#!/usr/bin/env bash
# count-results.sh <folder>: adds up the GoogleTest XML reports in the folder and its subfolders
# (one per flavour whose programs share names with another's) and prints one line
# "N passed, N failed". Fails when a report is missing its count or anything failed.
set -euo pipefail
passed=0
failed=0
reports=0
for xml in "$1"/*.xml "$1"/*/*.xml; do
  [ -f "$xml" ] || continue
  line=$(grep -m1 '<testsuites ' "$xml") || { echo "unreadable report: $xml"; exit 1; }
  count() { echo "$line" | sed -n "s/.* $1=\"\\([0-9]*\\)\".*/\\1/p"; }
  tests=$(count tests); failures=$(count failures); errors=$(count errors); disabled=$(count disabled)
  name=${xml#"$1"/}
  echo "${name%.xml}: $tests tests, $failures failures, $errors errors"
  reports=$((reports + 1))
  failed=$((failed + failures + errors))
  passed=$((passed + tests - failures - errors - disabled))
done
[ "$reports" -gt 0 ] || { echo "no test reports in $1"; exit 1; }
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
