#!/usr/bin/env bash
# Writes the benchmark's PE data set into the folder given: Wine's own 64-bit DLLs, the first 260
# by name (about 300 MB), standing in for a game's binaries. They come with the wine64 package
# ./run installs, so the set is made on the machine that runs the benchmark.
set -euo pipefail
out=${1:?usage: make_pe_data.sh FOLDER}
source_dir=
for candidate in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows \
    /usr/lib64/wine/x86_64-windows; do
    if [ -d "$candidate" ]; then source_dir=$candidate; break; fi
done
[ -n "$source_dir" ] || { echo "make_pe_data: no Wine x86_64-windows folder (./run setup)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)  # the copy below runs in the source folder
# sed reads the whole list: head would end early, and ls would then die of SIGPIPE half the time.
(cd "$source_dir" && LC_ALL=C ls -- *.dll | sed -n '1,260p' | xargs cp -t "$out")
