#!/usr/bin/env bash
# Runs one end-to-end case folder through LoomRun and compares what it leaves behind.
#
# A case folder holds the script and input files, and:
#   args        LoomRun's arguments, one per line (optional)
#   stdin       what LoomRun reads as standard input (optional; otherwise nothing)
#   cwd         the folder of the copy that LoomRun runs in, as the current folder (optional;
#               otherwise the copy itself); expected/ names files relative to the copy
#   expected/   files that must exist after the run with exactly this content (in subfolders
#               for files below the copy); the files
#               "status" (exit status, default 0), "stdout" and "stderr" compare the streams,
#               and "absent" lists files (one a line) that must not exist.
# The run happens in a copy of the folder, which is also LoomRun's home folder. Dates and
# times in the log and the error file, run times and the path of the home folder (shown as
# "<home>/") are masked before comparing.
set -u
case_dir=$1
loomrun=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -R "$case_dir"/. "$work"/
rm -rf "$work/expected" "$work/args" "$work/stdin" "$work/cwd"
run_in=$work
[ -f "$case_dir/cwd" ] && run_in="$work/$(tr -d '\r\n' < "$case_dir/cwd")"
mkdir -p "$run_in"
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi
stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin="$case_dir/stdin"

(cd "$run_in" && LOOM_HOME="$work" LC_ALL=C "$loomrun" "${args[@]}" < "$stdin" > "$work/.stdout" 2> "$work/.stderr")
status=$?

mask() {
  sed -E -e "s|$work/|<home>/|g" \
         -e 's/^(Processing (started|ended)) .*$/\1 <when>/' \
         -e 's/^Error Details \(.*\)\r$/Error Details (<when>)\r/' \
         -e 's/^(Script run time: [0-9.]+ seconds|Windows GetTickCount error)/<run time>/' "$1"
}

failed=0
expected_status=0
[ -f "$case_dir/expected/status" ] && expected_status=$(tr -d '[:space:]' < "$case_dir/expected/status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
while IFS= read -r expected; do
  name=${expected#"$case_dir"/expected/}
  case "$name" in
    status) continue ;;
    absent)
      while IFS= read -r absent || [ -n "$absent" ]; do
        [ -z "$absent" ] && continue
        if [ -e "$work/$absent" ]; then echo "$absent exists but should not"; failed=1; fi
      done < "$expected"
      continue ;;
    stdout|stderr) actual="$work/.$name" ;;
    *) actual="$work/$name" ;;
  esac
  if [ ! -f "$actual" ]; then
    echo "$name was not written"
    failed=1
    continue
  fi
  if ! diff -u --label "expected/$name" --label "actual/$name" <(mask "$expected") <(mask "$actual") | cat -A | head -60 | grep . ; then
    :
  else
    failed=1
  fi
done < <(find "$case_dir"/expected -type f | sort)
if [ $failed -ne 0 ]; then
  echo "--- stderr of LoomRun:"; head -40 "$work/.stderr"
fi
exit $failed
