#!/usr/bin/env bash
# Counts the instructions the main thread runs in each step of a start, up to the first painted
# frame, for the application (empty database), the bare window and the window with one line of
# text of bench/StartupBench: valgrind's callgrind, split at every StartupTrace mark. Unlike wall
# or processor times these counts do not move with the machine's load, so two builds compare on a
# busy machine. The application runs once unprofiled first, as a user's second start would find
# it (database made, drawn symbols kept).
# Usage: scripts/profile-startup.sh [build folder, default build]   (offscreen, scratch homes)
set -euo pipefail

build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

# Runs the program until it says "first-paint", then asks it to close. $1 program, $2 home,
# $3... the command in front of it.
run_once() {
    local program=$1 home=$2
    shift 2
    coproc RUN {
        env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
            QT_QPA_PLATFORM=offscreen KELO_STARTUP_TRACE=1 KELO_STARTUP_MARKS=1 \
            "$@" "$program" 2>"$home/marks"
    }
    local line
    while read -r line <&"${RUN[0]}"; do
        [[ $line == first-paint ]] && break
    done
    sleep 1
    echo close >&"${RUN[1]}"
    wait "$RUN_PID" || true
}

profile() {
    local name=$1 program=$2 home
    home=$(mktemp -d)
    run_once "$program" "$home"
    rm -f "$home"/cg.out*
    run_once "$program" "$home" valgrind --tool=callgrind --separate-threads=yes \
        '--dump-before=StartupTrace::mark*' --callgrind-out-file="$home/cg.out"
    # Dump n holds what ran before the n-th mark (of any thread); thread 1 is the main thread.
    mapfile -t marks < <(grep '^mark ' "$home/marks" | sed -E 's/^mark [0-9.]+ (.*) \(cpu .*$/\1/')
    local total=0 n=0 mark count
    printf '%s (main thread, millions of instructions)\n' "$name"
    for mark in "${marks[@]}"; do
        n=$((n + 1))
        count=0
        if [[ -f $home/cg.out.$n-01 ]]; then
            count=$(awk '/^summary:/ { print $2; exit }' "$home/cg.out.$n-01")
        fi
        total=$((total + count))
        ((count >= 100000)) && printf '  %-34s %8.1f\n' "before $mark" "$(bc <<<"scale=1; $count / 1000000")"
        [[ $mark == 'first-paint said' ]] && break
    done
    printf '  %-34s %8.1f\n\n' "to the first painted frame" "$(bc <<<"scale=1; $total / 1000000")"
    rm -rf "$home"
}

profile "bare window" "$build/bench/BareWindow"
profile "window with one line of text" "$build/bench/TextWindow"
profile "kelo, empty database" "$build/kelo"
