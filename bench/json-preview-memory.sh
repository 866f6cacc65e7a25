#!/bin/bash
# The JSON preview's peak memory against jq's on the same file: a generated array of 200,000
# small records (about 24 MB, under the 25 MB the preview reads), loaded by
# `kelo-probe preview json FILE --expand none` (the previews' read, the load on its worker, the
# session's state, and the probe's printing of it all) and by `jq . FILE`. Both peaks are the
# maximum resident set size /usr/bin/time reports; target: ours <= 2.5 x jq's.
# Run: bash bench/json-preview-memory.sh [BUILD_DIR]   (default: build)
set -euo pipefail

build=${1:-build}
probe=$build/kelo-probe
for tool in "$probe" /usr/bin/time jq python3; do
    command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
file=$scratch/records.json
python3 - "$file" << 'EOF'
import json, random, sys
random.seed(1)
rows = [{"id": i, "name": "user %d" % i, "email": "u%d@example.com" % i,
         "score": round(random.random() * 1000, 3), "active": i % 2 == 0,
         "city": "城市%d" % (i % 100)} for i in range(200000)]
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump(rows, out, ensure_ascii=False, separators=(", ", ": "))
EOF

# Peak resident KiB and user seconds of a command, its output thrown away.
measure() {
    /usr/bin/time -f '%M %U' -o "$scratch/time" "$@" > /dev/null 2> /dev/null
    cat "$scratch/time"
}

read -r jqKb jqUser < <(measure jq . "$file")
read -r oursKb oursUser < <(measure env HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" \
    XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen "$probe" preview json "$file" --expand none)

echo "file: $(stat -c %s "$file") bytes"
echo "jq:   peak $((jqKb / 1024)) MiB, user ${jqUser} s"
echo "ours: peak $((oursKb / 1024)) MiB, user ${oursUser} s"
awk -v a="$oursKb" -v b="$jqKb" -v c="$oursUser" -v d="$jqUser" \
    'BEGIN { printf "memoryVsJq: %.2f (target <= 2.5)  cpuVsJq: %.2f\n", a / b, (d > 0 ? c / d : 0) }'
