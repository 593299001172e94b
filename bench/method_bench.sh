#!/usr/bin/env bash
# Times `cabx test` against `7zz t` and `cabextract -t` on a cabinet of one of the benchmark's
# data sets compressed with the method given as the first argument (as mksetup takes it: mszip,
# quantum:21, lzx:21, ...). The second argument names the data set:
#   mixed (default)  bench/make_cab_data.py, about 300 MB of text, records, noise and small files;
#                    its MSZIP cabinet is made with gcab -z, the others with
#                    `mksetup cab --compress METHOD`;
#   pe               bench/make_pe_data.sh, about 300 MB of Wine's DLLs (a game's binaries);
#                    every cabinet is made with `mksetup cab --compress METHOD` and mksetup's
#                    other defaults (its folder size among them).
# Each cabinet is made once and kept in build/bench/. Each program runs three times and its best
# times count, wall-clock and cpu (bench/timing.sh); the ratios are cabx's time over the other
# program's (<= 1.0 means cabx is at least as fast), and 7-Zip's time over cabx's as a speed-up.
# Other methods' cabinets are also sized against the MSZIP one of the same data.
set -euo pipefail

METHOD=${1:?usage: method_bench.sh METHOD [mixed|pe] (for instance quantum:21 pe)}
DATASET=${2:-mixed}
case "$DATASET" in mixed|pe) ;; *) echo "bench: unknown data set '$DATASET' (mixed or pe)" >&2; exit 2 ;; esac
case "${METHOD%%:*}" in
    lzx) LABEL="LZX${METHOD#lzx}" ;;
    mszip) LABEL="MSZIP${METHOD#mszip}" ;;
    *) LABEL="$(tr 'a-z' 'A-Z' <<<"${METHOD:0:1}")${METHOD:1}" ;;
esac
LABEL="$LABEL $DATASET"
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH="$ROOT/build/bench"
MSZIP_CAB="$BENCH/$DATASET.cab"
CAB="$BENCH/$DATASET-${METHOD/:/}.cab"
[ "$METHOD" = mszip ] && CAB=$MSZIP_CAB
# CABX and MKSETUP name other builds of the tools (then nothing is built).
CABX=${CABX:-}
MKSETUP=${MKSETUP:-}

say() { printf '== %s\n' "$*" >&2; }

for tool in gcab 7zz cabextract python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (./run setup)" >&2; exit 1; }
done

[ "$METHOD" = mszip ] && [ "$DATASET" = mixed ] && MKSETUP=${MKSETUP:-unused}
if [ -z "$CABX" ] || [ -z "$MKSETUP" ]; then
    say "building the tools"
    if [ ! -f "$ROOT/build/native/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$ROOT/build/bin" >/dev/null
    fi
    cmake --build "$ROOT/build/native" --target cabx mksetup >/dev/null
    CABX=${CABX:-"$ROOT/build/bin/cabx"}
    MKSETUP=${MKSETUP:-"$ROOT/build/bin/mksetup"}
fi

# A cabinet mksetup made is made again when mksetup has changed since.
for made in "$CAB" "$MSZIP_CAB"; do
    if [ -f "$made" ] && [ -f "$MKSETUP" ] && [ "$MKSETUP" -nt "$made" ] &&
        { [ "$made" != "$MSZIP_CAB" ] || [ "$DATASET" = pe ]; }; then
        rm -f "$made"
    fi
done
if [ ! -f "$CAB" ] || [ ! -f "$MSZIP_CAB" ]; then
    mkdir -p "$BENCH"
    data="$BENCH/$DATASET-${METHOD/:/}-data"
    rm -rf "$data"
    say "writing the $DATASET data set (once)"
    if [ "$DATASET" = pe ]; then
        "$ROOT/bench/make_pe_data.sh" "$data"
    else
        python3 "$ROOT/bench/make_cab_data.py" "$data"
    fi
    if [ ! -f "$MSZIP_CAB" ]; then
        if [ "$DATASET" = mixed ]; then
            say "making the MSZIP cabinet with gcab (once)"
            (cd "$data" && gcab -c -z "$MSZIP_CAB.tmp" ./*) >/dev/null
        else
            say "making the MSZIP cabinet with mksetup (once)"
            "$MKSETUP" cab -o "$MSZIP_CAB.tmp" --compress mszip "$data" 2>/dev/null
        fi
        mv "$MSZIP_CAB.tmp" "$MSZIP_CAB"
    fi
    if [ ! -f "$CAB" ]; then
        say "making the $LABEL cabinet with mksetup (once; a few minutes)"
        "$MKSETUP" cab -o "$CAB.tmp" --compress "$METHOD" "$data" 2>/dev/null
        mv "$CAB.tmp" "$CAB"
    fi
    rm -rf "$data"
fi

# shellcheck source=bench/timing.sh
source "$ROOT/bench/timing.sh"
TIMES="$BENCH/${METHOD/:/}-time.txt"

size=$(stat -c %s "$CAB")
mszip_size=$(stat -c %s "$MSZIP_CAB")
say "cabinet: $CAB; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$CAB" >/dev/null  # into the page cache, so every program reads it from memory
read -r w_cabx c_cabx < <(measure "$TIMES" "$CABX" test "$CAB")
read -r w_7z c_7z < <(measure "$TIMES" 7zz t -bso0 -bsp0 "$CAB")
read -r w_ce c_ce < <(measure "$TIMES" cabextract -q -t "$CAB")

printf '%-26s %9s %9s\n' "" "wall (s)" "cpu (s)"
printf '%-26s %9s %9s\n' "$LABEL cabx test" "$w_cabx" "$c_cabx" "$LABEL 7zz t" "$w_7z" "$c_7z" \
    "$LABEL cabextract -t" "$w_ce" "$c_ce"
awk -v a="$w_cabx" -v b="$w_7z" -v c="$w_ce" -v x="$c_cabx" -v y="$c_7z" -v z="$c_ce" 'BEGIN {
    printf "ratio cabx / 7zz        wall %5.2f   cpu %5.2f\n", a / b, x / y
    printf "ratio cabx / cabextract wall %5.2f   cpu %5.2f\n", a / c, x / z
    printf "speed-up over 7zz (wall) %5.2f\n", b / a
}'
[ "$CAB" = "$MSZIP_CAB" ] && exit 0
awk -v q="$size" -v m="$mszip_size" -v label="$LABEL" -v mszip="MSZIP $DATASET" 'BEGIN {
    printf "%-18s cabinet %12d bytes\n%-18s cabinet %12d bytes\n", label, q, mszip, m
    printf "size %s / MSZIP %6.3f\n", label, q / m
}'
