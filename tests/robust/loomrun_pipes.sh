#!/usr/bin/env bash
# LoomRun in pipelines and batch jobs, end to end:
#   two-pipelines    two pipelines at once in one home folder, each with its own log and error
#                    file, both end with 0 and each output is exactly its own input; without their
#                    own log and error file, a second run is refused (status 2, no output) rather
#                    than mixing its data into the other's, and no file is left in the home folder.
#   stream-first-line the first result reaches standard output while the input is still open
#                    (a writer that pauses), and `yes | LoomRun ... | head -3` prints three lines
#                    and ends at once.
#   stream-memory    a 1 GB stream through standard input and output keeps LoomRun's peak memory
#                    where a 1 KB one keeps it (within 4 MB).
#   stream-rewind    a script with Rewind and Bookmark gives the same output on a pipe as on the
#                    file, through a copy that leaves nothing in $TMPDIR or the home folder.
#   sigint-ignored   a SIGINT that is ignored when LoomRun starts (a background job of a shell
#                    without job control, nohup) stays ignored: the task ends normally.
#   message-encoding under a UTF-8 locale, messages, reports and the help are UTF-8 on the
#                    terminal, while the error file, the log and the output keep their
#                    Windows-1252 bytes; under the C locale messages keep their bytes.
#   help             -h and --help print the usage text (every switch and option, files,
#                    environment, exit statuses, examples) and end with 0; /? the switch summary.
#   parallel         GNU parallel runs 8 jobs over 8 files, each with its own log and error file
#                    (--log {.}.log --error-file {.}.err): every output, log and exit status (in
#                    the job log) is checked, and a failing job has its own error file and status.
#   xargs            the same with xargs -P 4.
#   script-text      -e runs a script of several lines given on the command line; its log names
#                    it [command line], and so does the report of a line that does not compile.
# Usage: loomrun_pipes.sh <check> <LoomRun>. Exit 77 (skipped) when a tool the check needs is
# missing.
set -u
check=$1
loomrun=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir home
export LOOM_HOME=$work/home LC_ALL=C

fail() {
  echo "FAILED: $*"
  for file in home/LoomTool-Error.txt home/LoomTool-Log.txt .stderr; do
    [ -f "$file" ] && { echo "--- $file"; head -40 "$file"; }
  done
  exit 1
}

expect_in() {  # expect_in <file> <text>
  [ -f "$1" ] || fail "$1 was not written"
  grep -qF -- "$2" "$1" || fail "$1 does not say: $2"
}

# The files of the home folder (a task deletes the lock files beside its log and error file when
# it ends, so none is among them).
home_files() { ls -A home; }

printf 'OutEnd $Data\r\n' > ScrCopy.txt

case $check in
  two-pipelines)
    for try in 1 2 3; do
      rm -f p1 p2 p1.log p2.log
      (seq 1 300000 | "$loomrun" /I- /O- /SScrCopy.txt --log p1.log --error-file p1.err > p1; echo $? > s1) &
      (seq 1000001 1300000 | "$loomrun" /I- /O- /SScrCopy.txt --log p2.log --error-file p2.err > p2; echo $? > s2) &
      wait
      [ "$(cat s1) $(cat s2)" = "0 0" ] || fail "try $try: exit statuses $(cat s1) and $(cat s2), expected 0 and 0"
      tr -d '\r' < p1 | cmp -s - <(seq 1 300000) || fail "try $try: the first pipeline's output is not its input"
      tr -d '\r' < p2 | cmp -s - <(seq 1000001 1300000) || fail "try $try: the second pipeline's output is not its input"
      expect_in p1.log "Processing ended"
      expect_in p2.log "Processing ended"
      [ ! -e p1.err ] && [ ! -e p2.err ] || fail "try $try: an error file was written"
    done
    # Sharing the home folder's log and error file: whichever run finds them in use is refused,
    # and never ends with 0 on data that is not its own.
    for try in 1 2 3; do
      (seq 1 300000 | "$loomrun" /I- /O- /SScrCopy.txt > p1 2> e1; echo $? > s1) &
      (seq 1000001 1300000 | "$loomrun" /I- /O- /SScrCopy.txt > p2 2> e2; echo $? > s2) &
      wait
      for n in 1 2; do
        first=$([ $n = 1 ] && echo 1 || echo 1000001)
        case $(cat s$n) in
          0) tr -d '\r' < p$n | cmp -s - <(seq $first $((first + 299999))) || fail "try $try: run $n ended with 0 on output that is not its input" ;;
          2) [ ! -s p$n ] || fail "try $try: the refused run $n wrote output"
             expect_in e$n "in use by another task" ;;
          *) fail "try $try: run $n ended with $(cat s$n)" ;;
        esac
      done
    done
    left=$(home_files | grep -vxE 'LoomTool-Log\.txt')
    [ -z "$left" ] || fail "files left in the home folder: $left"
    ;;

  stream-first-line)
    { printf 'first\n'; sleep 6; printf 'second\n'; } | "$loomrun" /I- /O- /SScrCopy.txt > out.txt 2> .stderr &
    pid=$!
    for _ in $(seq 1 80); do
      [ -s out.txt ] && break
      sleep 0.05
    done
    [ "$(cat out.txt)" = $'first\r' ] || fail "the first result did not come out while the input was still open"
    kill -0 $pid 2> /dev/null || fail "LoomRun ended before its input did"
    wait $pid || fail "the run failed"
    [ "$(tr -d '\r' < out.txt)" = $'first\nsecond' ] || fail "the output is not both records"
    # An endless input whose reader stops after three lines.
    start=$(date +%s%N)
    lines=$(yes | timeout 20 "$loomrun" /I- /O- -e 'OutEnd $Data' 2> .stderr | head -3 | tr -d '\r')
    [ "$lines" = $'y\ny\ny' ] || fail "yes | LoomRun | head -3 printed: $lines"
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    [ $elapsed -lt 10000 ] || fail "yes | LoomRun | head -3 took $elapsed ms"
    # Ended by SIGPIPE, the run leaves its lock files (the next task takes them over), nothing else.
    left=$(home_files | grep -vxE 'LoomTool-Log\.txt|\.~LoomTool-(Log|Error)\.txt\.lock')
    [ -z "$left" ] || fail "files left in the home folder: $left"
    ;;

  stream-memory)
    line=$(head -c 999 /dev/zero | tr '\0' 'x')
    peak() {  # peak <bytes>: the peak resident memory (kB) of LoomRun over a stream of that size
      { yes "$line" | head -c "$1"; sleep 1; } | "$loomrun" /I- /O- -e 'OutEnd $Data' > count.out 2> .stderr &
      local pid=$! hwm=0 value
      while kill -0 $pid 2> /dev/null; do
        value=$(awk '/^VmHWM/ {print $2}' /proc/$pid/status 2> /dev/null)
        [ -n "$value" ] && hwm=$value
        sleep 0.1
      done
      wait $pid || fail "the run over $1 bytes failed"
      [ "$(stat -c %s count.out)" -eq $(( $1 / 1000 * 1001 )) ] || fail "the output of $1 bytes is not every record"
      echo "$hwm"
    }
    small=$(peak 1000)
    large=$(peak 1000000000)
    echo "peak memory: ${small} kB for 1 KB, ${large} kB for 1 GB"
    [ "$large" -gt 0 ] || { echo "no /proc figures here"; exit 77; }
    [ "$large" -le $((small + 4096)) ] || fail "1 GB took ${large} kB, 1 KB ${small} kB"
    ;;

  stream-rewind)
    mkdir tmp
    export TMPDIR=$work/tmp
    seq 1 20000 > in.txt
    # The first record sets a bookmark; after the third the script goes back to it once; at the
    # end of the input it rewinds by the last two records and reads them again, once.
    cat > ScrBack.txt <<'EOF'
FileInit
  WentBack = 'N'
  Rewound = 'N'
End
If $ReadLines = '1' Bookmark 'Save' 'First'
OutEnd $ReadLines ':' $Data
Begin $Data = '3'
  If WentBack = 'N' Bookmark 'Goto' 'First'
  WentBack = 'Y'
End
Begin $Data = '20000'
  If Rewound = 'N' Rewind '12'
  Rewound = 'Y'
End
EOF
    "$loomrun" /Iin.txt /Ofrom-file.txt /SScrBack.txt 2> .stderr || fail "the run on the file failed"
    cat in.txt | "$loomrun" /I- /O- /SScrBack.txt > from-pipe.txt 2> .stderr || fail "the run on the pipe failed"
    cmp -s from-file.txt from-pipe.txt || fail "the pipe gave another output than the file"
    [ "$(grep -c '' from-pipe.txt)" -eq 20004 ] || fail "the script did not go back: $(grep -c '' from-pipe.txt) lines"
    [ -z "$(ls -A tmp)" ] || fail "files left in TMPDIR: $(ls -A tmp)"
    [ -z "$(home_files | grep -vx 'LoomTool-Log\.txt')" ] || fail "files left in the home folder: $(home_files)"
    ;;

  sigint-ignored)
    mkfifo in.fifo
    # No job control: the background job starts with SIGINT ignored.
    "$loomrun" /Iin.fifo /OOut.txt /SScrCopy.txt > .stdout 2> .stderr &
    pid=$!
    { printf 'first\n'; sleep 1; printf 'second\n'; } > in.fifo &
    sleep 0.5
    kill -INT $pid 2> /dev/null || fail "LoomRun ended before the signal"
    wait $pid
    status=$?
    [ $status -eq 0 ] || fail "exit status $status after an ignored SIGINT, expected 0"
    [ "$(tr -d '\r' < Out.txt)" = $'first\nsecond' ] || fail "the task did not run to its end"
    [ ! -e home/LoomTool-Error.txt ] || fail "an error file was written"
    rm -f in.fifo
    ;;

  message-encoding)
    # The record (é and an em dash in Windows-1252) is quoted by the report of a bad setting.
    printf 'caf\xe9\x97\r\n' > in.txt
    printf "OutEnd \$Data\r\nOutCSV '' \$Data\r\n" > ScrFail.txt
    LC_ALL=C.UTF-8 "$loomrun" /Iin.txt /OOut.txt /SScrFail.txt > .stdout 2> .stderr
    [ $? -ne 0 ] || fail "the failing script ended with 0"
    grep -q $'\xc3\xa9' .stderr || fail "the report on standard error is not UTF-8: $(od -c .stderr | head -5)"
    grep -q $'\xe2\x80\x94' .stderr || fail "the em dash of the report is not UTF-8"
    grep -q $'caf\xe9\x97' home/LoomTool-Error.txt || fail "the error file does not keep the Windows-1252 bytes"
    if grep -q $'\xc3\xa9' home/LoomTool-Error.txt; then fail "the error file was written in UTF-8"; fi
    [ "$(cat Out.txt)" = $'caf\xe9\x97\r' ] || fail "the output does not keep its bytes"
    LC_ALL=C "$loomrun" /Iin.txt /OOut.txt /SScrFail.txt > .stdout 2> .stderr
    grep -q $'caf\xe9\x97' .stderr || fail "under the C locale the report does not keep its bytes"
    # The switch summary's separator lines are em dashes: UTF-8 under a UTF-8 locale.
    LANG=en_US.UTF-8 LC_ALL= "$loomrun" '/?' > summary.txt
    grep -q $'\xe2\x80\x94\xe2\x80\x94  \xe2\x80\x94' summary.txt || fail "the switch summary is not UTF-8"
    if grep -q $'\x97' summary.txt; then fail "the switch summary holds Windows-1252 bytes"; fi
    ;;

  help)
    for option in -h --help; do
      "$loomrun" $option > help.txt 2> .stderr || fail "$option ended with $?"
      [ ! -s .stderr ] || fail "$option wrote to standard error"
      for text in 'Usage: LoomRun' '/I"input"' '/O"output"' '/S"script"' '/U"support"' '/X"value"' '/EY, /EN' \
                  '/CA' '/T ' '/_' '/?' '-e, --script-text TEXT' '--log FILE' '--error-file FILE' '-h, --help' \
                  '--version' 'Files:' 'LoomTool.ini' 'Environment:' 'LOOM_HOME' 'TMPDIR' 'Exit status:' '130, 143' \
                  'Examples:' 'parallel'; do
        expect_in help.txt "$text"
      done
      [ "$(awk 'length > 80' help.txt | wc -l)" -le 1 ] || fail "$option: lines wider than 80 columns"
    done
    "$loomrun" '/?' > summary.txt || fail "/? ended with $?"
    expect_in summary.txt "LoomTool - Command Line Help"
    expect_in summary.txt "Command Line Parameter Summary"
    ;;

  parallel)
    command -v parallel > /dev/null || { echo "GNU parallel is not installed"; exit 77; }
    mkdir jobs
    for n in 1 2 3 4 5 6 7 8; do seq $((n * 1000)) $((n * 1000 + 499)) > jobs/part$n.txt; done
    # Job 8 fails: its script stops with an error on its 100th record.
    cat > jobs/ScrJob.txt <<'EOF'
; Copies every record; the job whose Option X is part8.txt fails on its 100th record.
Begin $OptionX = 'part8.txt'
  If $ReadLines = '100' OutCSV '' 'Nothing'
End
OutEnd $Data
EOF
    (cd jobs && parallel --will-cite -j 8 --joblog jobs.tsv \
       "$loomrun" /I{} /O{.}.out /SScrJob.txt /X{} --log {.}.log --error-file {.}.err ::: part*.txt) > .stdout 2> .stderr
    status=$?
    [ $status -eq 1 ] || fail "parallel ended with $status, expected 1 (one job failed)"
    for n in 1 2 3 4 5 6 7 8; do
      job_status=$(awk -v cmd="part$n.txt" 'NR > 1 && index($0, "/I" cmd) {print $7}' jobs/jobs.tsv)
      if [ $n -eq 8 ]; then
        [ "$job_status" = 140 ] || fail "job $n: status $job_status in the job log, expected 140"
        expect_in jobs/part8.err "Unrecognized word (NOTHING)"
        expect_in jobs/part8.log "Processing ended with an error condition -- see $work/jobs/part8.err"
        [ "$(grep -c '' jobs/part8.out)" -eq 99 ] || fail "job 8: the output is not its first 99 records"
      else
        [ "$job_status" = 0 ] || fail "job $n: status $job_status in the job log, expected 0"
        tr -d '\r' < jobs/part$n.out | cmp -s - jobs/part$n.txt || fail "job $n: the output is not its input"
        expect_in jobs/part$n.log "Input file ........ $work/jobs/part$n.txt"
        expect_in jobs/part$n.log "Processing ended"
        [ ! -e jobs/part$n.err ] || fail "job $n: an error file was written"
      fi
    done
    [ -z "$(home_files)" ] || fail "files left in the home folder: $(home_files)"
    left=$(ls -A jobs | grep -vxE 'part[1-8]\.(txt|out|log)|part8\.err|ScrJob\.txt|jobs\.tsv')
    [ -z "$left" ] || fail "files left beside the jobs' files: $left"
    ;;

  xargs)
    mkdir jobs
    for n in 1 2 3 4 5 6 7 8; do seq $n 9 900 > jobs/part$n.txt; done
    (cd jobs && printf '%s\n' part*.txt | xargs -P 4 -I{} "$loomrun" /I{} /O{}.out /S../ScrCopy.txt \
       --log {}.log --error-file {}.err) > .stdout 2> .stderr || fail "xargs ended with $?"
    for n in 1 2 3 4 5 6 7 8; do
      tr -d '\r' < jobs/part$n.txt.out | cmp -s - jobs/part$n.txt || fail "job $n: the output is not its input"
      expect_in jobs/part$n.txt.log "Processing ended"
    done
    [ -z "$(home_files)" ] || fail "files left in the home folder: $(home_files)"
    ;;

  script-text)
    printf 'b\na\n' | "$loomrun" /I- /O- -e $'TaskInit\n  OutEnd \'first\'\nEnd\nOutEnd $ReadLines \' \' $Data' \
      > out.txt 2> .stderr || fail "the run ended with $?"
    [ "$(tr -d '\r' < out.txt)" = $'first\n1 b\n2 a' ] || fail "the output is: $(cat out.txt)"
    expect_in home/LoomTool-Log.txt "Script ............ [command line]"
    "$loomrun" /INone /O- --script-text=$'OutEnd \'a\'\nOutEnd \'b' > out.txt 2> .stderr
    status=$?
    [ $status -eq 240 ] || fail "a script text that does not compile: exit status $status, expected 240"
    expect_in .stderr "Line 2 of [command line]:"
    expect_in home/LoomTool-Error.txt "Line 2 of [command line]:"
    ;;

  *)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "passed: $check"
