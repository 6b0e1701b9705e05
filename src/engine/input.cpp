// Input files: type words, usable matches, opening the current input and the file search over
// the input specification.
#include "engine/input.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/record_reader.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"

namespace loom {

namespace {

// The search over a specification with wildcards or a list; searching while active.
struct TInputSearch {
  TSearchStack stack;
  bool active = false;
};

TInputSearch Search;

// The output OpenEngine is about to open, while it tests matches before opening it.
std::string PendingOutputName;

// A name made comparable with another name of the same file: full, links followed, on-disk
// letter case where the file exists, upper-cased.
std::string ComparableName(std::string_view name) {
  std::string resolved = ResolveExistingName(name);
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(resolved, error);
  if (!error) full = std::filesystem::weakly_canonical(full, error);
  return UpperCase1252(error ? resolved : full.string());
}

// The log file and the error file, as the engine will write them.
bool IsLogFile(const std::string& candidate) {
  std::string log = EngineInfo.LogFileName.empty() ? EngineInfo.ProjectName + "-Log.txt" : EngineInfo.LogFileName;
  std::string errors =
      EngineInfo.ErrorLogFileName.empty() ? EngineInfo.ProjectName + "-Error.txt" : EngineInfo.ErrorLogFileName;
  return candidate == ComparableName(InHomeFolder(log)) || candidate == ComparableName(InHomeFolder(errors));
}

// Copies the host's clipboard text into the temporary input file and returns the file's name.
std::string CopyClipboardToFile() {
  std::string name = HomeFolder() + std::string(kClipboardInputFile);
  Host& host = CurrentHost();
  std::string text = host.GetClipboardText();
  // LoomRun's clipboard is standard input: a read that failed is no end of the input.
  if (int code = host.ClipboardReadError()) {
    RaiseEngineError(kCatFileProblem, "Could not read the clipboard", IoErrorText(code));
  }
  if (int code = WriteWholeFile(name, text)) {
    RaiseEngineError(kCatFileProblem, "Cannot create temporary clipboard file " + name, IoErrorText(code));
  }
  return name;
}

}  // namespace

int DecodeFileType(std::string_view word) {
  std::string upper = UpperCase1252(word);
  if (upper == "DELIMITED") return 1;
  if (upper == "TEXT") return 2;
  if (upper == "TEXTLF") return 3;
  if (upper == "TEXTCR") return 4;
  if (upper == "BINARY") return 5;
  return 0;
}

bool IsUsableInputFile(std::string_view name, bool testOutput) {
  EngineState.RefusalReason = "?";
  std::string candidate = ComparableName(name);
  const std::string& output = PendingOutputName.empty() ? EngineState.ActualOFN : PendingOutputName;
  if (testOutput && output != "None" && !output.empty() && candidate == ComparableName(output)) {
    EngineState.RefusalReason = "previous output file";
    return false;
  }
  if (IsLogFile(candidate)) {
    EngineState.RefusalReason = "log file";
    return false;
  }
  std::string extension = UpperCase1252(ExtensionPart(name));
  if (extension == "BAK" || (!extension.empty() && extension[0] == '~')) {
    EngineState.RefusalReason = "backup file (BAK or ~* extension)";
    return false;
  }
  // A folder that a pattern matches is no input; reading it could only fail. Nor is a device,
  // FIFO or socket, whose reading could wait for ever; named on its own, such a file is read.
  if (std::optional<FileInfo> info = GetFileInfo(name); info && !info->isRegular) {
    EngineState.RefusalReason = info->isFolder ? "folder" : "device, FIFO or socket";
    return false;
  }
  return true;
}

void SetPendingOutputName(std::string name) { PendingOutputName = std::move(name); }

void OpenInputFile(std::string_view givenName) {
  std::string name(givenName.empty() ? std::string_view("None") : givenName);

  SetEndOfData(true);
  EngineState.BytesIn = 0;
  EngineState.BytesRead = 0;
  EngineState.Data.clear();
  EngineState.PrevData.clear();
  EngineState.Rounding = true;
  CloseInputFile();

  std::string upper = UpperCase1252(name);
  if (upper == "NONE") {
    AttachNoInput();
    EngineState.ActualIFN = "None";
    EngineState.InputFileSize = 4;
    EngineState.InputFileBytes = "0";
    SetEndOfData(false);
    return;
  }
  File file;
  const int stream = upper == "CLIPBOARD" ? CurrentHost().ClipboardInputStream() : -1;
  int code = 0;
  if (stream >= 0) {
    // The host's clipboard is a stream (LoomRun's standard input): read as it comes, no file.
    EngineState.ActualIFN = kClipboardStreamName;
    code = file.OpenDescriptor(stream, kClipboardStreamName);
  } else {
    if (upper == "CLIPBOARD") name = CopyClipboardToFile();
    EngineState.ActualIFN = ToNativeSeparators(InHomeFolder(name));
    code = file.Open(EngineState.ActualIFN, File::Mode::kRead);
  }
  if (code != 0) {
    if (code == kIoCancelled) ReportCancelled();  // a FIFO whose writer never came
    RaiseEngineError(kCatFileProblem, "Could not open " + EngineState.ActualIFN, IoErrorText(code));
  }
  std::optional<uint64_t> size = file.Size();
  if (!size) RaiseEngineError(kCatFileProblem, "Could not open " + EngineState.ActualIFN, IoErrorText(file.LastCode()));
  AttachInputFile(std::move(file));
  const bool isStream = InputIsStream();
  // A stream's size says nothing: its end is known only when a read finds it.
  EngineState.InputFileSize = isStream ? 0 : static_cast<int64_t>(*size);
  EngineState.InputFileBytes = IntegerText(EngineState.InputFileSize);
  SetEndOfData(!isStream && *size == 0);
  if (EngineState.InputType == InputKind::Binary && EngineInfo.RecLen > 0) {
    // $Data starts as a record of NUL bytes (FileInit sees it, and the first record's $PrevData).
    // No record is longer than the file: a huge $CfgRecLen must not take gigabytes (nor, for a
    // stream of unknown length, more than a megabyte).
    const uint64_t longest = isStream ? uint64_t{1} << 20 : *size;
    EngineState.Data.assign(
        static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(EngineInfo.RecLen), longest)), '\0');
  }
}

int StartInputSearch(std::string_view specification) {
  EndInputSearch();
  int code = SearchFirst(specification, kFaAnyFile, Search.stack);
  Search.active = code == 0;
  return code;
}

std::string NextUsableMatch(bool includeCurrent) {
  if (!Search.active) return std::string();
  if (includeCurrent) {
    std::string candidate = Search.stack.FullName();
    if (IsUsableInputFile(candidate, true)) return candidate;
  }
  while (SearchNext(Search.stack) == 0) {
    std::string candidate = Search.stack.FullName();
    if (IsUsableInputFile(candidate, true)) return candidate;
  }
  EndInputSearch();
  return std::string();
}

void EndInputSearch() {
  if (Search.active) Search.stack.search.Close();
  Search.active = false;
}

bool NextInputFile() {
  if (EngineState.WildcardSpec.empty()) return false;
  std::string next = NextUsableMatch(false);
  if (next.empty()) return false;
  OpenInputFile(next);
  return true;
}

}  // namespace loom
