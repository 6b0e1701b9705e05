#!/usr/bin/env bash
# LoomRun under failing output and interruption, end to end:
#   dev-full-append  appending (/EY) to /dev/full is a File problem: exit status 220, the error
#                    file and the log's error footer say so, and the device stays a device.
#   dev-full-stdout  the output "-" (standard output, a stream) going to /dev/full is a
#                    File problem too (exit 220, the error file), not a success that lost the output.
#   stdin-folder     standard input that cannot be read (a folder) as the input "-" is a File
#                    problem (exit 220, the error file), not an empty input that passes for success.
#   progress-cleared on a terminal, no progress line is drawn while the output "-" goes to the same
#                    terminal (it would break up the output); with a file as output it is drawn
#                    and cleared at the end.
#   sigint           SIGINT in the middle of a 100 MB input: exit status 130, the log closed with
#                    its error footer, the error file says "Processing cancelled", the output holds
#                    whole records of the input, and no temporary file is left behind.
#   sigint-last-read SIGINT while LoomRun waits in a read of its input (a pipe whose writer goes
#                    away at the same time): the end of the input that follows does not pass for
#                    success; the task is cancelled (exit 130, "Processing cancelled"). A second
#                    SIGINT ends a read that keeps waiting at once.
#   sigint-stdin     SIGINT while LoomRun waits for its input on standard input: the wait ends at
#                    once and the task is cancelled before its first step (exit 130, "Processing
#                    cancelled"), not run on with whatever input came.
#   kill-keeps-output SIGKILL in the middle of a task that replaces Out.txt: Out.txt and Out.bak
#                    keep what they held and only the temporary file is left, which the next run
#                    takes over; that run then makes Out.bak of the old Out.txt as usual. The
#                    killed run's log already holds its header and what TaskInit logged.
#   log-progress     the log shows what a running task logged while it waits for more input (a
#                    pipe whose writer pauses), not only when the task ends.
#   link-and-mode    an output that is a link is written through to its target (the link stays a
#                    link, the old target becomes the backup beside it); a replaced output keeps
#                    the permissions of the file it replaces.
#   loom-home        a LOOM_HOME that is missing or a file is refused with status 2 and a message
#                    that names it; nothing is written into the program's folder instead.
#   refused-unreadable run as an unprivileged user: an unreadable input, or a home folder where
#                    the log cannot be written, refuses the task before the output is touched, so
#                    two such runs in a row leave Out.txt and Out.bak as they were.
#   two-runs         a second run in the same home folder while a task runs is refused at once
#                    (status 2) with a message naming the log and how to run side by side; it
#                    touches neither the running task's log nor the error file, writes no output,
#                    and the first run ends normally.
#   fifo-stop        SIGTERM while LoomRun waits to open a FIFO without a writer cancels the task
#                    (status 143, "Processing cancelled"); a FIFO matched by a wildcard is no
#                    input (the other matches are read); a FIFO named alone is read.
# Usage: loomrun_faults.sh <check> <LoomRun>. Exit 77 (skipped) when the system lacks /dev/full.
set -u
check=$1
loomrun=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export LOOM_HOME=$work LC_ALL=C

fail() {
  echo "FAILED: $*"
  for file in LoomTool-Error.txt LoomTool-Log.txt .stderr; do
    [ -f "$file" ] && { echo "--- $file"; head -40 "$file"; }
  done
  exit 1
}

expect_in() {  # expect_in <file> <text>
  [ -f "$1" ] || fail "$1 was not written"
  grep -qF -- "$2" "$1" || fail "$1 does not say: $2"
}

expect_ends() {  # expect_ends <pid> <writer pid> <message>: the process ends within 5 seconds
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$1"; kill "$2"
  fail "$3"
}

printf 'OutEnd $Data\r\n' > ScrCopy.txt
# A background job of a shell without job control ignores SIGINT, and LoomRun keeps a signal that
# is ignored when it starts ignored; the checks that interrupt a background LoomRun turn job
# control on, as an interactive shell has it.
case $check in sigint*) set -m ;; esac

case $check in
  dev-full-append)
    [ -c /dev/full ] || { echo "no /dev/full here"; exit 77; }
    printf 'first\r\nsecond\r\n' > in.txt
    "$loomrun" /Iin.txt /O/dev/full /SScrCopy.txt /EY > .stdout 2> .stderr
    status=$?
    [ $status -eq 220 ] || fail "exit status $status, expected 220"
    expect_in LoomTool-Error.txt "Could not write to /dev/full"
    expect_in LoomTool-Error.txt "File problem"
    expect_in LoomTool-Log.txt "Processing ended with an error condition"
    [ -c /dev/full ] || fail "/dev/full is no longer a device"
    ;;

  dev-full-stdout)
    [ -c /dev/full ] || { echo "no /dev/full here"; exit 77; }
    printf 'first\r\nsecond\r\n' > in.txt
    "$loomrun" /Iin.txt /O- /SScrCopy.txt > /dev/full 2> .stderr
    status=$?
    [ $status -eq 220 ] || fail "exit status $status, expected 220"
    expect_in LoomTool-Error.txt "Could not write to Clipboard"
    expect_in LoomTool-Error.txt "File problem"
    expect_in .stderr "Could not write to Clipboard"
    ;;

  stdin-folder)
    mkdir folder
    "$loomrun" /I- /OOut.txt /SScrCopy.txt < folder > .stdout 2> .stderr
    status=$?
    [ $status -eq 220 ] || fail "exit status $status, expected 220"
    expect_in LoomTool-Error.txt "Could not read Clipboard"
    expect_in .stderr "Could not read Clipboard"
    ;;

  progress-cleared)
    command -v script > /dev/null || { echo "no script command here"; exit 77; }
    seq 1 400000 > in.txt
    # Output to the same terminal goes out as the task runs: no progress line is drawn among it.
    script -qec "\"$loomrun\" /Iin.txt /O- /SScrCopy.txt" /dev/null > tty.txt 2>&1 || fail "the run failed"
    if grep -aq 'records' tty.txt; then fail "a progress line among the output: $(grep -aoP '.{0,20}records' tty.txt | head -1)"; fi
    [ "$(tr -d '\r' < tty.txt | grep -c '')" -eq 400000 ] || fail "the output is not every record, alone on the terminal"
    # Output to a file: the progress line is drawn and cleared at the end (nothing follows it).
    script -qec "\"$loomrun\" /Iin.txt /OOut.txt /SScrCopy.txt" /dev/null > tty.txt 2>&1 || fail "the run failed"
    grep -aq 'records' tty.txt || { echo "the run was too quick to draw a progress line"; exit 77; }
    [ "$(tail -c 4 tty.txt | od -An -tx1 | tr -d ' ')" = '0d1b5b4b' ] || fail "the progress line was not cleared at the end"
    ;;

  sigint)
    # 100 MB of 50-byte lines, made here rather than kept in the repository.
    yes 'a record of the large input, forty-nine bytes long' | head -c 100000000 > big.txt
    "$loomrun" /Ibig.txt /OOut.txt /SScrCopy.txt > .stdout 2> .stderr &
    pid=$!
    # Interrupt once the output (written under its temporary name until the task ends) has grown
    # past its first blocks, well before the end.
    for _ in $(seq 1 600); do
      size=$(stat -c %s .~Out.txt.tmp 2>/dev/null || echo 0)
      [ "$size" -gt 300000 ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    kill -INT $pid 2>/dev/null || fail "LoomRun ended before it could be interrupted"
    wait $pid
    status=$?
    [ $status -eq 130 ] || fail "exit status $status, expected 130"
    expect_in LoomTool-Error.txt "Processing cancelled"
    expect_in LoomTool-Log.txt "Processing ended with an error condition"
    # The output: whole records, each the input line with CR LF, and fewer than all of them.
    lines=$(grep -c '' Out.txt)
    [ "$lines" -gt 0 ] || fail "the output is empty"
    [ "$lines" -lt 2000000 ] || fail "all records were written: the run was not interrupted"
    [ "$(tail -c 2 Out.txt | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the output ends inside a record"
    tr -d '\r' < Out.txt | cmp -s - <(head -n "$lines" big.txt) || fail "the output is not the first $lines records"
    [ "$(grep -c $'\r$' Out.txt)" -eq "$lines" ] || fail "a record of the output lacks its CR LF"
    # Nothing else is left in the folder: no clipboard file, no half-written replacement, and no
    # lock file beside the log and the error file (a task deletes them when it releases them).
    left=$(ls -A | grep -vxE 'big\.txt|ScrCopy\.txt|Out\.txt|LoomTool-Log\.txt|LoomTool-Error\.txt|\.stdout|\.stderr')
    [ -z "$left" ] || fail "files left behind: $left"
    ;;

  sigint-last-read)
    mkfifo in.fifo
    { printf 'a\n'; sleep 2; } > in.fifo 2> /dev/null &
    writer=$!
    "$loomrun" /Iin.fifo /OOut.txt /SScrCopy.txt > .stdout 2> .stderr &
    pid=$!
    sleep 1
    kill -INT $pid 2>/dev/null || fail "LoomRun ended before it could be interrupted"
    wait $pid
    status=$?
    wait $writer
    [ $status -eq 130 ] || fail "exit status $status, expected 130"
    expect_in LoomTool-Error.txt "Processing cancelled"
    expect_in LoomTool-Log.txt "Processing ended with an error condition"
    [ "$(cat Out.txt)" = $'a\r' ] || fail "the output is not the one record read before the interruption"
    # A writer that never ends: the first SIGINT cancels, the second ends the waiting read.
    rm -f LoomTool-Error.txt
    sleep 60 > in.fifo 2> /dev/null &
    writer=$!
    "$loomrun" /Iin.fifo /OOut.txt /SScrCopy.txt > .stdout 2> .stderr &
    pid=$!
    sleep 1
    kill -INT $pid
    sleep 0.3
    kill -INT $pid 2>/dev/null
    expect_ends $pid $writer "LoomRun still waited in its read after a second SIGINT"
    wait $pid
    status=$?
    kill $writer 2>/dev/null
    [ $status -eq 130 ] || fail "exit status $status after the second SIGINT, expected 130"
    rm -f in.fifo
    ;;

  sigint-stdin)
    # A writer that keeps standard input open and sends nothing, as a terminal nobody types at.
    mkfifo in.fifo
    sleep 60 > in.fifo 2> /dev/null &
    writer=$!
    "$loomrun" /I- /OOut.txt /SScrCopy.txt < in.fifo > .stdout 2> .stderr &
    pid=$!
    sleep 1
    kill -INT $pid 2>/dev/null || fail "LoomRun ended before it could be interrupted"
    expect_ends $pid $writer "LoomRun still waited for its input after SIGINT"
    wait $pid
    status=$?
    kill $writer 2>/dev/null
    rm -f in.fifo
    [ $status -eq 130 ] || fail "exit status $status, expected 130"
    expect_in LoomTool-Error.txt "Processing cancelled"
    expect_in LoomTool-Log.txt "Processing ended with an error condition"
    [ ! -s Out.txt ] || fail "the task ran on after the interruption"
    ;;

  kill-keeps-output)
    yes 'a record of the large input, forty-nine bytes long' | head -c 100000000 > big.txt
    printf 'TaskInit\r\n  LogMsg '"'"'copying'"'"'\r\nEnd\r\nOutEnd $Data\r\n' > ScrLogged.txt
    printf 'good\r\n' > Out.txt
    printf 'older\r\n' > Out.bak
    "$loomrun" /Ibig.txt /OOut.txt /SScrLogged.txt > .stdout 2> .stderr &
    pid=$!
    for _ in $(seq 1 600); do
      size=$(stat -c %s .~Out.txt.tmp 2>/dev/null || echo 0)
      [ "$size" -gt 300000 ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL $pid 2>/dev/null || fail "LoomRun ended before it could be killed"
    wait $pid
    [ "$(cat Out.txt)" = $'good\r' ] || fail "the killed run changed Out.txt"
    [ "$(cat Out.bak)" = $'older\r' ] || fail "the killed run changed Out.bak"
    [ -s .~Out.txt.tmp ] || fail "the partial output is not in the temporary file"
    expect_in LoomTool-Log.txt "Processing started"
    expect_in LoomTool-Log.txt "copying"
    printf 'new\r\n' > in.txt
    "$loomrun" /Iin.txt /OOut.txt /SScrLogged.txt > .stdout 2> .stderr || fail "the next run failed"
    [ "$(cat Out.txt)" = $'new\r' ] || fail "the next run did not write Out.txt"
    [ "$(cat Out.bak)" = $'good\r' ] || fail "the next run did not back up the old Out.txt"
    [ ! -e .~Out.txt.tmp ] || fail "the temporary file of the killed run is still there"
    ;;

  log-progress)
    mkfifo in.fifo
    { printf 'first\n'; sleep 4; printf 'second\n'; } > in.fifo &
    writer=$!
    printf 'LogMsg '"'"'record '"'"' $Data\r\nOutEnd $Data\r\n' > ScrLogRecords.txt
    "$loomrun" /Iin.fifo /OOut.txt /SScrLogRecords.txt > .stdout 2> .stderr &
    pid=$!
    sleep 2
    expect_in LoomTool-Log.txt "record first"
    wait $pid || fail "the task failed"
    wait $writer
    expect_in LoomTool-Log.txt "record second"
    rm -f in.fifo
    ;;

  link-and-mode)
    mkdir real
    printf 'old target\r\n' > real/target.txt
    ln -s real/target.txt link.txt
    printf 'new\r\n' > in.txt
    "$loomrun" /Iin.txt /Olink.txt /SScrCopy.txt > .stdout 2> .stderr || fail "the run through the link failed"
    [ -L link.txt ] || fail "the link was replaced by a file"
    [ "$(cat real/target.txt)" = $'new\r' ] || fail "the target does not hold the new output"
    [ "$(cat real/target.bak)" = $'old target\r' ] || fail "the old target is not backed up beside it"
    [ ! -e link.bak ] || fail "the link itself was backed up"
    ln -s real/new.txt dangling.txt
    "$loomrun" /Iin.txt /Odangling.txt /SScrCopy.txt > .stdout 2> .stderr || fail "the run through a dangling link failed"
    [ -L dangling.txt ] || fail "the dangling link was replaced by a file"
    [ "$(cat real/new.txt)" = $'new\r' ] || fail "the file a dangling link names was not created"
    printf 'secret\r\n' > private.txt
    chmod 640 private.txt
    "$loomrun" /Iin.txt /Oprivate.txt /SScrCopy.txt > .stdout 2> .stderr || fail "the run over private.txt failed"
    [ "$(stat -c %a private.txt)" = 640 ] || fail "private.txt has the permissions $(stat -c %a private.txt), not 640"
    [ "$(cat private.txt)" = $'new\r' ] || fail "private.txt was not replaced"
    ;;

  loom-home)
    program_folder=$(dirname "$loomrun")
    before=$(stat -c %Y "$program_folder")
    printf 'x\r\n' > in.txt
    for home in "$work/missing" "$work/in.txt"; do
      LOOM_HOME=$home "$loomrun" /Iin.txt /OOut.txt /SScrCopy.txt > .stdout 2> .stderr
      status=$?
      [ $status -eq 2 ] || fail "LOOM_HOME=$home: exit status $status, expected 2"
      expect_in .stderr "LOOM_HOME"
      expect_in .stderr "$home"
    done
    [ ! -e Out.txt ] || fail "the task ran"
    [ "$(stat -c %Y "$program_folder")" = "$before" ] || fail "something was written into the program's folder"
    ;;

  refused-unreadable)
    command -v setpriv > /dev/null && [ "$(id -u)" -eq 0 ] || { echo "needs root and setpriv"; exit 77; }
    as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    chmod 777 "$work"
    printf 'good\r\n' > Out.txt
    printf 'older\r\n' > Out.bak
    printf 'x\r\n' > secret.txt
    chmod 000 secret.txt
    chmod 666 Out.txt Out.bak
    for run in 1 2; do
      as_nobody "$loomrun" /Isecret.txt /OOut.txt /SScrCopy.txt > .stdout 2> .stderr
      status=$?
      [ $status -eq 220 ] || fail "unreadable input, run $run: exit status $status, expected 220"
      expect_in .stderr "Could not open"
      [ "$(cat Out.txt)" = $'good\r' ] || fail "unreadable input, run $run: Out.txt changed"
      [ "$(cat Out.bak)" = $'older\r' ] || fail "unreadable input, run $run: Out.bak changed"
    done
    # A home folder where nobody may write: the log cannot be created.
    mkdir home
    cp ScrCopy.txt home/
    printf 'x\r\n' > in.txt
    chmod 555 home
    for run in 1 2; do
      LOOM_HOME=$work/home as_nobody "$loomrun" /Iin.txt /O"$work/Out.txt" /S"$work/ScrCopy.txt" > .stdout 2> .stderr
      status=$?
      [ $status -ne 0 ] || fail "unwritable home, run $run: the task passed for a success"
      [ "$(cat Out.txt)" = $'good\r' ] || fail "unwritable home, run $run: Out.txt changed"
      [ "$(cat Out.bak)" = $'older\r' ] || fail "unwritable home, run $run: Out.bak changed"
      [ ! -e .~Out.txt.tmp ] || fail "unwritable home, run $run: a temporary file was left"
    done
    ;;

  two-runs)
    mkfifo in.fifo
    { printf 'first\n'; sleep 3; printf 'second\n'; } > in.fifo &
    writer=$!
    printf 'LogMsg '"'"'record '"'"' $Data\r\nOutEnd $Data\r\n' > ScrLogRecords.txt
    "$loomrun" /Iin.fifo /OOut.txt /SScrLogRecords.txt > first.stdout 2> first.stderr &
    pid=$!
    for _ in $(seq 1 100); do
      grep -q "record first" LoomTool-Log.txt 2> /dev/null && break
      sleep 0.05
    done
    expect_in LoomTool-Log.txt "record first"
    printf 'x\r\n' > in.txt
    timeout 10 "$loomrun" /Iin.txt /OOther.txt /SScrCopy.txt > .stdout 2> .stderr
    status=$?
    [ $status -eq 2 ] || fail "the second run: exit status $status, expected 2"
    expect_in .stderr "LoomTool-Log.txt is in use by another task"
    expect_in .stderr "--log FILE"
    expect_in .stderr "--error-file FILE"
    expect_in .stderr "LOOM_HOME"
    [ ! -e Other.txt ] || fail "the refused run wrote its output"
    [ ! -e LoomTool-Error.txt ] || fail "the refused run wrote an error file"
    expect_in LoomTool-Log.txt "record first"
    wait $pid || fail "the first run failed"
    wait $writer
    expect_in LoomTool-Log.txt "record second"
    [ ! -e LoomTool-Error.txt ] || fail "the first run ended with an error file"
    "$loomrun" /Iin.txt /OOther.txt /SScrCopy.txt > .stdout 2> .stderr || fail "a run after the first one ended was refused"
    rm -f in.fifo
    ;;

  fifo-stop)
    mkfifo in.fifo
    "$loomrun" /Iin.fifo /OOut.txt /SScrCopy.txt > .stdout 2> .stderr &
    pid=$!
    sleep 1
    kill -TERM $pid 2> /dev/null || fail "LoomRun ended before it could be stopped"
    expect_ends $pid $pid "LoomRun still waited to open a FIFO without a writer after SIGTERM"
    wait $pid
    status=$?
    [ $status -eq 143 ] || fail "exit status $status, expected 143"
    expect_in LoomTool-Error.txt "Processing cancelled"
    [ ! -e Out.txt ] || fail "the output was touched"
    mkdir data
    printf 'a\r\n' > data/a.txt
    mkfifo data/b.txt
    timeout 10 "$loomrun" "/I$work/data/*.txt" /OOut.txt /SScrCopy.txt > .stdout 2> .stderr
    status=$?
    [ $status -eq 0 ] || fail "a FIFO among the matches: exit status $status, expected 0"
    [ "$(cat Out.txt)" = $'a\r' ] || fail "a FIFO among the matches: the output is not the one regular file"
    printf 'piped\n' > in.fifo &
    timeout 10 "$loomrun" /Iin.fifo /OOut.txt /SScrCopy.txt > .stdout 2> .stderr || fail "a FIFO named alone was not read"
    [ "$(cat Out.txt)" = $'piped\r' ] || fail "a FIFO named alone: the output is not what was written into it"
    rm -f in.fifo data/b.txt
    ;;

  *)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "passed: $check"
