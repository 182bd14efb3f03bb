#!/usr/bin/env bash
# Shows the game's sounds as pictures, for ears that are not there:
#
#   scripts/sound-sheet.sh [OUT]      (default /tmp/morvale-sounds)
#
# OUT/wav/ holds every clip and the music as 16-bit WAV; OUT/effects.png and OUT/music.png put
# each one's loudness over time (yellow line, grey marks at 0, -20 and -40 dB) above its
# spectrogram, each stretched to one width (40 Hz at the bottom to 20 kHz at the top, dark quiet to white loud), labelled with
# its peak and its loudness at the volume the game plays it; OUT/loudness.png ranks them all by
# that loudness. OUT/levels.tsv has the numbers. tests/core/game_sounds_test.cpp holds the mix to
# the same numbers (no clipping, no clicks, one loudness range, frequent sounds quiet).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/morvale-sounds}
command -v montage >/dev/null || { echo "sound-sheet: ImageMagick is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
if [ ! -d build ]; then
    scripts/build.sh build >/dev/null
fi
cmake --build build --target sound_sheet >/dev/null
rm -rf "$out"
build/sound_sheet "$out"

sheet() {
    local kind=$1 file=$2 geometry=$3 tile=$4
    local args=()
    while IFS=$'\t' read -r sound clip what seconds volume peak loudness played rest; do
        [ "$what" = "$kind" ] || [ "$kind" = effect -a "$what" = variant ] || continue
        args+=(-label "$sound  ${seconds}s  peak ${peak} dB  heard ${played} dB" "$out/pictures/$sound.ppm")
    done < <(tail -n +2 "$out/levels.tsv")
    montage -background '#1F2733' -fill '#EAF2F5' -font DejaVu-Sans -pointsize 11 \
        -geometry "$geometry" -tile "$tile" "${args[@]}" "$out/$file"
}
# Every tile stretched to one size: the label gives the length.
sheet effect effects.png '320x222!+6+6' 5x
sheet music music.png '1400x222!+6+6' 1x

# One bar per sound, loudest first, as the game plays it (-60 dB at the left edge, 0 at the right).
draw=()
y=24
while IFS=$'\t' read -r sound played; do
    width=$(awk -v p="$played" 'BEGIN { w = (p + 60) * 10; if (w < 1) w = 1; printf "%d", w }')
    draw+=(-fill '#3E9EB5' -draw "rectangle 260,$((y - 10)) $((260 + width)),$((y + 2))"
           -fill '#EAF2F5' -draw "text 8,$y '$sound'" -draw "text $((266 + width)),$y '$played dB'")
    y=$((y + 16))
done < <(tail -n +2 "$out/levels.tsv" | awk -F'\t' '$3 != "variant" { print $1 "\t" $8 }' | sort -t$'\t' -k2 -g -r)
convert -size "960x$((y + 8))" xc:'#1F2733' -font DejaVu-Sans -pointsize 12 "${draw[@]}" "$out/loudness.png"
echo "$out: effects.png, music.png, loudness.png, levels.tsv, wav/"
