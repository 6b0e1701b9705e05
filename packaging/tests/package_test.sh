#!/usr/bin/env bash
# Builds the Debian package (scripts/package), checks its control data and contents, unpacks it
# into a temporary root with dpkg -x and runs the unpacked programs from there: LoomRun
# --version, the sample task with the installed samples, LoomTool offscreen and LoomScan
# --version. scripts/test calls it after the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=$(scripts/package | tail -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
  echo "package test FAILED: $*"
  [ -f "$root/.stderr" ] && { echo "--- stderr"; head -20 "$root/.stderr"; }
  exit 1
}

version=$(sed -n 's/.*kToolVersion = "\([0-9.]*\)".*/\1/p' src/runner/host_customisation.h)
[ "$(basename "$deb")" = "dataloom_${version}_$(dpkg --print-architecture).deb" ] || fail "package file name $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libicu libstdc++6; do
  grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done
# Nothing from the build: no sanitizer runtime, test library or development package.
if grep -Eq "libasan|libubsan|libgtest|libgmock|libbenchmark|-dev" <<< "$depends"; then
  fail "Depends names a build package: $depends"
fi

dpkg -x "$deb" "$root/pkg"
for file in usr/bin/LoomRun usr/bin/LoomTool usr/bin/LoomScan usr/share/dataloom/ThingsToDo.txt \
            usr/share/dataloom/ScriptSample01.txt usr/share/dataloom/Help-LoomScan.txt \
            usr/share/man/man1/LoomRun.1.gz usr/share/man/man1/LoomTool.1.gz usr/share/man/man1/LoomScan.1.gz \
            usr/share/icons/hicolor/48x48/apps/loomtool.png usr/share/icons/hicolor/scalable/apps/loomscan.svg; do
  [ -e "$root/pkg/$file" ] || fail "the package lacks /$file"
done
for program in loomview loomshow; do
  [ ! -e "$root/pkg/usr/bin/$program" ] || fail "the package holds the test program $program"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/pkg/usr/share/applications/loomtool.desktop" \
                        "$root/pkg/usr/share/applications/loomscan.desktop" || fail "desktop entries"
fi
# The binaries find their libraries on the system, not in the build tree.
if readelf -d "$root/pkg/usr/bin/LoomTool" | grep -Eq "RPATH|RUNPATH"; then
  fail "LoomTool carries a library path from the build"
fi

mkdir -p "$root/user" "$root/work"
bin=$root/pkg/usr/bin
run() {  # run <program and arguments>: in the work folder, as a user with a fresh home folder
  (cd "$root/work" && env -i HOME="$root/user" LC_ALL=C PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$@" \
     > "$root/.stdout" 2> "$root/.stderr")
}

run "$bin/LoomRun" --version || fail "LoomRun --version: status $?"
grep -q "$version" "$root/.stdout" || fail "LoomRun --version does not say $version: $(cat "$root/.stdout")"

run "$bin/LoomRun" /O"$root/work/Report.txt" /CA || fail "the sample task: status $?"
grep -q "Things to do" "$root/work/Report.txt" || fail "the sample task wrote no report"
grep -q "ThingsToDo.txt" "$root/user/.local/share/dataloom/LoomTool-Log.txt" ||
  fail "the sample task's log is not in ~/.local/share/dataloom/"

run env LOOM_TEST_WIDGETS="$root/work/widgets.txt" "$bin/LoomTool" || fail "LoomTool: status $?"
grep -q "^btnStart|" "$root/work/widgets.txt" || fail "LoomTool showed no window"
run "$bin/LoomScan" --version || fail "LoomScan --version: status $?"

# The package's dependencies resolve (a simulation: nothing is installed).
if command -v apt-get > /dev/null; then
  apt-get install -s -qq "$(realpath "$deb")" > "$root/.apt" 2>&1 || { cat "$root/.apt"; fail "apt-get cannot install it"; }
fi
echo "package test: $(basename "$deb") installs and runs"
