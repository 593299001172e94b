#!/usr/bin/env bash
# The install benchmark (./run bench install, which provides the display, the Wine prefix and
# WINE). For each method it packs one installer of the demo package with the PE data set under
# files\pe\ (bench/make_pe_data.sh) and its PreExec/PostExec commands taken out, so that the
# phase measured is the installer's own work; installs it under Wine with install-timer.exe
# (tests/e2e) clicking through, and prints, best of the runs: the time from the start to the
# Welcome page, the install phase (I Agree to the Launch page) and, on the same cabinet natively,
# `cabx extract`, `7zz x` and `cabextract`. Also the start to Welcome of the demo package alone
# (a few bytes of game). Where the machine runs 32-bit programs, NSIS's silent install of the
# same files (makensis, zlib) is timed too.
#
#     install_bench.sh TREE ARCH RUNS_32BIT(yes|no)
set -euo pipefail
TREE=${1:?usage: install_bench.sh TREE ARCH yes|no}
ARCH=${2:?}
RUNS_32BIT=${3:?}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
BENCH="$BUILD/bench/install"
RUNS=${RUNS:-3}
: "${WINE:?run through ./run bench install}" "${WINEPREFIX:?}"
say() { printf '== %s\n' "$*" >&2; }
# shellcheck source=bench/timing.sh
source "$ROOT/bench/timing.sh"

mkdir -p "$BENCH"
package="$BENCH/package"
if [ ! -d "$package/files/pe" ]; then
    say "making the bench package: the demo package and the PE data set (once)"
    rm -rf "$package"
    cp -r "$BUILD/$TREE/demo/package" "$package"
    "$ROOT/bench/make_pe_data.sh" "$package/files/pe"
    python3 "$ROOT/bench/without_commands.py" "$package/cfg/install.xml"
fi
small="$BENCH/small"
if [ ! -d "$small" ]; then
    cp -r "$BUILD/$TREE/demo/package" "$small"
fi

game_folder="$WINEPREFIX/drive_c/Games/Zel Demo Game"
best() { sort -n | head -n 1; }
timer="$BUILD/$TREE/bin/install-timer.exe"

# Runs an installer RUNS times; prints "welcome install" (seconds, each the best).
time_installer() {
    local setup=$1 welcome=() install=() out
    for _ in $(seq "$RUNS"); do
        rm -rf "$game_folder"
        # The installer's own messages (Wine's sound library's complaints) go to a file: through
        # the pipe that carries the timer's lines, the Welcome page came 0.2 s later.
        out=$("$WINE" "$timer" "Z:$setup" 2>"$BENCH/timer.err") ||
            { echo "bench: the installer failed: $out $(cat "$BENCH/timer.err")" >&2; exit 1; }
        welcome+=("$(sed -n 's/^welcome //p' <<<"$out")")
        install+=("$(sed -n 's/^install //p' <<<"$out")")
    done
    echo "$(printf '%s\n' "${welcome[@]}" | best) $(printf '%s\n' "${install[@]}" | best)"
}

extract_dir="$BENCH/extracted"
TIMES="$BENCH/time.txt"
native() {  # native COMMAND...: the best wall time of COMMAND, extracting into a new folder
    local wall=
    for _ in 1 2 3; do
        rm -rf "$extract_dir" && mkdir -p "$extract_dir"
        /usr/bin/time -o "$TIMES" -f '%e' "$@" >/dev/null 2>&1 || { echo "bench: '$*' failed" >&2; exit 1; }
        wall=$( (echo "$wall"; cat "$TIMES") | sed '/^$/d' | best)
    done
    echo "$wall"
}

say "the small package's installer"
"$BUILD/bin/mksetup" --arch "$ARCH" -o "$BENCH/small-setup.exe" "$small" 2>/dev/null
# Not counted: the first programs after Wine's services start are slower (1.35, 1.09, 0.98, then
# 0.91 s to Welcome here) while the server and the services warm up.
say "warming up: two installs of it, not counted"
RUNS=2 time_installer "$BENCH/small-setup.exe" >/dev/null
read -r small_welcome _ < <(time_installer "$BENCH/small-setup.exe")

printf '%-12s %9s %9s %11s %9s %11s %9s %8s\n' method welcome install "cabx extr" "7zz x" cabextract "inst/cabx" "size MB"
for method in mszip lzx:21 quantum:21; do
    setup="$BENCH/setup-${method/:/}.exe" cab="$BENCH/${method/:/}.cab"
    if [ ! -f "$setup" ] || [ "$BUILD/bin/mksetup" -nt "$setup" ]; then
        say "packing the $method installer and cabinet"
        "$BUILD/bin/mksetup" --arch "$ARCH" --compress "$method" -o "$setup" "$package" 2>/dev/null
        "$BUILD/bin/mksetup" cab --compress "$method" -o "$cab" "$package" 2>/dev/null
    fi
    cat "$setup" "$cab" >/dev/null  # into the page cache, for every reader alike
    read -r welcome install < <(time_installer "$setup")
    cabx=$(native "$BUILD/bin/cabx" extract -d "$extract_dir" "$cab")
    sevenzip=$(native 7zz x -y -bso0 -bsp0 -o"$extract_dir" "$cab")
    cabextract=$(native cabextract -q -d "$extract_dir" "$cab")
    awk -v m="$method" -v w="$welcome" -v i="$install" -v c="$cabx" -v s="$sevenzip" -v e="$cabextract" \
        -v size="$(stat -c %s "$setup")" 'BEGIN {
        printf "%-12s %9.2f %9.2f %11.2f %9.2f %11.2f %9.2f %8.1f\n", m, w, i, c, s, e, i / c, size / 1048576
    }'
done
awk -v w="$small_welcome" -v size="$(stat -c %s "$BENCH/small-setup.exe")" \
    'BEGIN { printf "start to Welcome, demo package alone (%d bytes): %.2f s\n", size, w }'

if [ "$RUNS_32BIT" = yes ] && command -v makensis >/dev/null; then
    say "NSIS: the same files, zlib, silent install"
    nsi="$BENCH/bench.nsi" nsis_setup="$BENCH/nsis-setup.exe"
    if [ ! -f "$nsis_setup" ]; then
        cat >"$nsi" <<NSI
SetCompressor zlib
OutFile "$nsis_setup"
InstallDir "C:\\Games\\Zel Demo Game"
RequestExecutionLevel admin
Section
  SetOutPath "\$INSTDIR"
  File /r "$package/files/*"
SectionEnd
NSI
        makensis -V1 "$nsi" >/dev/null
    fi
    nsis=()
    for _ in $(seq "$RUNS"); do
        rm -rf "$game_folder"
        /usr/bin/time -o "$TIMES" -f '%e' "$WINE" "$nsis_setup" /S >/dev/null 2>&1
        nsis+=("$(cat "$TIMES")")
    done
    awk -v size="$(stat -c %s "$nsis_setup")" -v t="$(printf '%s\n' "${nsis[@]}" | best)" \
        'BEGIN { printf "NSIS silent install (zlib, %.1f MB): %.2f s (start to exit)\n", size / 1048576, t }'
else
    echo "NSIS: not timed (this kernel refuses 32-bit programs, and NSIS makes only 32-bit installers)"
fi
