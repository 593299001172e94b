#!/usr/bin/env bash
# The LZX:21 benchmark: method_bench.sh on a cabinet made with `mksetup --compress lzx:21`
# of the data set given (mixed or pe).
exec "$(dirname "${BASH_SOURCE[0]}")/method_bench.sh" lzx:21 "$@"
