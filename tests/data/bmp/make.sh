#!/usr/bin/env bash
# Made once and kept: bitmap files of every kind the readers open, each beside the pixels
# ImageMagick reads from it (NAME.rgba: 8-bit R, G, B, A, rows from the top). gen.py writes
# the kinds ImageMagick cannot write; ImageMagick writes the rest (im-*.bmp).
set -euo pipefail
cd "$(dirname "$0")"
# ImageMagick by its versioned names first: a plain "convert" on PATH may be a wrapper.
im=
for name in convert-im6.q16 convert-im6 magick convert; do
  if found=$(command -v "$name") && "$found" -version 2>/dev/null | grep -q ImageMagick; then
    im=$found
    break
  fi
done
[ -n "$im" ] || { echo "make.sh: ImageMagick not found (convert-im6.q16, convert-im6, magick or convert)" >&2; exit 1; }
python=$(command -v python3) || { echo "make.sh: python3 not found" >&2; exit 1; }
rm -f ./*.bmp ./*.rgba
"$python" gen.py .

src=$(mktemp --suffix=.miff)
trap 'rm -f "$src"' EXIT
"$im" -seed 7 -size 9x5 xc: +noise Random "$src"
"$im" "$src" -colors 2 -type palette BMP3:im-pal1.bmp
"$im" "$src" -colors 12 BMP3:im-pal4.bmp
"$im" "$src" -colors 40 -compress None BMP3:im-pal8.bmp
"$im" "$src" -colors 40 -compress RLE BMP3:im-rle8.bmp
"$im" "$src" -colors 40 -compress None BMP:im-pal8-v5.bmp
"$im" "$src" -colors 40 BMP2:im-os2-pal8.bmp
"$im" "$src" BMP2:im-os2-rgb24.bmp
"$im" "$src" -define bmp:subtype=RGB565 BMP:im-rgb565.bmp
"$im" "$src" -define bmp:subtype=RGB555 BMP:im-rgb555.bmp

for f in ./*.bmp; do
  # Files whose RLE data ends before the last row draw a warning; the pixels still come.
  "$im" "$f" -depth 8 rgba:"${f%.bmp}.rgba" 2>/dev/null || true
  [ -s "${f%.bmp}.rgba" ] || { echo "make.sh: ImageMagick read nothing from $f" >&2; exit 1; }
done
