#!/usr/bin/env bash
# How much of a core the real window uses while it idles, with the system information page shown
# or with another page (the memos, the first) shown: kelo on an Xvfb display of its own, with a
# HOME of its own, then its utime + stime from /proc/<pid>/stat over the measuring time.
#   bench/idle-cpu.sh [shown|other] [seconds] [kelo binary]
# Prints one line: the page, the seconds measured and the percentage of one core.
set -euo pipefail

page=${1:-shown}
seconds=${2:-60}
kelo=${3:-$(dirname "$0")/../build/kelo}
[[ $page == shown || $page == other ]] || { echo "page: shown or other" >&2; exit 2; }
kelo=$(realpath "$kelo")

home=$(mktemp -d)
xvfb_pid=
kelo_pid=
cleanup() {
    [[ -n $kelo_pid ]] && kill "$kelo_pid" 2>/dev/null && wait "$kelo_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

# A display number no other server holds.
display=
for n in $(seq 80 140); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"

mkdir -p "$home/run" && chmod 700 "$home/run"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run "$kelo" >"$home/kelo.log" 2>&1 &
kelo_pid=$!
sleep 8 # start-up and the data loads after the first frame

if [[ $page == shown ]]; then
    # The sidebar scrolled to its end, then a click on the 设备参数 row (default order, window
    # at its default size at the display's corner).
    xdotool mousemove 110 400
    for _ in 1 2 3 4 5; do xdotool click 5; done
    sleep 0.5
    xdotool mousemove 74 662 click 1
fi
xdotool mousemove 1240 790 # off the window: no hover
sleep 5

ticks() { awk '{ print $14 + $15 }' "/proc/$kelo_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v p="$page" -v s="$seconds" -v t=$((after - before)) -v hz="$hz" \
    'BEGIN { printf "%s %ds %.2f %%\n", p, s, 100 * t / hz / s }'
