#!/usr/bin/env bash
# The MSZIP benchmark: method_bench.sh on the MSZIP cabinet of the data set given (mixed: made
# with gcab -z; pe: made with mksetup).
exec "$(dirname "${BASH_SOURCE[0]}")/method_bench.sh" mszip "$@"
