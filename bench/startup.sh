#!/usr/bin/env bash
# Start-up of the studio against a bare Qt main window, whole processes under Xvfb.
#
#   bench/startup.sh [BUILD_DIR]        (default: build next to this folder's parent)
#
# The studio runs in a copy of BUILD_DIR/demo (made by `cmake --install BUILD_DIR --prefix
# BUILD_DIR/demo`), the floor is BUILD_DIR/bin/barewindow. Both quit after the first paint of
# their main window (MIRVANE_QUIT_AFTER_FIRST_PAINT) and are started alternately, REPS times
# each (default 15), after one unmeasured run each that warms the file cache. Each figure is
# the median of the whole process's wall time and peak resident memory (GNU time's %M); the
# processes end once the first paint is flushed to the display, without tear-down.
# Without a display the script runs itself under xvfb-run on a 1280 x 1024 screen.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
reps=${REPS:-15}
studio=$build/demo/Mirvane
bare=$build/bin/barewindow

for f in "$studio" "$bare"; do
    [[ -x $f ]] || { echo "startup.sh: $f is missing (build, then cmake --install $build --prefix $build/demo)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "startup.sh: GNU time (/usr/bin/time) is needed" >&2; exit 1; }

if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$build/demo" "$work/demo"
mkdir -p "$work/tmp" "$work/config"
export MIRVANE_QUIT_AFTER_FIRST_PAINT=1 TMPDIR=$work/tmp XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/tmp
unset QT_QPA_PLATFORM

# One run: prints "<milliseconds> <peak KiB>".
run() {
    local dir=$1 program=$2 start end
    start=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f %M -o "$work/rss" "$program" >/dev/null 2>&1)
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run "$work/demo" "$work/demo/Mirvane" >/dev/null
run "$work" "$bare" >/dev/null
: >"$work/studio.txt"
: >"$work/bare.txt"
for ((i = 0; i < reps; i++)); do
    run "$work/demo" "$work/demo/Mirvane" >>"$work/studio.txt"
    run "$work" "$bare" >>"$work/bare.txt"
done

s_ms=$(cut -d' ' -f1 "$work/studio.txt" | median)
b_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
s_kb=$(cut -d' ' -f2 "$work/studio.txt" | median)
b_kb=$(cut -d' ' -f2 "$work/bare.txt" | median)
awk -v sm="$s_ms" -v bm="$b_ms" -v sk="$s_kb" -v bk="$b_kb" 'BEGIN {
    printf "%-28s %10s %10s %7s\n", "start-up to first paint", "studio", "bare", "ratio"
    printf "%-28s %10.0f %10.0f %7.2f\n", "wall time (ms, median)", sm, bm, sm / bm
    printf "%-28s %10.1f %10.1f %7.2f\n", "peak memory (MiB, median)", sk / 1024, bk / 1024, sk / bk
}'
echo "($reps runs each, alternately, $(basename "$studio") in a copy of $build/demo)"
