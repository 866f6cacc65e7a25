#!/usr/bin/env bash
# Starts the window many times in a row, each to its first frame and closed again, and counts the
# starts on which Qt took another thread than the one running main() for its main thread (Qt says
# "QApplication was not created in the main() thread"; such a window takes no input). A race of a
# few in a hundred starts needs hundreds to show: the default is 600 (about two minutes).
# Usage: scripts/start-loop.sh [STARTS] [PROGRAM]   (PROGRAM: build/kelo)
# Without a display it runs itself under Xvfb. The starts share one scratch home.
set -euo pipefail

starts=${1:-600}
program=$(realpath "${2:-build/kelo}")
here=$(dirname "$(realpath "$0")")

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$here/start-loop.sh" "$starts" "$program"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache KELO_STARTUP_TRACE=1

wrong=0
unpainted=0
for ((i = 1; i <= starts; i++)); do
    errors=$home/errors
    coproc window { "$program" 2>"$errors"; }
    if read -r -t 60 line <&"${window[0]}" && [[ $line == first-paint ]]; then
        echo close >&"${window[1]}"
    else
        unpainted=$((unpainted + 1))
        kill "$window_PID" 2>/dev/null || true
    fi
    wait "$window_PID" || true
    if grep -q "not created in the main() thread" "$errors"; then
        wrong=$((wrong + 1))
    fi
done
echo "$starts starts: $wrong with Qt's main thread not the one running main(), $unpainted without a first frame"
[[ $wrong -eq 0 && $unpainted -eq 0 ]]
