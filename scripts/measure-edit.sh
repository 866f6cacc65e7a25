#!/usr/bin/env bash
# Measures what an edit of one source costs to rebuild the program, the same way every time:
#   scripts/measure-edit.sh <build folder> <source> [edits] [target]
# Appends a comment line to the source and rebuilds the target (default kelo) with ccache switched
# off, as many times as asked (default 2: the first edit after a build and the next one), then
# puts the source back as it was. Prints each rebuild's wall time and its longest steps from
# ninja's log (a step that ran while CMake configured again is not in it). It edits the file in
# the checkout: run it where nobody else is editing that file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
source="$2"
edits="${3:-2}"
target="${4:-kelo}"

if [ ! -f "$build/build.ninja" ] || [ ! -f "$source" ]; then
    echo "usage: $0 <configured Ninja build folder> <source> [edits] [target]" >&2
    exit 2
fi
saved=$(mktemp)
cp -p "$source" "$saved"
trap 'cp "$saved" "$source"; rm -f "$saved"' EXIT

export CCACHE_DISABLE=1
cmake --build "$build" --target "$target" >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((edit = 1; edit <= edits; ++edit)); do
    echo "// measure-edit $edit" >>"$source"
    start=$(date +%s%N)
    cmake --build "$build" --target "$target" >"$build/measure-edit.log" 2>&1 \
        || { tail -30 "$build/measure-edit.log"; exit 1; }
    end=$(date +%s%N)
    echo "edit $edit of $source: $target rebuilt in $(((end - start) / 1000000)) ms wall"
    # ninja's log: start and end in ms, the output's time in ns, the output; the last line of an
    # output is its last build. The steps of this build are those whose output is newer than its
    # start.
    grep -v '^#' "$build/.ninja_log" | awk -F'\t' -v start="$start" \
        '{ took[$4] = ($2 - $1) / 1000; time[$4] = $3 }
        END { for (output in took) if (time[output] >= start) printf "  %6.2f s  %s\n", took[output], output }' \
        | sort -rn | head -6
done
