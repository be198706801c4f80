#!/usr/bin/env bash
# trim-link.sh <link command>...: links a 32-bit program so that the unwind tables keep no
# function the program does not call.
#
# The linker's script keeps every unwind table (KEEP(*(.eh_frame*))), and each table keeps the
# function it describes: with --gc-sections, every inline and template function of every object
# stayed in, called or not. Here the program is linked without the per-function tables first, to
# learn which functions it keeps; then again keeping just those functions' tables, in the order
# the objects give them, as the linker's own script would. Until the set of functions stops
# growing. A function kept without its table fails the link: an exception through it would end
# the program.
set -euo pipefail
# The lists are sorted and compared the same way whatever the builder's locale.
export LC_ALL=C
out=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && out=$argument
  previous=$argument
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The names of the functions in the map's output sections (".text$<name>").
kept() {
  awk '/^Linker script and memory map/ {on = 1} on && /^ \.text[^ ]*\$/ {s = $1; sub(/^[^$]*\$/, "", s); print s}' "$1" |
    sort -u
}

linker=$("$1" -print-prog-name=ld)
"$linker" --verbose | sed -n '/^======/,/^======/p' | sed '1d;$d' > "$work/default.ld"
grep -q 'KEEP(\*(.eh_frame\*))' "$work/default.ld"
sed 's/KEEP(\*(.eh_frame\*))/KEEP(*(.eh_frame))/' "$work/default.ld" > "$work/link.ld"
: > "$work/kept"
for pass in 1 2 3 4 5 6; do
  "$@" -Wl,-T,"$work/link.ld" -Wl,-Map,"$work/link.map"
  kept "$work/link.map" | sort -u - "$work/kept" > "$work/next"
  if [ "$pass" -gt 1 ] && cmp -s "$work/next" "$work/kept"; then break; fi
  mv "$work/next" "$work/kept"
  {
    echo '    KEEP(*(.eh_frame'
    sed 's/.*/      .eh_frame$&/' "$work/kept"
    echo '    ))'
  } > "$work/keep.txt"
  awk -v tables="$work/keep.txt" '{
    if (index($0, "KEEP(*(.eh_frame*))")) { while ((getline line < tables) > 0) print line } else print
  }' "$work/default.ld" > "$work/link.ld"
done

kept "$work/link.map" > "$work/final"
awk '/^Linker script and memory map/ {on = 1} on && /^ \.eh_frame\$/ {s = $1; sub(/^[^$]*\$/, "", s); print s}' \
  "$work/link.map" | sort -u > "$work/tables"
awk '/^Discarded input sections/ {on = 1} /^Memory Configuration/ {on = 0}
     on && /^ \.eh_frame\$/ {s = $1; sub(/^[^$]*\$/, "", s); print s}' "$work/link.map" | sort -u > "$work/dropped"
missing=$(comm -12 "$work/final" "$work/dropped" | comm -23 - "$work/tables" | head -5)
if [ -n "$missing" ] || ! cmp -s "$work/final" "$work/kept"; then
  echo "trim-link.sh: $out: a function kept without its unwind table: $missing" >&2
  rm -f "$out"
  exit 1
fi
