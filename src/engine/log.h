// The processing log (a text file rewritten for every task, with a fixed header and footer) and
// the script commands that write messages: LogMsg, LogMsgLF, LogDb and ShowNote.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace loom {

// Length of the rules of "=" and "+" that frame the header and the footer.
inline constexpr int kLogRuleWidth = 76;

// Creates the log anew (nothing when it is already open). An empty TEngineInfo.LogFileName
// first becomes ProjectName + "-Log.txt" in the home folder; a name without a folder goes into
// the home folder. Writes the header: a rule of "=", "Processing started " + date + " " + time,
// a rule of "=", and an empty line, and writes it out to the file. Raises category 15 ("Could not
// write to " + name) when that fails, and leaves the log closed. Raises category 15 ("Could not create " + name) when the
// file cannot be created.
void OpenLog();

// Writes out the lines that wait in the log's buffer (nothing when the log is closed). Raises
// category 15 ("Could not write to " + name) when the file refuses them. The task runner calls
// it at the end of every step; OpenLog after the header.
void FlushLog();

// FlushLog when lines have waited for a second or more, so that the file shows the task's
// progress while it runs and a run that is killed leaves its trace (a read of a stream that
// would wait flushes the log itself). Costs one test when nothing waits.
void FlushLogIfDue();

// Writes text as one CR LF ended line and remembers whether it was empty. Raises category 19
// ("LogMsg file not open", detail: the text) when the log is closed, and category 15 ("Could not
// write to " + name) when the file refuses the line.
void WriteLogLine(std::string_view text);

// Writes an empty line, but only when the last line written was not empty.
void LogBlankLine();

// Writes a line of kLogRuleWidth copies of fill.
void WriteLogRule(char fill);

// Writes the footer and closes the log (nothing when it is closed): an empty line unless the
// last was empty, a rule of "=", "Processing ended " + date + " " + time, a rule of "=", and
// after an error (EngineState.ErrorRaised) an empty line, a rule of "+", "Processing ended with
// an error condition -- see " + TEngineInfo.ErrorLogFileName and a rule of "+". The file is
// closed even when a line could not be written; the failure is then raised (category 15).
void CloseLog();

// Closes the log without a footer and forgets its last line, as at program start (tests and
// ResetEngineFiles).
void DiscardLog();

// The script commands; each sets CurrentCommand to its own code. Parameters are evaluated texts.
// LogMsg: all parameters joined as one log line.
void LogMsg(std::span<const std::string> parms);
// LogMsgLF: LogBlankLine.
void LogMsgLF();
// LogDb: one line "|" + each parameter followed by "|".
void LogDb(std::span<const std::string> parms);
// ShowNote: EngineState.Note := all parameters joined; the window shows it at its next refresh.
void ShowNote(std::span<const std::string> parms);

}  // namespace loom
