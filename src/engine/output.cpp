// The output file: name rules, backup, New and Append opening, buffered writing and closing.
#include "engine/output.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "engine/buffered_file.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"

namespace loom {

namespace {

// The output beside EngineState: the open file with its buffer, and the two marks that scripts
// do not see directly.
struct TOutputWriter {
  TBufferedFile file;
  bool noOutput = false;
  bool clipboard = false;
};

TOutputWriter Writer;

// The input OpenEngine is about to open, before the output (and its backup) is made.
std::string PendingInputName;

// Whether name is the input file being read or about to be read. Deleting it to make room for a
// backup (a task reading report.bak into report.txt) would lose the input, and the task would
// then read the old output in its place.
bool IsInputFile(const std::string& name) {
  std::string input = !PendingInputName.empty() ? PendingInputName
                      : EngineState.InputOpen   ? EngineState.ActualIFN
                                                : std::string();
  if (input.empty()) return false;
  std::optional<FileInfo> info = GetFileInfo(input);  // the name on disk, in any letter case
  if (!info) return false;
  std::error_code error;
  return std::filesystem::equivalent(name, info->name, error) && !error;
}

bool IsTextOutput() {
  auto kind = static_cast<InputKind>(EngineState.OutputType);
  return kind == InputKind::Text || kind == InputKind::TextLF || kind == InputKind::TextCR;
}

// Renames an existing regular output file to its backup name, replacing an older backup. A name
// of one of the process's own streams (/dev/stdout while it goes to a file) is no file of its own:
// renaming it would take the link away and write the output beside the stream.
void MakeOutputBackup() {
  std::optional<FileInfo> existing = GetFileInfo(EngineState.ActualOFN);
  if (!existing || !existing->isRegular || IsProcessStreamName(EngineState.ActualOFN)) return;
  std::string backup = BackupName(EngineState.ActualOFN);
  // A name whose last extension is "bak" (x.y.bak) is its own backup name: deleting the older
  // backup would delete the output itself, with nothing left to rename. Such a file is replaced
  // without a backup.
  std::optional<FileInfo> older = GetFileInfo(backup);
  if (older && older->name == existing->name) return;
  if (older && IsInputFile(older->name)) {
    RaiseEngineError(kCatFileProblem, "Could not delete the existing copy of " + backup,
                     IoErrorText(IoCodeFromErrno(EACCES)));
  }
  if (FileExists(backup)) {
    if (int code = RemoveFile(backup)) {
      RaiseEngineError(kCatFileProblem, "Could not delete the existing copy of " + backup, IoErrorText(code));
    }
  }
  if (int code = RenameFile(existing->name, backup)) {
    RaiseEngineError(kCatFileProblem, "Could not rename " + EngineState.ActualOFN + " to " + backup,
                     IoErrorText(code));
  }
}

// Opens ActualOFN for appending: a regular file is continued at its end, or over a final code
// 26 for the text types; a missing file is created; a special file or a stream of the process is
// opened as it is.
int OpenForAppend(File& file) {
  std::optional<FileInfo> existing = GetFileInfo(EngineState.ActualOFN);
  if (!existing || !existing->isRegular || IsProcessStreamName(EngineState.ActualOFN)) {
    return file.Open(EngineState.ActualOFN, File::Mode::kAppend);
  }
  if (int code = file.Open(existing->name, File::Mode::kReadWrite)) return code;
  std::optional<uint64_t> size = file.Size();
  if (!size) return file.LastCode();
  uint64_t position = *size;
  if (IsTextOutput() && position > 0) {
    char last = 0;
    if (int code = file.Seek(position - 1)) return code;
    std::optional<size_t> got = file.Read(&last, 1);
    if (!got) return file.LastCode();
    if (*got == 1 && last == 26) --position;
  }
  return file.Seek(position);
}

}  // namespace

void SetPendingInputName(std::string name) { PendingInputName = std::move(name); }

std::string ResolveOutputName(std::string_view name) {
  if (name.empty()) return std::string();
  if (HasFolder(name)) return ToNativeSeparators(name);
  const std::string& folder =
      EngineInfo.UseDefaultOutputFolder ? EngineInfo.DefaultOutputFolder : HomeFolder();
  return WithTrailingSeparator(folder) + std::string(name);
}

std::string FallbackOutputName() { return HomeFolder() + "ParseOut.txt"; }

std::string BackupName(std::string_view fullName) {
  size_t nameStart = fullName.find_last_of("/\\");
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = fullName.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return std::string(fullName) + ".bak";
  return std::string(fullName.substr(0, dot + 1)) + "bak";
}

namespace {

// What an output name and mode ask for: the full name and how it is opened.
struct TOutputTarget {
  std::string fullName;  // "None" when there is no output
  bool appending = false;
  bool noOutput = false;
  bool clipboard = false;
};

TOutputTarget DecideOutput(std::string_view givenName, std::string_view mode) {
  TOutputTarget target;
  std::string name(givenName.empty() ? std::string_view("None") : givenName);
  target.appending = MatchSingleOption(mode, kOutputModeOptions) == '+';
  if (!name.empty() && name[0] == '+') {
    target.appending = true;
    name.erase(0, 1);
    // "+" alone stands for the default output name, which may itself be None or the clipboard:
    // those keep their meaning instead of naming a file "None" or "Clipboard".
    if (name.empty()) name = EngineInfo.DefaultOFN;
  }
  if (UpperCase1252(name) == "NONE") {
    target.noOutput = true;
    target.fullName = "None";
    return target;
  }
  if (name.empty()) name = ResolveOutputName(EngineInfo.DefaultOFN);
  if (name.empty() || name.find_first_of("?*;") != std::string::npos) name = FallbackOutputName();
  target.clipboard = UpperCase1252(name) == "CLIPBOARD";
  // The clipboard file lives in the home folder with the other files of the program.
  target.fullName = target.clipboard ? HomeFolder() + std::string(kClipboardOutputFile) : ResolveOutputName(name);
  return target;
}

}  // namespace

std::string PlannedOutputName(std::string_view name) { return DecideOutput(name, "New").fullName; }

void OpenOutputFile(std::string_view name, std::string_view mode) {
  CloseOutputFile();
  TOutputTarget target = DecideOutput(name, mode);
  EngineState.AppendingOutput = target.appending ? "Y" : "N";
  Writer.noOutput = target.noOutput;
  // "None" also clears the clipboard mark, so that CloseEngine never reads "None" back.
  Writer.clipboard = target.clipboard;
  EngineState.ClipboardOutput = target.clipboard ? "Y" : "N";
  EngineState.ActualOFN = target.fullName;
  if (target.noOutput) return;

  if (!target.appending && !target.clipboard) MakeOutputBackup();

  File file;
  int code = target.appending ? OpenForAppend(file) : file.Open(EngineState.ActualOFN, File::Mode::kWrite);
  if (code != 0) RaiseEngineError(kCatFileProblem, "Could not create " + EngineState.ActualOFN, IoErrorText(code));
  Writer.file.Attach(std::move(file));
  EngineState.OutputOpen = true;
}

bool OutputIsNone() { return Writer.noOutput; }

void WriteOutput(std::string_view bytes) {
  if (Writer.noOutput || bytes.empty()) return;
  if (!Writer.file.IsOpen()) RaiseInternalError("QE-OW", "Output file not open");
  if (int code = Writer.file.Write(bytes)) RaiseOutputWriteError(code);
  EngineState.BytesOut += static_cast<int64_t>(bytes.size());
  AssignIntegerText(EngineState.BytesOutCount, EngineState.BytesOut);
}

void WriteOutputLineBytes(std::string_view text, std::string_view recordEnd) {
  if (Writer.noOutput) return;
  if (!Writer.file.IsOpen()) RaiseInternalError("QE-OW", "Output file not open");
  if (!text.empty()) {
    if (int code = Writer.file.Write(text)) RaiseOutputWriteError(code);
    EngineState.BytesOut += static_cast<int64_t>(text.size());
  }
  if (int code = Writer.file.Write(recordEnd)) {
    AssignIntegerText(EngineState.BytesOutCount, EngineState.BytesOut);
    RaiseOutputWriteError(code);
  }
  EngineState.BytesOut += static_cast<int64_t>(recordEnd.size());
  AssignIntegerText(EngineState.BytesOutCount, EngineState.BytesOut);
}

void FlushOutputFile() {
  if (!Writer.file.IsOpen()) return;
  if (int code = Writer.file.Flush()) RaiseOutputWriteError(code);
}

int CloseOutputFileQuietly() {
  EngineState.OutputOpen = false;
  return Writer.file.Close();
}

void DiscardOutput() {
  CloseOutputFileQuietly();
  Writer.noOutput = false;
  Writer.clipboard = false;
}

void CloseOutputFile() {
  if (int code = CloseOutputFileQuietly()) RaiseOutputWriteError(code);
}

void RaiseOutputWriteError(int code) {
  RaiseEngineError(kCatFileProblem, "Could not write to " + EngineState.ActualOFN, IoErrorText(code));
}

TClipboardHandOver HandOverClipboardOutput() {
  TClipboardHandOver result;
  if (!Writer.clipboard) return result;
  int code = 0;
  std::optional<std::string> text = ReadWholeFile(EngineState.ActualOFN, &code);
  if (!text) {
    result.readBackCode = code != 0 ? code : 2;
    return result;
  }
  Host& host = CurrentHost();
  host.SetClipboardText(*text);
  result.handOverCode = host.ClipboardWriteError();
  return result;
}

void RaiseClipboardError(const TClipboardHandOver& failure) {
  if (failure.readBackCode != 0) {
    RaiseEngineError(kCatFileProblem, "Could not re-open clipboard temporary file", IoErrorText(failure.readBackCode));
  }
  RaiseEngineError(kCatFileProblem, "Could not hand the output over to the clipboard",
                   IoErrorText(failure.handOverCode));
}

}  // namespace loom
