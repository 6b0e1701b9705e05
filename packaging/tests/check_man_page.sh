#!/usr/bin/env bash
# A man page formats without a warning from groff and has the sections a reader looks for.
# Usage: check_man_page.sh <page>
set -u
page=$1
warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAILED: groff warns about $page:"; echo "$warnings"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "FAILED: $page has no section $section"; exit 1; }
done
echo "$page: formats cleanly"
