#!/usr/bin/env bash
# Side-by-side timing of picfx against ImageMagick on a 3975 x 2887 photo-like picture.
#
#   bench/compare.sh [BUILD_DIR]        (default: build next to this folder's parent)
#
# Environment: IM (ImageMagick convert, default /usr/bin/convert-im6.q16, else convert on
# PATH), REPS (runs per effect, default 5), INPUT (bmp or jpg, default bmp), WORK_DIR (where
# the pictures go; default a fresh folder in /dev/shm so disk writeback does not blur the
# figures), MAGICK_THREAD_LIMIT (passed through to ImageMagick, which uses every core by
# default; picfx uses one).
#
# Both programs read the same input file and write a 24-bit BMP; every run writes a file that
# does not exist yet, so neither pays for replacing the previous result. Each figure is the
# median wall time of REPS whole-command runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
picfx=$build/bin/picfx
generator=$build/bin/mirvane_bench
reps=${REPS:-5}
input_kind=${INPUT:-bmp}
if [[ -n ${IM:-} ]]; then
    im=$IM
elif [[ -x /usr/bin/convert-im6.q16 ]]; then
    im=/usr/bin/convert-im6.q16
else
    im=$(command -v convert || true)
fi

for tool in "$picfx" "$generator"; do
    [[ -x $tool ]] || { echo "compare.sh: $tool not found (build the bench targets)" >&2; exit 1; }
done
[[ -n $im && -x $im ]] || { echo "compare.sh: ImageMagick convert not found" >&2; exit 1; }
[[ $input_kind == bmp || $input_kind == jpg ]] || { echo "compare.sh: INPUT is bmp or jpg" >&2; exit 1; }

if [[ -n ${WORK_DIR:-} ]]; then
    work=$(mktemp -d "$WORK_DIR/mvcompare.XXXXXX")
elif [[ -d /dev/shm && -w /dev/shm ]]; then
    work=$(mktemp -d /dev/shm/mvcompare.XXXXXX)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT

"$generator" --write-photo="$work/photo.bmp"
input=$work/photo.bmp
if [[ $input_kind == jpg ]]; then
    "$im" "$input" -quality 90 -sampling-factor 2x2 "$work/photo.jpg"
    input=$work/photo.jpg
fi

now_ns() { date +%s%N; }

# Runs "$@" REPS times with OUT replaced by a new file name; prints the median in ms.
median_ms() {
    local times=() i start end
    for ((i = 0; i < reps; i++)); do
        local out=$work/out_$i.bmp
        local args=()
        for a in "$@"; do args+=("${a//OUT/$out}"); done
        start=$(now_ns)
        "${args[@]}" >/dev/null
        end=$(now_ns)
        [[ -s $out ]] || { echo "compare.sh: no output from: ${args[*]}" >&2; exit 1; }
        rm -f "$out"
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {printf "%.1f", a[int((NR + 1) / 2)] / 1000}'
}

# name | picfx effect and argument | ImageMagick operators
effects=(
    "grey|GrayWeighted|-grayscale Rec601Luma"
    "negative|Negative|-negate"
    "brightness|AdjustBrightness 10|-evaluate Add 3.9216%"
    "contrast|AdjustContrast 10|-brightness-contrast 0x10"
    "colour relief|ColorRelief|-morphology Convolve 3x3:-2,0,1,0,0,0,0,1,1"
    "mirror|MirrorHorizontal|-flop"
)

echo "Picture: 3975 x 2887 $input_kind; $reps runs each; ImageMagick: $im ($("$im" -version | head -1 | cut -d' ' -f3)); work folder: $work"
# Reading and writing 34 MB weighs on both sides; a plain file copy shows that floor, and the
# last column compares the time each side spends beyond it.
floor_ms=$(median_ms cp "$input" OUT)
echo "File copy floor (cp of the input): $floor_ms ms"
printf '%-15s %12s %14s %10s %16s\n' effect "picfx ms" "ImageMagick ms" "IM/ours" "beyond the copy"
for entry in "${effects[@]}"; do
    IFS='|' read -r name ours theirs <<<"$entry"
    read -r -a ours_words <<<"$ours"
    read -r -a theirs_words <<<"$theirs"
    ours_ms=$(median_ms "$picfx" "${ours_words[0]}" "$input" OUT "${ours_words[@]:1}")
    im_ms=$(median_ms "$im" "$input" "${theirs_words[@]}" -type TrueColor BMP3:OUT)
    awk -v n="$name" -v o="$ours_ms" -v t="$im_ms" -v f="$floor_ms" 'BEGIN {
        beyond = o > f ? sprintf("%.1fx", (t - f) / (o - f)) : "-"
        printf "%-15s %12s %14s %9.1fx %16s\n", n, o, t, t / o, beyond
    }'
done
