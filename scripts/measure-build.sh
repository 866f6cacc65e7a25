#!/usr/bin/env bash
# Measures what a clean build and a full test run cost, the same way every time:
#   scripts/measure-build.sh [build folder] [jobs]
# The folder (default /tmp/kelo-measure) is wiped and configured like `make test` does; the build
# runs with ccache switched off, so the figures are the compiler's and linker's own work. Prints
# the build's CPU time (user + sys) and wall time, the size of the test executables, the wall
# time of ctest, and the load of the machine before each step (other work inflates wall times;
# the CPU seconds are what to compare). With two cores, a clean build and test run takes about
# (build CPU + test CPU) / 2.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-/tmp/kelo-measure}"
jobs="${2:-8}"
# As CI builds: warnings are errors, and every source in its batch even where the checkout has
# edits (more flags through KELO_MEASURE_CMAKE_FLAGS).
extra="-DKELO_WERROR=ON -DKELO_JUMBO_EDITED_ALONE=OFF ${KELO_MEASURE_CMAKE_FLAGS:-}"

# Only a build folder (or nothing) is wiped, never the checkout or another folder.
if [ -e "$build" ] && { [ ! -f "$build/CMakeCache.txt" ] || [ "$(realpath "$build")" = "$(pwd)" ]; }; then
    echo "$build is not a build folder of its own: not wiping it" >&2
    exit 2
fi
rm -rf "$build"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $extra >/dev/null

echo "load before the build: $(cut -d' ' -f1-3 /proc/loadavg)"
export CCACHE_DISABLE=1
/usr/bin/time -o "$build/measure-time.txt" -f "build -j $jobs: %U s user + %S s sys, %e s wall" \
    cmake --build "$build" -j "$jobs" >"$build/measure-build.log" 2>&1 \
    || { tail -30 "$build/measure-build.log"; exit 1; }
cat "$build/measure-time.txt"
awk '{ printf "  CPU: %.0f s\n", $4 + $8 }' "$build/measure-time.txt"

echo "test executables: $(find "$build/tests" -maxdepth 1 -type f -name 'kelo_tests*' | wc -l)," \
    "$(du -ch "$build"/tests/kelo_tests* 2>/dev/null | tail -1 | cut -f1)"

echo "load before the tests: $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen /usr/bin/time -o measure-ctest-time.txt \
    -f "ctest -j $jobs: %e s wall, %U s user + %S s sys" \
    ctest -j "$jobs" --output-on-failure >measure-ctest.log 2>&1 || status=$?
grep -E 'tests passed|tests failed' measure-ctest.log || true
cat measure-ctest-time.txt
exit $status
