# Sourced by the benchmark scripts. measure TIMEFILE COMMAND...: runs COMMAND three times and
# prints "wall cpu" in seconds, each the lowest of its kind (cpu = user + system, over all of
# the program's threads; on a busy machine the steadier figure). TIMEFILE holds /usr/bin/time's
# output meanwhile. A failing run ends the benchmark.
measure() {
    local timefile=$1 best_wall= best_cpu= wall cpu line
    shift
    for _ in 1 2 3; do
        /usr/bin/time -o "$timefile" -f '%e %U %S' "$@" >/dev/null 2>&1 ||
            { echo "bench: '$*' failed" >&2; exit 1; }
        line=$(cat "$timefile")
        wall=$(awk '{ print $1 }' <<<"$line")
        cpu=$(awk '{ print $2 + $3 }' <<<"$line")
        best_wall=$(lower "$best_wall" "$wall")
        best_cpu=$(lower "$best_cpu" "$cpu")
    done
    echo "$best_wall $best_cpu"
}

# lower BEST FIGURE: the lower of two figures in seconds; FIGURE when BEST is still empty.
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
