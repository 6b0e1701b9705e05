// The processing log and the message commands.
#include "engine/log.h"

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/search_path.h"
#include "engine/buffered_file.h"
#include "engine/command_table.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/clock.h"
#include "platform/home.h"
#include "platform/host.h"

namespace loom {

namespace {

struct TLogWriter {
  TBufferedFile file;
  std::string name;  // the full name it was created under
  bool lastLineNonEmpty = false;
  bool pending = false;       // lines in the buffer that the file does not hold yet
  uint32_t pendingSince = 0;  // tick of the oldest of them
};

// Lines wait in the buffer at most this long while records are read.
constexpr uint32_t kLogFlushMilliseconds = 1000;

TLogWriter Log;

std::string NowText() {
  LocalDateTime now = CurrentHost().Now();
  return ShortDateText(now) + " " + LongTimeText(now);
}

// Writes one line without raising; 0 or the code of the failed write.
int PutLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  Log.lastLineNonEmpty = !text.empty();
  if (!Log.pending) {
    Log.pending = true;
    Log.pendingSince = GetTickCount();
  }
  return Log.file.Write(line);
}

[[noreturn]] void RaiseLogWriteError(int code) {
  RaiseEngineError(kCatFileProblem, "Could not write to " + Log.name, IoErrorText(code));
}

std::string Joined(std::span<const std::string> parms) {
  std::string text;
  for (const std::string& parm : parms) text += parm;
  return text;
}

}  // namespace

void OpenLog() {
  if (EngineState.LogOpen) return;
  if (EngineInfo.LogFileName.empty()) EngineInfo.LogFileName = HomeFolder() + EngineInfo.ProjectName + "-Log.txt";
  Log.name = ToNativeSeparators(InHomeFolder(EngineInfo.LogFileName));
  File file;
  if (int code = file.Open(Log.name, File::Mode::kWrite)) {
    RaiseEngineError(kCatFileProblem, "Could not create " + Log.name, IoErrorText(code));
  }
  Log.file.Attach(std::move(file));
  Log.lastLineNonEmpty = false;
  EngineState.LogOpen = true;
  WriteLogRule('=');
  WriteLogLine("Processing started " + NowText());
  WriteLogRule('=');
  LogBlankLine();
  // The header reaches the file at once: a log that cannot be written refuses the task here.
  Log.pending = false;
  if (int code = Log.file.Flush()) {
    DiscardLog();
    RaiseLogWriteError(code);
  }
}

void FlushLog() {
  if (!EngineState.LogOpen || !Log.pending) return;
  Log.pending = false;
  if (int code = Log.file.Flush()) RaiseLogWriteError(code);
}

void FlushLogIfDue() {
  if (!Log.pending) return;
  if (GetTickCount() - Log.pendingSince >= kLogFlushMilliseconds) FlushLog();
}

void WriteLogLine(std::string_view text) {
  if (!EngineState.LogOpen) RaiseInternalError("LogMsg file not open", text);
  if (int code = PutLine(text)) RaiseLogWriteError(code);
}

void LogBlankLine() {
  // LogOpen is not tested here: on a closed log this does nothing after an empty last line and
  // raises through WriteLogLine otherwise.
  if (Log.lastLineNonEmpty) WriteLogLine("");
}

void WriteLogRule(char fill) { WriteLogLine(std::string(kLogRuleWidth, fill)); }

void CloseLog() {
  if (!EngineState.LogOpen) return;
  std::string equals(kLogRuleWidth, '=');
  std::string pluses(kLogRuleWidth, '+');
  int code = 0;
  auto put = [&code](std::string_view text) {
    int result = PutLine(text);
    if (code == 0) code = result;
  };
  if (Log.lastLineNonEmpty) put("");
  put(equals);
  put("Processing ended " + NowText());
  put(equals);
  if (EngineState.ErrorRaised) {
    put("");
    put(pluses);
    put("Processing ended with an error condition -- see " + EngineInfo.ErrorLogFileName);
    put(pluses);
  }
  int closeCode = Log.file.Close();
  Log.pending = false;
  EngineState.LogOpen = false;
  if (code == 0) code = closeCode;
  if (code != 0) RaiseLogWriteError(code);
}

void DiscardLog() {
  Log.file.Close();
  Log.pending = false;
  Log.lastLineNonEmpty = false;
  EngineState.LogOpen = false;
}

void LogMsg(std::span<const std::string> parms) {
  EngineState.CurrentCommand = kCmdLogMsg;
  WriteLogLine(Joined(parms));
}

void LogMsgLF() {
  EngineState.CurrentCommand = kCmdLogMsgLF;
  LogBlankLine();
}

void LogDb(std::span<const std::string> parms) {
  EngineState.CurrentCommand = kCmdLogDb;
  // "a" and "b" give "|a|b|", a single empty parameter gives "||", and no parameters give "|".
  std::string line = "|";
  for (const std::string& parm : parms) line.append(parm).append("|");
  WriteLogLine(line);
}

void ShowNote(std::span<const std::string> parms) {
  EngineState.CurrentCommand = kCmdShowNote;
  EngineState.Note = Joined(parms);
}

}  // namespace loom
