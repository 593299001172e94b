#!/usr/bin/env bash
# The packer's benchmark, `./run bench pack`: `mksetup cab --threads 2` with every method at
# levels 1, 5 and 9, beside `7zz a -t7z -mx5 -mmt2`, `-mx9 -mmt2` and `gcab -c -z`, on three
# data sets made on this machine and kept in build/bench/:
#   pe      about 300 MB of Windows binaries (make_pe_data.sh: Wine's x86_64 DLLs), a game's code;
#   game    about 1 GB of game-like data (make_game_data.py: PNG, JPEG and DDS pictures made
#           with ImageMagick, zlib-compressed sound standing in for Ogg, meshes, text, random
#           files; GAME_MB sets the size), most of it already compressed;
#   random  256 MB of random bytes: nothing compresses.
# Prints per row the wall and cpu seconds, the bytes, the share of the input and the rate, and
# then the goals: every method and level at least 100 MB/s on random bytes; on game data LZX
# level 9 at least 5 times the rate of 7-Zip -mx9, LZX and Quantum level 5 at least twice that
# of 7-Zip -mx5. Each command runs once (RUNS=N: the best of N).
#
# pack_bench.sh [pe|game|random|FOLDER]...  those data sets only (default the three above); a
#                           FOLDER (a path, for example a real game's files) is packed as it
#                           is, named in the table by its last part, with the game data's goals
#                           against 7-Zip
# pack_bench.sh threads     the older table: each method at one and two threads on the PE data,
#                           checking that both write the same bytes (two at least 1.8 times as
#                           fast) and that MSZIP's default beats gcab on one core
# pack_bench.sh sizes       the size cost of folder sizes for lzx:21 and quantum:21
# MKSETUP names another build of mksetup.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH="$ROOT/build/bench"
DATA="$BENCH/pe-data"
RUNS=${RUNS:-1}
MKSETUP=${MKSETUP:-}

say() { printf '== %s\n' "$*" >&2; }
# shellcheck source=bench/timing.sh
source "$ROOT/bench/timing.sh"

for tool in gcab 7zz python3 convert; do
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

# make_data NAME FOLDER COMMAND...: the data set in FOLDER, made once by COMMAND FOLDER.tmp.
make_data() {
    local name=$1 folder=$2
    shift 2
    if [ ! -d "$folder" ]; then
        say "making the $name data set (once)"
        rm -rf "$folder.tmp"
        "$@" "$folder.tmp"
        mv "$folder.tmp" "$folder"
    fi
}
GAME_MB=${GAME_MB:-1024}
GAME="$BENCH/game-data-$GAME_MB"
RANDOM_DATA="$BENCH/random-data"
make_random() { mkdir -p "$1" && head -c $((256 << 20)) /dev/urandom >"$1/random.bin"; }
make_game() { python3 "$ROOT/bench/make_game_data.py" "$1" "$GAME_MB"; }
make_data PE "$DATA" "$ROOT/bench/make_pe_data.sh"

TIMEFILE="$BENCH/pack-time.txt"
OUT="$BENCH/pack.cab"
# run COMMAND...: the best wall and cpu seconds over RUNS runs, then the output's bytes. A
# command that fails ends the benchmark; with PEER_MAY_FAIL=yes (another program on a folder of
# the user's) it prints "- - -" instead.
run() {
    local best_wall= best_cpu= wall cpu
    for _ in $(seq "$RUNS"); do
        rm -f "$OUT"
        if ! /usr/bin/time -o "$TIMEFILE" -f '%e %U %S' "$@" >/dev/null 2>"$BENCH/pack-error.txt"; then
            if [ "${PEER_MAY_FAIL:-}" = yes ]; then
                echo "bench: '$*' failed: $(tail -c 300 "$BENCH/pack-error.txt")" >&2
                echo "- - -"
                return 0
            fi
            echo "bench: '$*' failed: $(tail -c 1000 "$BENCH/pack-error.txt")" >&2
            exit 1
        fi
        wall=$(awk '{ print $1 }' "$TIMEFILE")
        cpu=$(awk '{ print $2 + $3 }' "$TIMEFILE")
        best_wall=$(lower "$best_wall" "$wall")
        best_cpu=$(lower "$best_cpu" "$cpu")
    done
    echo "$best_wall $best_cpu $(stat -c %s "$OUT")"
}

if [ "${1:-}" = sizes ] || [ "${1:-}" = threads ]; then
    cat "$DATA"/* >/dev/null  # into the page cache
    say "data: $(du -sb "$DATA" | cut -f1) bytes in $(ls "$DATA" | wc -l) files; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
fi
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

if [ "${1:-}" = threads ]; then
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
fi

# The table; RATE and SIZE keep each row's MB/s and bytes for the goals.
SEVEN="$BENCH/pack.7z"
declare -A RATE SIZE
row() {
    local set=$1 label=$2 input=$3
    shift 3
    local wall cpu bytes
    read -r wall cpu bytes < <(run "$@")
    if [ "$bytes" = - ]; then
        printf '%-7s %-24s %9s\n' "$set" "$label" failed
        return 0
    fi
    RATE[$set/$label]=$(awk -v i="$input" -v w="$wall" 'BEGIN { printf "%.1f", (w > 0 ? i / w / 1048576 : 0) }')
    SIZE[$set/$label]=$bytes
    awk -v s="$set" -v l="$label" -v w="$wall" -v c="$cpu" -v b="$bytes" -v i="$input" -v r="${RATE[$set/$label]}" \
        'BEGIN { printf "%-7s %-24s %9.2f %9.2f %14d %7.2f%% %9s\n", s, l, w, c, b, 100 * b / i, r }'
}
# Each data set's name in the table, and its folder.
sets=()
declare -A FOLDER OWN  # OWN: the sets that are folders named on the command line
[ $# -eq 0 ] && set -- pe game random
for arg in "$@"; do
    case $arg in
        pe) set=pe folder=$DATA ;;
        game) make_data game "$GAME" make_game; set=game folder=$GAME ;;
        random) make_data random "$RANDOM_DATA" make_random; set=random folder=$RANDOM_DATA ;;
        */*|.|..)
            [ -d "$arg" ] || { echo "bench: '$arg' is not a folder" >&2; exit 2; }
            folder=$(cd "$arg" && pwd)
            set=$(basename "$folder" | tr -c 'A-Za-z0-9._\n-' '_' | cut -c1-7)
            OWN[$set]=yes ;;
        *) echo "bench: unknown data set '$arg' (pe, game, random or a folder's path, such as ./$arg)" >&2; exit 2 ;;
    esac
    [ -n "${FOLDER[$set]:-}" ] && { echo "bench: two data sets named '$set'" >&2; exit 2; }
    sets+=("$set")
    FOLDER[$set]=$folder
done
printf '%-7s %-24s %9s %9s %14s %8s %9s\n' set command "wall (s)" "cpu (s)" bytes size "MB/s"
for set in "${sets[@]}"; do
    folder=${FOLDER[$set]}
    find "$folder" -type f -exec cat {} + >/dev/null  # into the page cache
    input=$(find "$folder" -type f -printf "%s\n" | awk "{ s += \$1 } END { print s }")
    say "$set: $input bytes in $(find "$folder" -type f | wc -l) files; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    row "$set" "mksetup none" "$input" "$MKSETUP" cab -o "$OUT" --compress none --threads 2 "$folder"
    for method in mszip quantum:21 lzx:21; do
        for level in 1 5 9; do
            row "$set" "mksetup $method -l$level" "$input" \
                "$MKSETUP" cab -o "$OUT" --compress "$method" --level "$level" --threads 2 "$folder"
        done
    done
    # On a folder of the user's, a peer that fails (gcab on a file of 2 GB or more) leaves its
    # row empty instead of ending the benchmark.
    peer_may_fail=${OWN[$set]:-no}
    # 7-Zip packs into its own file; run() sizes $OUT, so it is moved there. Its exit code 1 is a
    # warning (a file it could not read): the archive holds the rest.
    for mx in 5 9; do
        PEER_MAY_FAIL=$peer_may_fail row "$set" "7zz -mx$mx -mmt2" "$input" \
            bash -c 'rm -f "$1"; 7zz a -t7z -mx'"$mx"' -mmt2 "$1" "$2" >/dev/null; [ $? -le 1 ] && mv "$1" "$3"' \
            _ "$SEVEN" "$folder" "$OUT"
    done
    PEER_MAY_FAIL=$peer_may_fail row "$set" "gcab -c -z" "$input" \
        bash -c 'cd "$1" && mapfile -t files < <(find . -type f -printf "%P\n" | sort) && gcab -c -z "$2" "${files[@]}"' \
        _ "$folder" "$OUT"
done
rm -f "$OUT" "$SEVEN"

# The goals, for the data sets measured.
failed=0
goal() {
    local text=$1 value=$2 least=$3
    awk -v t="$text" -v v="$value" -v l="$least" 'BEGIN { printf "%-62s %8.2f  %s\n", t, v, (v >= l ? "ok" : "below " l) }'
    awk -v v="$value" -v l="$least" 'BEGIN { exit !(v < l) }' && failed=1
    return 0
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
if [ -n "${RATE[random/mksetup none]:-}" ]; then
    slowest=
    for key in "${!RATE[@]}"; do
        case $key in random/mksetup*) ;; *) continue ;; esac
        if [ -z "$slowest" ] || awk -v a="${RATE[$key]}" -v b="${RATE[$slowest]}" 'BEGIN { exit !(a < b) }'; then
            slowest=$key
        fi
    done
    goal "random bytes, slowest method and level (${slowest#random/mksetup }), MB/s" "${RATE[$slowest]}" 100
fi
for set in "${sets[@]}"; do
    name="'$set'"
    if [ -z "${OWN[$set]:-}" ]; then
        [ "$set" = game ] || continue
        name="game data"
    fi
    # A goal against a peer whose row failed is not judged.
    for goal_row in "lzx:21 -l9|7zz -mx9 -mmt2|LZX level 9|-mx9|5" "lzx:21 -l5|7zz -mx5 -mmt2|LZX level 5|-mx5|2" \
        "quantum:21 -l5|7zz -mx5 -mmt2|Quantum level 5|-mx5|2"; do
        IFS='|' read -r mine peer text mx least <<<"$goal_row"
        [ -n "${RATE[$set/$peer]:-}" ] || continue
        goal "$name: $text rate / 7-Zip $mx rate" "$(ratio "${RATE[$set/mksetup $mine]}" "${RATE[$set/$peer]}")" "$least"
    done
done
exit "$failed"
