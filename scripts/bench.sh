#!/usr/bin/env bash
# The benchmark: how close the programs are to the floor. Builds what it needs, runs everything
# under Wine (on a virtual display when there is none), prints one table and writes it, with the
# details, to docs/performance.md. Not part of the test command; the size budgets are.
#   - size of each 32-bit release program against its budget;
#   - start-up, process start to the first visible window, against a bare window program with the
#     same manifest, font and number of controls that does, with plain Win32 calls, the work the
#     tool must do before its window shows (median of BENCH_RUNS runs, alternated);
#   - DownloadToFile as the tools call it (its progress heard) on a 64 MiB file from a loopback
#     server, against a bare WinINet loop of the same 1024-byte reads (median of BENCH_DOWNLOADS
#     runs, alternated), with curl for scale;
#   - the installer's own time from Next to Finish at the product's pace against the pauses it
#     makes on that path (median of BENCH_INSTALLS runs of about 80 s each).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
runs=${BENCH_RUNS:-15}
downloads=${BENCH_DOWNLOADS:-5}
installs=${BENCH_INSTALLS:-3}

bash scripts/setup.sh
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
cmake --build --preset win64 -j "$(nproc)" --target bare_window floor_definitions start_timer download_bench installer_bench
build=$top/build/win64
bench=$top/build/bench
rm -rf "$bench"
mkdir -p "$bench/start" "$bench/mirror/serverlist" "$bench/downloads"

pids=()
cleanup() {
  WINEPREFIX="$bench/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
export WINEPREFIX="$bench/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  start_xvfb
  pids+=("$xvfb_pid")
fi
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
bash scripts/wine-desktop.sh on
# The desktop takes effect in the next Wine session: without it every window that goes waits
# for a window manager that does not answer (about 2 s on a virtual display).
/usr/lib/wine/wineserver -w || true

# First, while the prefix has no OpenVPN and the loopback ports are free: the installation
# serves its own mirror and leaves the machine as it found it.
echo "bench: the installer from Next to Finish, $installs runs of about 80 s"
/usr/lib/wine/wine64 "$build/tests/e2e/installer_bench.exe" "$installs" 2>"$bench/installs-runs.txt" | tr -d '\r' > "$bench/installs.txt"

# What the tools need to show their windows: a registered configuration folder with a stored login
# and a configuration, and a mirror whose manifest lists a tool already present.
config="$WINEPREFIX/drive_c/ZelvoBench/config"
mkdir -p "$config"
printf 'bench-user\r\nbench-password\r\n' > "$config/zelvo-password.txt"
cp scripts/demo-mirror/files/sample.ovpn "$config/ZELVO-Bench.ovpn"
/usr/lib/wine/wine64 reg add 'HKLM\SOFTWARE\OpenVPN' /v config_dir /d 'C:\ZelvoBench\config' /f /reg:64 >/dev/null 2>&1
/usr/lib/wine/wineserver -w || true
programs=()
for exe in "$build"/*/*.exe; do
  case "$exe" in */tests/*) continue ;; esac
  cp "$exe" "$bench/start/"
  programs+=("$bench/start/$(basename "$exe")")
done
printf 'ZELVO Tools\r\ncredentials.exe\r\nChange username/password\r\n' > "$bench/mirror/serverlist/updater.txt"
head -c $((64 * 1024 * 1024)) /dev/urandom > "$bench/mirror/big.bin"
for port in 47801 47802 47803; do
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$bench/mirror" >/dev/null 2>&1 &
  pids+=($!)
done
sleep 1

winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
win_programs=()
for p in "${programs[@]}"; do win_programs+=("$(winpath "$p")"); done
# Each tool is held against a bare window with as many child windows as the tool's first window
# has when it shows, doing the tool's own start-up work; one start of each tool counts them.
/usr/lib/wine/wine64 "$build/tests/bench/start_timer.exe" 1 "${win_programs[@]}" | tr -d '\r' > "$bench/counts.txt"
bare=$(winpath "$build/tests/bench/bare_window.exe")
timed=()
while read -r name _ _ _ windows; do
  for p in "${win_programs[@]}"; do
    case "$p" in *"\\$name") timed+=("$p" "$bare|$windows:${name%.exe}") ;; esac
  done
done < "$bench/counts.txt"
names=()
while read -r name _; do names+=("${name%.exe}"); done < "$bench/counts.txt"
/usr/lib/wine/wine64 "$build/tests/bench/floor_definitions.exe" "${names[@]}" | tr -d '\r' > "$bench/floors.txt"
echo "bench: start-up, $runs runs each"
/usr/lib/wine/wine64 "$build/tests/bench/start_timer.exe" "$runs" "${timed[@]}" | tr -d '\r' > "$bench/starts.txt"
echo "bench: downloads, $downloads runs each"
/usr/lib/wine/wine64 "$build/tests/bench/download_bench.exe" http://127.0.0.1:47801/big.bin "$downloads" \
  "$(winpath "$bench/downloads")" | tr -d '\r' > "$bench/downloads.txt"
curl_rates=()
for _ in $(seq "$downloads"); do
  curl_rates+=("$(curl -s -o /dev/null -w '%{speed_download}' http://127.0.0.1:47801/big.bin)")
done
curl_rate=$(printf '%s\n' "${curl_rates[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1e6}')

python3 - "$bench" "$top/build/win32" "$curl_rate" "$runs" "$downloads" "$installs" > "$bench/table.md" <<'PY'
import os, sys
bench, win32, curl_rate, runs, downloads, installs = sys.argv[1:]
rows = []
for tool in sorted(os.listdir(win32)):
    exe = os.path.join(win32, tool, tool + ".exe")
    if os.path.isfile(exe):
        kib = (os.path.getsize(exe) + 1023) // 1024
        budget = 700 if tool == "installer" else 350
        rows.append((f"size of {tool}.exe (32-bit release)", f"{kib} KiB", f"budget {budget} KiB",
                     f"{kib / budget:.2f}", "<= 0.95", "met" if kib <= 0.95 * budget else "NOT met"))
starts, windows = {}, {}
for line in open(os.path.join(bench, "starts.txt")):
    name, med, lo, hi, count = line.split()
    starts[name], windows[name] = (float(med), float(lo), float(hi)), int(count)
for name, (med, lo, hi) in sorted(starts.items()):
    if name.startswith("bare_window.exe"):
        continue
    floor = starts[f"bare_window.exe|{windows[name]}:{name[:-4]}"][0]
    floor_text = f"{floor:.0f} ms ({windows[name]} controls, its work)"
    if med < 0:
        rows.append((f"start-up of {name}", "no window", floor_text, "-", "<= 1.15", "NOT met"))
        continue
    ratio = med / floor
    rows.append((f"start-up of {name} (median, min-max {lo:.0f}-{hi:.0f})", f"{med:.0f} ms",
                 floor_text, f"{ratio:.2f}", "<= 1.15", "met" if ratio <= 1.15 else "NOT met"))
rates = dict(line.split() for line in open(os.path.join(bench, "downloads.txt")))
suite, bare = float(rates["suite"]), float(rates["bare"])
ratio = suite / bare
rows.append(("DownloadToFile as the tools call it (progress heard), 64 MiB over loopback", f"{suite:.1f} MB/s", f"{bare:.1f} MB/s (bare WinINet)",
             f"{ratio:.2f}", ">= 0.90", "met" if ratio >= 0.9 else "NOT met"))
rows.append(("curl, same file (for scale)", f"{float(curl_rate):.1f} MB/s", "-", "-", "-", "-"))
install = {line.split()[0]: [float(v) for v in line.split()[1:]] for line in open(os.path.join(bench, "installs.txt"))}
own, pauses = install["installer"][0], install["pauses"][0]
ratio = own / pauses
rows.append(("installer, Next to Finish at the product's pace, less the stand-in OpenVPN installer's run",
             f"{own / 1000:.2f} s", f"{pauses / 1000:.2f} s (its pauses)", f"{ratio:.3f}", "<= 1.03",
             "met" if ratio <= 1.03 else "NOT met"))
print(f"Start-up: median of {runs} alternated runs, process start to the first visible window, under Wine. "
      f"Downloads: median of {downloads} alternated runs. Installer: median of {installs} runs "
      f"(stand-in {install['standin'][0]:.0f} ms, questions answered in {install['answering'][0]:.0f} ms; "
      f"until the Nocturo question {install['installation'][0] / 1000:.2f} s for {install['installation'][1] / 1000:.2f} s "
      f"of pauses, the final fill {install['fill'][0] / 1000:.2f} s for {install['fill'][1] / 1000:.2f} s).\n")
print("| figure | value | floor | ratio | goal | |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print("\nEach start-up floor is a bare window program with the suite's manifest and font and as many "
      "standard controls as the tool's first window, taken from the common controls of version 6 as "
      "the tools' are, which between making its window and showing it "
      "does what the tool must do first, with plain Win32 calls against the same mirror, files and keys:\n")
for line in open(os.path.join(bench, "floors.txt")):
    tool, definition = line.rstrip("\n").split(": ", 1)
    print(f"- {tool}: {definition}.")
PY
cat "$bench/table.md"
{
  echo "# Performance"
  echo
  echo "Written by \`bash scripts/bench.sh\`, which makes this whole file anew: edit the notes below in docs/performance-notes.md, not here. Made on $(date -u +%Y-%m-%d), $(nproc) cores, $(/usr/lib/wine/wine64 --version)."
  echo
  cat "$bench/table.md"
  echo
  cat docs/performance-notes.md 2>/dev/null || true
} > docs/performance.md
echo "bench: written to docs/performance.md"
