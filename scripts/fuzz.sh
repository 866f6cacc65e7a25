#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [HARNESS...]: builds the fuzzing harnesses of fuzz/ with clang, libFuzzer
# and AddressSanitizer + UndefinedBehaviorSanitizer in build-fuzz, warnings failing the build,
# then runs each (all when none is named) for SECONDS. SECONDS 0 only builds.
#
# Each harness grows its corpus in build-fuzz/corpus/<harness> (seeded from fuzz/corpus/<harness>
# when there is one) and leaves what it finds in build-fuzz/findings/<harness>
# (crash-, leak-, timeout-, oom-<hash>), its log in build-fuzz/logs/<harness>.log. An input that
# runs longer than 10 s or takes more than 2 GB is a finding. KELO_FUZZ_JOBS harnesses run at
# once (default 1). The exit status is 1 when any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh SECONDS [HARNESS...]" >&2
    exit 2
fi
seconds=$1
shift
all=(MarkdownBlocksFuzzer MarkdownInlineFuzzer CellDetailFuzzer SafeUnpackFuzzer
    EpubPackageFuzzer SpreadsheetXlsxFuzzer SpreadsheetCsvFuzzer SpreadsheetNumberFormatFuzzer
    DesktopEntryFuzzer
    JsonPreviewFuzzer ImageHeaderFuzzer BinarySignatureFuzzer NativeNameFuzzer HostMessageFuzzer)
harnesses=("$@")
[[ ${#harnesses[@]} -eq 0 ]] && harnesses=("${all[@]}")
jobs=${KELO_FUZZ_JOBS:-1}
out=build-fuzz

# A warning in Kelo's own code fails this build as it fails CI's, a build-fuzz made before included.
if [[ ! -f $out/CMakeCache.txt ]]; then
    cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF -DKELO_WERROR=ON
elif ! grep -qx 'KELO_WERROR:BOOL=ON' "$out/CMakeCache.txt"; then
    cmake -S . -B "$out" -DKELO_WERROR=ON
fi
cmake --build "$out" --target "${harnesses[@]}"
[[ $seconds -eq 0 ]] && exit 0

run() {
    local harness=$1
    local corpus=$out/corpus/$harness findings=$out/findings/$harness
    mkdir -p "$corpus" "$findings" "$out/logs"
    [[ -d fuzz/corpus/$harness ]] && cp -n fuzz/corpus/"$harness"/* "$corpus"/ 2>/dev/null || true
    # libFuzzer writes its findings into the working folder.
    (cd "$findings" && QT_QPA_PLATFORM=offscreen "../../fuzz/$harness" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 "../../corpus/$harness") >"$out/logs/$harness.log" 2>&1 || true
    local found
    found=$(find "$findings" -type f | wc -l)
    echo "$harness: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$harness.log" \
        | grep -o '[0-9]*$' || echo 0) runs, $found findings"
}

status=0
running=0
for harness in "${harnesses[@]}"; do
    run "$harness" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
for harness in "${harnesses[@]}"; do
    if [[ -n $(find "$out/findings/$harness" -type f 2>/dev/null) ]]; then
        status=1
    fi
done
exit $status
