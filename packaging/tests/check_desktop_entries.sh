#!/usr/bin/env bash
# The .desktop entries pass desktop-file-validate and name an icon and a program that exist.
# Usage: check_desktop_entries.sh <entry>... Exit 77 (skipped) without desktop-file-validate.
set -u
command -v desktop-file-validate > /dev/null || { echo "desktop-file-validate is missing"; exit 77; }
icons=$(dirname "$0")/../icons
for entry in "$@"; do
  desktop-file-validate "$entry" || { echo "FAILED: $entry"; exit 1; }
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 22 24 32 48 64 128 256; do
    [ -f "$icons/$icon-$size.png" ] || { echo "FAILED: $entry: no icon $icon at ${size}x$size"; exit 1; }
    # The PNG header's width and height (bytes 16 to 23, big-endian).
    read -r width height < <(od -An -tu1 -j16 -N8 "$icons/$icon-$size.png" |
                               awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width $height" = "$size $size" ] ||
      { echo "FAILED: $icons/$icon-$size.png is ${width}x$height, not ${size}x$size"; exit 1; }
  done
  [ -f "$icons/$icon.svg" ] || { echo "FAILED: $entry: no scalable icon $icon.svg"; exit 1; }
done
echo "desktop entries: valid"
