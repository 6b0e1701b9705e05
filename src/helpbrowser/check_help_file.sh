#!/usr/bin/env bash
# Checks a shipped help file with loomview: it is Windows-1252 text (none of the five undefined
# bytes, no UTF-8 sequences), the viewer shows no tag as text, every "#" link has its anchor, and
# its title is the one expected.
#
#   check_help_file.sh LOOMVIEW FILE TITLE
set -euo pipefail
loomview=$1 file=$2 title=$3
fail() { echo "check_help_file: $file: $*" >&2; exit 1; }

LC_ALL=C grep -q -P '[\x81\x8D\x8F\x90\x9D]' "$file" && fail "holds a byte that Windows-1252 leaves undefined"
LC_ALL=C grep -q -P '[\xC2-\xF4][\x80-\xBF]' "$file" && fail "looks like UTF-8, not Windows-1252"

listing=$("$loomview" --markup --wrap "$file")
stray=$(printf '%s\n' "$listing" | grep -E '^L[0-9]+ text ".*<[!/A-Za-z]' || true)
[ -z "$stray" ] && stray=$(printf '%s\n' "$listing" | grep -E '^L[0-9]+ text ".*&[A-Za-z#]+;' || true)
[ -z "$stray" ] || fail "shows markup as text: $stray"

anchors=$(printf '%s\n' "$listing" | sed -n 's/^anchor "\(.*\)" L[0-9]*$/\1/p' | tr '[:lower:]' '[:upper:]')
links=$(printf '%s\n' "$listing" | sed -n 's/^link L[0-9]* [0-9]*-[0-9]* "#\(.*\)"$/\1/p' | tr '[:lower:]' '[:upper:]')
[ -n "$links" ] || fail "has no links to its own anchors"
for link in $links; do
  printf '%s\n' "$anchors" | grep -qxF "$link" || fail "the link #$link has no anchor"
done

shown=$("$loomview" --title-of "$file" --look | sed -n 's/^title "\(.*\)"$/\1/p')
[ "$shown" = "$title" ] || fail "its title is \"$shown\", not \"$title\""
echo "check_help_file: $file is fine"
