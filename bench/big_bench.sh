#!/usr/bin/env bash
# The large-game benchmark (./run bench big, which provides the display, the Wine prefix and
# WINE). It makes a package of BIG_GB gigabytes (default 8) at run time: the demo package, the PE
# data set (bench/make_pe_data.sh), incompressible files of 1 GB, and one incompressible file of
# BIG_HUGE_MB megabytes (default 4608, 4.5 GB), which mksetup stores in pieces when it is 4 GB or
# more (smaller sizes of both are for trying the benchmark out, not for its figures). It packs it into setup.exe and slices beside it (the
# default slice size), installs it under Wine with install-timer.exe (tests/e2e) clicking
# through, and prints:
#   - start to Welcome, warm (the best of WELCOME_RUNS, default 5, each installer ended at its
#     Welcome page) and, where the machine lets the page cache be dropped, cold (one run); and the
#     same for the demo package alone (a 1 MB installer);
#   - the install phase (I Agree to the Launch page) against `cabx extract` and `7zz x` of the
#     same set, natively; and against the same installer built without the check of the
#     payload's chunks (setup-stub-unchecked, its stub put in place of the real one before the
#     same payload), taken in the same turns: their ratio is what the check costs; the installer and `cabx extract` each the best of BIG_RUNS (default 3),
#     taken in turns, so that both meet the machine in the same states (on a small machine one
#     run of 8 GB written varied by a third from the next); and the processor time the whole
#     machine spent during each (the installer's from its start to its exit), the least of the
#     runs: on two cores the two passes and the hashing thread share them;
#   - the installer's peak memory (the peak resident size Linux reports for the Wine process),
#     the most the Wine prefix's TMP grew during the run, and the bytes the machine's disks
#     wrote during the install.
# The package is removed once packed; the installer and everything extracted at the end.
#
#     big_bench.sh TREE ARCH
set -euo pipefail
TREE=${1:?usage: big_bench.sh TREE ARCH}
ARCH=${2:?}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
BIG="$BUILD/bench/big"
GB=${BIG_GB:-8}
HUGE_MB=${BIG_HUGE_MB:-4608}
: "${WINE:?run through ./run bench big}" "${WINEPREFIX:?}"
say() { printf '== %s\n' "$*" >&2; }
# shellcheck source=bench/timing.sh
source "$ROOT/bench/timing.sh"

rm -rf "$BIG"
mkdir -p "$BIG"
trap 'rm -rf "$BIG"' EXIT

package="$BIG/package" out="$BIG/out"
cp -r "$BUILD/$TREE/demo/package" "$package"
python3 "$ROOT/bench/without_commands.py" "$package/cfg/install.xml"
say "making a package of $GB GB: the PE data set, incompressible files, one file of $HUGE_MB MB"
"$ROOT/bench/make_pe_data.sh" "$package/files/pe"
random_file() {  # random_file PATH MEGABYTES: incompressible bytes, fast
    # The cipher runs until head has enough and closes the pipe, which ends it with SIGPIPE.
    { openssl enc -aes-128-ctr -pass pass:zelsetup -nosalt -pbkdf2 -in /dev/zero 2>/dev/null || true; } |
        head -c "$(($2 << 20))" >"$1"
    [ "$(stat -c %s "$1")" -eq "$(($2 << 20))" ] || { echo "bench: could not make $1" >&2; exit 1; }
}
mkdir -p "$package/files/data"
random_file "$package/files/data/huge.pak" "$HUGE_MB"
left=$(( (GB << 10) - HUGE_MB - $(du -sm "$package/files/pe" | cut -f1) ))
n=0
while [ "$left" -gt 0 ]; do
    size=$(( left < 1024 ? left : 1024 ))
    n=$((n + 1))
    random_file "$package/files/data/part$n.pak" "$size"
    left=$((left - size))
done
payload=$(du -sb "$package" | cut -f1)
package_files=$(find "$package" -type f | wc -l)

say "packing"
mkdir -p "$out"
pack_start=$(date +%s.%N)
"$BUILD/bin/mksetup" --arch "$ARCH" -o "$out/setup.exe" "$package" 2>"$BIG/mksetup.err" ||
    { echo "bench: mksetup failed: $(tail -c 2000 "$BIG/mksetup.err")" >&2; exit 1; }
pack_seconds=$(awk -v a="$pack_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
# The package is not needed any more: its 8 GB in the page cache beside the set's and the game's
# would leave the runs below short of memory, as a player's machine is not.
rm -rf "$package"
slices=$(ls "$out" | grep -c '^setup-.*\.bin$' || true)  # grep -c ends with 1 when it counts none
packed=$(du -sb "$out" | cut -f1)
"$BUILD/bin/mksetup" --arch "$ARCH" -o "$BIG/small-setup.exe" "$BUILD/$TREE/demo/package" 2>/dev/null

# The same installer without the check: its stub record replaced, the rest of the file (the
# cabinet, the tables, the slices it names) as it is. Records are found from the end of the file,
# so the stub's length is all that changes.
cmake --build "$BUILD/$TREE" --target setup-stub-unchecked >/dev/null
read -r stub_length < <("$BUILD/bin/mksetup" inspect "$out/setup.exe" |
    sed -n 's/^record 1: stub *offset 0, \([0-9]*\) bytes$/\1/p')
python3 - "$BUILD/$TREE/bin/setup-stub-unchecked.exe" "$out/setup.exe" "$stub_length" "$out/unchecked.exe" <<'PY'
import shutil, struct, sys
stub, setup, length, target = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
with open(stub, 'rb') as f:
    image = f.read()
with open(setup, 'rb') as source, open(target, 'wb') as out:
    out.write(image + struct.pack('<II', len(image), 2))
    source.seek(length + 8)
    shutil.copyfileobj(source, out, 1 << 24)
PY

timer="$BUILD/$TREE/bin/install-timer.exe"
game_folder="$WINEPREFIX/drive_c/Games/Zel Demo Game"
tmp_folder=
for candidate in "$WINEPREFIX"/drive_c/users/*/Temp "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp; do
    if [ -d "$candidate" ]; then tmp_folder=$candidate; break; fi
done
# The bytes under TMP. du ends with 1 when a file goes while it counts (Wine's own come and go),
# and still prints the total.
tmp_bytes() {
    local bytes
    bytes=$(du -sb "$tmp_folder" 2>/dev/null | cut -f1) || true
    echo "${bytes:-0}"
}
# A figure install-timer printed ("welcome", "install"), without Windows' line ends.
timer_value() { tr -d '\r' <"$BIG/timer.out" | sed -n "s/^$1 //p"; }
drop_caches() { sync && echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; }
# The processor time the whole machine has spent (user, system, interrupts), in seconds: around
# a run it also counts what the kernel's threads did for it.
busy_seconds() { awk -v hz="$(getconf CLK_TCK)" '/^cpu / { printf "%.2f\n", ($2 + $3 + $4 + $7 + $8) / hz }' /proc/stat; }
disk_sectors() { awk '$3 !~ /^(loop|ram)/ && $3 !~ /[0-9]p?[0-9]+$/ { s += $10 } END { printf "%.0f\n", s }' /proc/diskstats; }

# Runs one install with install-timer; prints "welcome install peak_kb tmp_bytes written_bytes
# busy_seconds" (the machine's processor time from the start to the installer's exit).
run_installer() {
    local setup=$1 result peak=0 tmp=0 sectors_before sectors_after before=0 busy_before busy
    # TMP may hold other programs' files already: what counts is how far it grows.
    [ -n "$tmp_folder" ] && before=$(tmp_bytes)
    rm -rf "$game_folder"
    sync
    sectors_before=$(disk_sectors)
    busy_before=$(busy_seconds)
    "$WINE" "$timer" "Z:$setup" >"$BIG/timer.out" 2>"$BIG/timer.err" &
    local timer_pid=$! setup_pid= rss held
    while kill -0 "$timer_pid" 2>/dev/null; do
        [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null || setup_pid=$(pgrep -f "$(basename "$setup")" | grep -vx "$timer_pid" | tail -n 1 || true)
        if [ -n "$setup_pid" ]; then
            rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$setup_pid/status" 2>/dev/null || echo 0)
            [ "${rss:-0}" -gt "$peak" ] && peak=$rss
        fi
        if [ -n "$tmp_folder" ]; then
            held=$(( $(tmp_bytes) - before ))
            [ "$held" -gt "$tmp" ] && tmp=$held
        fi
        sleep 0.2
    done
    wait "$timer_pid" || { echo "bench: the installer failed: $(cat "$BIG/timer.out" "$BIG/timer.err")" >&2; exit 1; }
    busy=$(awk -v a="$busy_before" -v b="$(busy_seconds)" 'BEGIN { printf "%.1f", b - a }')
    sync
    sectors_after=$(disk_sectors)
    echo "$(timer_value welcome) $(timer_value install) $peak $tmp $(( (sectors_after - sectors_before) * 512 )) $busy"
}

# The best start to Welcome of WELCOME_RUNS starts, each ended at its Welcome page.
best_welcome() {
    local setup=$1 best=
    for _ in $(seq "${WELCOME_RUNS:-5}"); do
        "$WINE" "$timer" --welcome "Z:$setup" >"$BIG/timer.out" 2>"$BIG/timer.err" ||
            { echo "bench: the installer failed: $(cat "$BIG/timer.out" "$BIG/timer.err")" >&2; exit 1; }
        best=$(lower "$best" "$(timer_value welcome)")
        [ -z "$tmp_folder" ] || rm -rf "$tmp_folder"/zelcfg*  # the Workspace the ended run left
    done
    echo "$best"
}

say "warming up: the small installer twice"
run_installer "$BIG/small-setup.exe" >/dev/null
read -r small_warm _ < <(run_installer "$BIG/small-setup.exe")
small_cold=n/a big_cold=n/a big_install_cold=n/a
if drop_caches; then
    read -r small_cold _ < <(run_installer "$BIG/small-setup.exe")
    drop_caches
    say "the large installer, page cache dropped"
    read -r big_cold big_install_cold _ < <(run_installer "$out/setup.exe")
fi
extract="$BIG/extracted"
# native_time COMMAND...: "wall busy" seconds of COMMAND, extracting into a new folder.
native_time() {
    rm -rf "$extract" && mkdir -p "$extract"
    sync
    local busy_before
    busy_before=$(busy_seconds)
    /usr/bin/time -o "$BIG/time.txt" -f '%e' "$@" >/dev/null 2>&1 || { echo "bench: '$*' failed" >&2; exit 1; }
    echo "$(cat "$BIG/time.txt") $(awk -v a="$busy_before" -v b="$(busy_seconds)" 'BEGIN { printf "%.1f", b - a }')"
}

say "the large installer, warm, the one without the check and cabx extract of the set, in turns, ${BIG_RUNS:-3} times"
cat "$out"/* >/dev/null
big_install= unchecked_install= cabx= peak=0 tmp=0 install_busy= unchecked_busy= cabx_busy=
for _ in $(seq "${BIG_RUNS:-3}"); do
    read -r _ install _ _ _ busy < <(run_installer "$out/unchecked.exe")
    unchecked_install=$(lower "$unchecked_install" "$install")
    unchecked_busy=$(lower "$unchecked_busy" "$busy")
    rm -rf "$game_folder"
    read -r _ install run_peak run_tmp written busy < <(run_installer "$out/setup.exe")
    install_busy=$(lower "$install_busy" "$busy")
    [ "$run_peak" -gt "$peak" ] && peak=$run_peak
    [ "$run_tmp" -gt "$tmp" ] && tmp=$run_tmp
    installed=$(du -sb "$game_folder" | cut -f1)
    # Each run's files go before the next one starts: the page cache then holds the set and one
    # copy of the game at most.
    rm -rf "$game_folder"
    big_install=$(lower "$big_install" "$install")
    read -r wall busy < <(native_time "$BUILD/bin/cabx" extract -d "$extract" "$out/setup.exe")
    cabx=$(lower "$cabx" "$wall")
    cabx_busy=$(lower "$cabx_busy" "$busy")
    rm -rf "$extract"
done
say "start to Welcome, warm, best of ${WELCOME_RUNS:-5}: the small and the large installer"
small_warm=$(best_welcome "$BIG/small-setup.exe")
big_warm=$(best_welcome "$out/setup.exe")
say "7zz x of the set (its first cabinet copied out of setup.exe, beside the slices)"
read -r offset length < <("$BUILD/bin/mksetup" inspect "$out/setup.exe" |
    sed -n 's/^record [0-9]*: cabinet offset \([0-9]*\), \([0-9]*\) bytes$/\1 \2/p')
tail -c +"$((offset + 1))" "$out/setup.exe" | head -c "$length" >"$out/setup.cab"
# 7-Zip's figure is beside the others; a set it cannot read still gives them.
read -r sevenzip _ < <(native_time 7zz x -y -bso0 -bsp0 -o"$extract" "$out/setup.cab") || sevenzip=n/a
rm -rf "$extract"

printf '\npackage: %.2f GB in %s files; setup.exe and %s slices, %.2f GB in all; packed in %s s\n' \
    "$(awk -v b="$payload" 'BEGIN { print b / 2^30 }')" "$package_files" "$slices" \
    "$(awk -v b="$packed" 'BEGIN { print b / 2^30 }')" "$pack_seconds"
printf '%-44s %12s\n' "measure" "value"
printf '%-44s %12s\n' "start to Welcome, 1 MB installer, warm (s)" "$small_warm"
printf '%-44s %12s\n' "start to Welcome, 1 MB installer, cold (s)" "$small_cold"
printf '%-44s %12s\n' "start to Welcome, large installer, warm (s)" "$big_warm"
printf '%-44s %12s\n' "start to Welcome, large installer, cold (s)" "$big_cold"
printf '%-44s %12s\n' "install phase under Wine, warm, best (s)" "$big_install"
printf '%-44s %12s\n' "install phase under Wine, cold (s)" "$big_install_cold"
printf '%-44s %12s\n' "cabx extract, native, best (s)" "$cabx"
printf '%-44s %12s\n' "install phase / cabx extract" "$(awk -v i="$big_install" -v c="$cabx" 'BEGIN { printf "%.2f", i / c }')"
printf '%-44s %12s\n' "install phase without the check, best (s)" "$unchecked_install"
printf '%-44s %12s\n' "install phase, checked / without the check" "$(awk -v i="$big_install" -v u="$unchecked_install" 'BEGIN { printf "%.3f", i / u }')"
printf '%-44s %12s\n' "without the check / cabx extract" "$(awk -v u="$unchecked_install" -v c="$cabx" 'BEGIN { printf "%.2f", u / c }')"
printf '%-44s %12s\n' "processor time, unchecked installer (s)" "$unchecked_busy"
printf '%-44s %12s\n' "processor time, installer's whole run (s)" "$install_busy"
printf '%-44s %12s\n' "processor time, cabx extract (s)" "$cabx_busy"
printf '%-44s %12s\n' "7zz x, native (s)" "$sevenzip"
printf '%-44s %12s\n' "installer's peak memory (MB)" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %12s\n' "most TMP grew during the run (KB)" "$(awk -v b="$tmp" 'BEGIN { printf "%.0f", b / 1024 }')"
printf '%-44s %12s\n' "disk written during the install (GB)" "$(awk -v b="$written" 'BEGIN { printf "%.2f", b / 2^30 }')"
printf '%-44s %12s\n' "installed (GB)" "$(awk -v b="$installed" 'BEGIN { printf "%.2f", b / 2^30 }')"
