#!/usr/bin/env bash
# The packer's benchmark: `mksetup cab` on about 300 MB of Windows binaries (make_pe_data.sh:
# the first 260 of Wine's x86_64 DLLs by name, copied once into build/bench/pe-data) for each method at one and
# two threads, with `gcab -c -z` beside it. Prints seconds (wall and cpu) and bytes per row,
# checks that two threads write the same bytes as one, and prints the targets: MSZIP's default
# level at least as fast as gcab on one core and no larger, and two threads at least 1.8 times
# as fast as one for every method.
#
# pack_bench.sh            the table (about 6 minutes on two idle cores)
# pack_bench.sh sizes      the size cost of folder sizes for lzx:21 and quantum:21
# RUNS=N                   runs per row, the best counting (default 1); MKSETUP names another build
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH="$ROOT/build/bench"
DATA="$BENCH/pe-data"
RUNS=${RUNS:-1}
MKSETUP=${MKSETUP:-}

say() { printf '== %s\n' "$*" >&2; }

for tool in gcab; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (./run setup)" >&2; exit 1; }
done

if [ -z "$MKSETUP" ]; then
    say "building mksetup"
    if [ ! -f "$ROOT/build/native/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$ROOT/build/bin" >/dev/null
    fi
    cmake --build "$ROOT/build/native" --target mksetup >/dev/null
    MKSETUP="$ROOT/build/bin/mksetup"
fi

if [ ! -d "$DATA" ]; then
    say "copying the benchmark data (once)"
    rm -rf "$DATA.tmp"
    "$ROOT/bench/make_pe_data.sh" "$DATA.tmp"
    mv "$DATA.tmp" "$DATA"
fi
cat "$DATA"/* >/dev/null  # into the page cache

TIMEFILE="$BENCH/pack-time.txt"
OUT="$BENCH/pack.cab"
# run LABEL COMMAND...: the best wall and cpu seconds over RUNS runs, then the output's bytes.
run() {
    local best_wall= best_cpu= wall cpu
    for _ in $(seq "$RUNS"); do
        rm -f "$OUT"
        /usr/bin/time -o "$TIMEFILE" -f '%e %U %S' "$@" >/dev/null 2>&1 || { echo "bench: '$*' failed" >&2; exit 1; }
        wall=$(awk '{ print $1 }' "$TIMEFILE")
        cpu=$(awk '{ print $2 + $3 }' "$TIMEFILE")
        if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$wall; fi
        if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
    done
    echo "$best_wall $best_cpu $(stat -c %s "$OUT")"
}

say "data: $(du -sb "$DATA" | cut -f1) bytes in $(ls "$DATA" | wc -l) files; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "${1:-}" = sizes ]; then
    printf '%-12s %12s %14s %9s\n' method "folder (MB)" bytes cost
    for method in lzx:21 quantum:21; do
        whole=
        for size in 0 8 16 32 64; do
            read -r _ _ bytes < <(run "$MKSETUP" cab -o "$OUT" --compress "$method" --folder-size "$size" "$DATA")
            [ -z "$whole" ] && whole=$bytes
            awk -v m="$method" -v s="$size" -v b="$bytes" -v w="$whole" \
                'BEGIN { printf "%-12s %12s %14d %8.2f%%\n", m, (s == 0 ? "one folder" : s), b, (b / w - 1) * 100 }'
        done
    done
    exit 0
fi

read -r gcab_wall gcab_cpu gcab_bytes < <(run gcab -c -z "$OUT" "$DATA"/*)
printf '%-28s %9s %9s %14s\n' "" "wall (s)" "cpu (s)" bytes
printf '%-28s %9s %9s %14d\n' "gcab -c -z" "$gcab_wall" "$gcab_cpu" "$gcab_bytes"
failed=0
for row in "mszip" "mszip --level 9" "lzx:21" "quantum:21"; do
    read -r method options <<<"$row"
    read -r wall1 cpu1 bytes1 < <(run "$MKSETUP" cab -o "$OUT" --compress "$method" $options --threads 1 "$DATA")
    cp "$OUT" "$OUT.one"
    read -r wall2 cpu2 bytes2 < <(run "$MKSETUP" cab -o "$OUT" --compress "$method" $options --threads 2 "$DATA")
    cmp -s "$OUT" "$OUT.one" || { echo "bench: $row: two threads wrote other bytes than one" >&2; failed=1; }
    printf '%-28s %9s %9s %14d\n' "$row, 1 thread" "$wall1" "$cpu1" "$bytes1" "$row, 2 threads" "$wall2" "$cpu2" "$bytes2"
    awk -v a="$wall1" -v b="$wall2" -v r="$row" \
        'BEGIN { s = a / b; printf "%-28s %9.2f  %s\n", r ", 1 / 2 threads", s, (s >= 1.8 ? "ok" : "below 1.8") }'
    if [ "$row" = mszip ]; then
        awk -v w="$wall1" -v b="$bytes1" -v gw="$gcab_wall" -v gb="$gcab_bytes" 'BEGIN {
            printf "%-28s time %5.2f  size %6.4f  %s\n", "mszip default / gcab", w / gw, b / gb,
                (w <= gw && b <= gb ? "ok" : "slower or larger than gcab")
        }'
    fi
done
rm -f "$OUT" "$OUT.one"
exit "$failed"
