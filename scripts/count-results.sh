#!/usr/bin/env bash
# count-results.sh <folder>: adds up the GoogleTest XML reports in the folder and its subfolders
# (one per flavour whose programs share names with another's) and prints one line
# "N passed, N failed", after the name and first lines of each failure (the end of a long run's
# output is what a reader sees first). Fails when a report is missing its count or anything failed.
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
if [ "$failed" -gt 0 ]; then
  python3 - "$1" <<'PY'
import glob, os, sys
import xml.etree.ElementTree as ET
top = sys.argv[1]
for path in sorted(glob.glob(os.path.join(top, "*.xml")) + glob.glob(os.path.join(top, "*", "*.xml"))):
    report = os.path.relpath(path, top)[:-4]
    try:
        cases = list(ET.parse(path).iter("testcase"))
    except ET.ParseError:
        continue
    for case in cases:
        for failure in case.findall("failure") + case.findall("error"):
            text = (failure.get("message") or failure.text or "").strip().splitlines()
            print(f"FAILED {report}: {case.get('classname')}.{case.get('name')}")
            for line in text[:6]:
                print(f"    {line}")
PY
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
