#!/usr/bin/env bash
# The home folder rule of an installed copy, run on copies of the built programs laid out as an
# installation (usr/bin/ and usr/share/dataloom/) that the user running them cannot write to:
#   unpacked        a copy with no share/dataloom/ beside it keeps its files in its own folder.
#   installed       the default task (ThingsToDo.txt and ScriptSample01.txt from the installed
#                   data folder) runs; the log goes to ~/.local/share/dataloom/, created on first
#                   use; nothing is written into the installation.
#   settings        LoomTool.ini is read from that home folder (its search path finds a script).
#   error-file      a failing script leaves LoomTool-Error.txt in that home folder.
#   xdg-data-home   XDG_DATA_HOME moves the home folder to $XDG_DATA_HOME/dataloom/.
#   loom-home       LOOM_HOME wins over the installed copy's home folder.
#   no-home         a home folder that cannot be created refuses the run (status 2) with a
#                   message that names it.
#   loomtool        LoomTool (when given) writes LoomTool.ini to the home folder and shows the
#                   shipped sample names in its fields.
# Root runs the programs as the user nobody (setpriv), since root could write anywhere.
# Usage: installed_home.sh <samples folder> <LoomRun> [<LoomTool>]. Exit 77 (skipped) as root
# without setpriv.
set -u
samples=$1
loomrun=$2
loomtool=${3:-}

runas=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv > /dev/null || { echo "needs setpriv when run as root"; exit 77; }
  runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
chmod 755 "$root"
inst=$root/inst
mkdir -p "$inst/usr/bin" "$inst/usr/share/dataloom" "$root/unpacked" "$root/user" "$root/work" "$root/extra" \
         "$root/loomhome"
cp "$loomrun" "$inst/usr/bin/LoomRun"
[ -n "$loomtool" ] && cp "$loomtool" "$inst/usr/bin/LoomTool"
cp "$samples"/* "$inst/usr/share/dataloom/"
cp "$loomrun" "$samples"/* "$root/unpacked/"
printf 'OutEnd $Data\r\n' > "$root/extra/ScrExtra.txt"
printf 'NoSuchCommand $Data\r\n' > "$root/work/ScrBroken.txt"
chmod -R a-w "$inst" "$root/unpacked"
if [ ${#runas[@]} -gt 0 ]; then
  chown -R 65534:65534 "$root/user" "$root/work" "$root/loomhome"
fi
touch "$root/.before"
sleep 0.01

fail() {
  echo "FAILED: $*"
  [ -f "$root/.stderr" ] && { echo "--- stderr"; head -20 "$root/.stderr"; }
  exit 1
}

# run <folder> <environment...> -- <program and arguments>: in the folder, as the test user,
# with a fresh environment (HOME is the test user's home).
run() {
  local folder=$1
  shift
  local environment=(HOME="$root/user" LC_ALL=C PATH=/usr/bin:/bin)
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS QT_QPA_PLATFORM; do
    [ -n "${!name:-}" ] && environment+=("$name=${!name}")
  done
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  (cd "$folder" && "${runas[@]}" env -i "${environment[@]}" "$@" > "$root/.stdout" 2> "$root/.stderr")
}

home=$root/user/.local/share/dataloom

# unpacked
run "$root/work" -- "$root/unpacked/LoomRun" /O"$root/work/unpacked.txt" /CA
# The unpacked copy's folder is read-only for the test user: its log cannot be written there,
# which refuses the task, but nothing may go to another folder instead.
[ ! -e "$home" ] || fail "unpacked: a copy without share/dataloom/ used $home"
[ ! -e "$root/work/unpacked.txt" ] || fail "unpacked: the task ran without its home folder"

# installed
run "$root/work" -- "$inst/usr/bin/LoomRun" /O"$root/work/Report.txt" /CA
status=$?
[ $status -eq 0 ] || fail "installed: exit status $status"
grep -q "Things to do" "$root/work/Report.txt" || fail "installed: the sample report was not written"
[ -d "$home" ] || fail "installed: $home was not created"
[ "$(stat -c %a "$home")" = 700 ] || fail "installed: $home has mode $(stat -c %a "$home"), expected 700"
grep -q "ThingsToDo.txt" "$home/LoomTool-Log.txt" || fail "installed: no log in $home"
[ -z "$(find "$inst" -newer "$root/.before")" ] || fail "installed: something was written into the installation"

# settings
printf '[StringLists]\r\nMySearchPath.0=%s/\r\nMySearchPath.1=[(\x97\x97END\x97\x97)]\r\n' "$root/extra" > "$home/LoomTool.ini"
[ ${#runas[@]} -gt 0 ] && chown 65534:65534 "$home/LoomTool.ini"
run "$root/work" -- "$inst/usr/bin/LoomRun" /IThingsToDo.txt /O"$root/work/extra.txt" /SScrExtra.txt /CA
status=$?
[ $status -eq 0 ] || fail "settings: exit status $status (the search path of $home/LoomTool.ini was not used)"
cmp -s "$root/work/extra.txt" "$inst/usr/share/dataloom/ThingsToDo.txt" || fail "settings: the copy differs from the sample"

# error-file
run "$root/work" -- "$inst/usr/bin/LoomRun" /IThingsToDo.txt /O"$root/work/broken.txt" /S"$root/work/ScrBroken.txt" /CA
status=$?
[ $status -eq 240 ] || fail "error-file: exit status $status, expected 240"
grep -q "NoSuchCommand" "$home/LoomTool-Error.txt" || fail "error-file: no error file in $home"

# xdg-data-home
run "$root/work" XDG_DATA_HOME="$root/user/data" -- "$inst/usr/bin/LoomRun" /O"$root/work/xdg.txt" /CA
status=$?
[ $status -eq 0 ] || fail "xdg-data-home: exit status $status"
[ -f "$root/user/data/dataloom/LoomTool-Log.txt" ] || fail "xdg-data-home: no log in \$XDG_DATA_HOME/dataloom/"

# loom-home
rm -f "$home/LoomTool-Log.txt"
run "$root/work" LOOM_HOME="$root/loomhome" -- "$inst/usr/bin/LoomRun" /O"$root/work/loomhome.txt" /CA
status=$?
[ $status -eq 0 ] || fail "loom-home: exit status $status"
[ -f "$root/loomhome/LoomTool-Log.txt" ] || fail "loom-home: no log in LOOM_HOME"
[ ! -e "$home/LoomTool-Log.txt" ] || fail "loom-home: the log went to $home"

# no-home
printf 'x' > "$root/work/plainfile"
run "$root/work" XDG_DATA_HOME="$root/work/plainfile" -- "$inst/usr/bin/LoomRun" /O"$root/work/nohome.txt" /CA
status=$?
[ $status -eq 2 ] || fail "no-home: exit status $status, expected 2"
grep -q "cannot be created: $root/work/plainfile/dataloom/" "$root/.stderr" || fail "no-home: the message does not name the folder"
[ ! -e "$root/work/nohome.txt" ] || fail "no-home: the task ran"

# loomtool
if [ -n "$loomtool" ]; then
  rm -f "$home/LoomTool.ini"
  run "$root/work" LOOM_TEST_WIDGETS="$root/work/widgets.txt" -- "$inst/usr/bin/LoomTool"
  status=$?
  [ $status -eq 0 ] || fail "loomtool: exit status $status"
  grep -q "FirstRun" "$home/LoomTool.ini" || fail "loomtool: no LoomTool.ini in $home"
  grep -q "^cboInputFile|.*|ThingsToDo.txt|" "$root/work/widgets.txt" || fail "loomtool: the input field is not the sample"
  grep -q "^cboScriptFile|.*|ScriptSample01.txt|" "$root/work/widgets.txt" || fail "loomtool: the script field is not the sample"
  [ -z "$(find "$inst" -newer "$root/.before")" ] || fail "loomtool: something was written into the installation"
fi
echo "installed home: all checks passed"
