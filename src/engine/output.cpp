// The output file: name rules, backup, New and Append opening, buffered writing and closing.
#include "engine/output.h"

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/buffered_file.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/input.h"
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
  bool clipboard = false;  // the clipboard as a text, handed over when the engine closes (not
                           // the host's clipboard stream, which is written as the task goes)
  // A replaced output is written under temporaryName, which takes finalName when the output is
  // closed; the regular file that was there (existingName, empty when none) becomes backupName
  // (empty: no backup) at that moment. Until then the old output and its backup are untouched,
  // so a run that dies leaves them as they were.
  std::string temporaryName;
  std::string finalName;
  std::string existingName;
  std::string backupName;
};

TOutputWriter Writer;

// $BytesOutCount as this writer last wrote it, and the byte count it stands for. A write raises
// the text in place by the bytes just written while it still reads so (a script may have set
// the variable) and the count it stands for is the one before the write; otherwise the text is
// made anew from BytesOut.
struct TCountText {
  char digits[24] = {};
  size_t size = 0;
  int64_t value = -1;
};

TCountText ShownCount;

// Adds added to the decimal digits in place, in both copies of them (kept and shown); false
// when the sum needs one digit more (the digits are then spoiled, and the caller makes them anew).
bool AddToDigits(char* kept, char* shown, size_t size, uint64_t added) {
  size_t i = size;
  while (added != 0) {
    if (i == 0) return false;
    --i;
    auto digit = static_cast<unsigned>(kept[i] - '0') + static_cast<unsigned>(added % 10);
    added /= 10;
    if (digit >= 10) {
      digit -= 10;
      ++added;
    }
    kept[i] = static_cast<char>('0' + digit);
    shown[i] = kept[i];
  }
  return true;
}

// Makes $BytesOutCount anew from BytesOut, and keeps a copy of it.
[[gnu::noinline]] void MakeBytesOutCountAnew() {
  std::string& text = EngineState.BytesOutCount;
  AssignIntegerText(text, EngineState.BytesOut);
  ShownCount.size = text.size();
  std::copy(text.begin(), text.end(), ShownCount.digits);
  ShownCount.value = EngineState.BytesOut;
}

// Whether $BytesOutCount still reads as this writer wrote it, for the count before added bytes.
inline bool ShownCountHolds(const std::string& text, size_t added) {
  return ShownCount.value + static_cast<int64_t>(added) == EngineState.BytesOut && text.size() == ShownCount.size &&
         SameBytes(text, std::string_view(ShownCount.digits, ShownCount.size));
}

// AdvanceBytesOutCount for the steps it does not take inline.
[[gnu::noinline]] void AdvanceBytesOutCountSlowly(size_t added) {
  std::string& text = EngineState.BytesOutCount;
  if (ShownCountHolds(text, added) && AddToDigits(ShownCount.digits, text.data(), ShownCount.size, added)) {
    ShownCount.value = EngineState.BytesOut;
    return;
  }
  MakeBytesOutCountAnew();
}

// Brings $BytesOutCount up to BytesOut after added bytes were counted into BytesOut. A line adds
// less than 100 bytes most of the time: such a sum changes the last two digits and carries at
// most one into the digits before them, which is done here inline.
inline void AdvanceBytesOutCount(size_t added) {
  std::string& text = EngineState.BytesOutCount;
  const size_t size = ShownCount.size;
  if (added >= 100 || size < 2 || !ShownCountHolds(text, added)) {
    AdvanceBytesOutCountSlowly(added);
    return;
  }
  char* const kept = ShownCount.digits;
  char* const shown = text.data();
  auto low = static_cast<unsigned>(kept[size - 2] - '0') * 10 + static_cast<unsigned>(kept[size - 1] - '0') +
             static_cast<unsigned>(added);
  if (low >= 100) {
    low -= 100;
    size_t i = size - 2;  // the carry goes into the digits before i
    for (;;) {
      if (i == 0) {
        MakeBytesOutCountAnew();  // one digit more
        return;
      }
      --i;
      if (kept[i] != '9') break;
      kept[i] = shown[i] = '0';
    }
    kept[i] = shown[i] = static_cast<char>(kept[i] + 1);
  }
  kept[size - 2] = shown[size - 2] = static_cast<char>('0' + low / 10);
  kept[size - 1] = shown[size - 1] = static_cast<char>('0' + low % 10);
  ShownCount.value = EngineState.BytesOut;
}

// Whether name is the open input file. Deleting it to make room for a backup (a task reading
// report.bak into report.txt) would lose the input.
bool IsInputFile(const std::string& name) {
  if (!EngineState.InputOpen || EngineState.ActualIFN.empty()) return false;
  std::optional<FileInfo> info = GetFileInfo(EngineState.ActualIFN);  // the name on disk, in any letter case
  if (!info) return false;
  std::error_code error;
  return std::filesystem::equivalent(name, info->name, error) && !error;
}

bool IsTextOutput() {
  auto kind = static_cast<InputKind>(EngineState.OutputType);
  return kind == InputKind::Text || kind == InputKind::TextLF || kind == InputKind::TextCR;
}

[[noreturn]] void RaiseBackupBlocked(const std::string& backup, int code) {
  RaiseEngineError(kCatFileProblem, "Could not delete the existing copy of " + backup, IoErrorText(code));
}

// Decides what a replaced output becomes when it is closed: the final name, the regular file
// that was there and the backup name. Everything that can be known to fail is refused here,
// before anything is written: an older backup that is the input or a folder, a file that may not
// be written. A link is written through to the file it leads to, which is then the one backed up
// (beside itself), so the link stays a link.
void PlanReplacement(const std::optional<FileInfo>& existing) {
  Writer.finalName = ResolveNewName(EngineState.ActualOFN);
  Writer.existingName.clear();
  Writer.backupName.clear();
  if (!existing) return;
  if (existing->isLink) Writer.finalName = LinkTarget(existing->name);
  if (::access(existing->isLink ? Writer.finalName.c_str() : existing->name.c_str(), W_OK) != 0) {
    RaiseEngineError(kCatFileProblem, "Could not create " + EngineState.ActualOFN,
                     IoErrorText(IoCodeFromErrno(errno)));
  }
  Writer.existingName = existing->isLink ? Writer.finalName : existing->name;
  std::string backup = BackupName(existing->isLink ? Writer.finalName : EngineState.ActualOFN);
  // A name whose last extension is "bak" (x.y.bak) is its own backup name: such a file is
  // replaced without a backup, under the name it has.
  std::optional<FileInfo> older = GetFileInfo(backup);
  if (older && older->name == Writer.existingName) {
    Writer.finalName = Writer.existingName;
    return;
  }
  if (older && IsInputFile(older->name)) RaiseBackupBlocked(backup, IoCodeFromErrno(EACCES));
  if (older && older->isFolder) {
    RaiseEngineError(kCatFileProblem, "Could not rename " + EngineState.ActualOFN + " to " + backup,
                     IoErrorText(IoCodeFromErrno(EISDIR)));
  }
  Writer.backupName = backup;
}

// Opens the temporary file of a replaced output. It is locked while it is written, so that two
// tasks writing the same output in two home folders never write into one file; a temporary file
// that is not locked is left over from a run that died, and is taken over.
int OpenTemporary(File& file, const std::optional<FileInfo>& existing) {
  const std::string temporary = TemporaryOutputName(Writer.finalName);
  if (int code = file.Open(temporary, File::Mode::kCreate)) return code;
  int code = file.TryLock();
  // Only a leftover with content is truncated: on ext4 a truncation to zero makes the close start
  // writing the whole new output to the disk and wait for it (the safeguard for files replaced
  // by truncating them), which the rename of a fresh temporary file does not need.
  if (code == 0 && file.Size().value_or(1) != 0) code = file.Truncate();
  if (code == 0 && existing) CopyOwnerAndMode(*existing, temporary);
  if (code != 0) {
    file.Close();
    if (code != kIoLocked) RemoveFile(temporary);
    return code;
  }
  Writer.temporaryName = temporary;
  return 0;
}

// Puts a replaced output in place: the old file becomes the backup (an older backup in another
// letter case gives way), then the temporary file takes the output's name. A failed backup
// leaves the old output as it was and drops the new one.
TOutputCloseFailure CommitReplacement() {
  TOutputCloseFailure failure;
  std::string temporary = std::exchange(Writer.temporaryName, std::string());
  if (temporary.empty()) return failure;
  auto fail = [&](std::string headline, int code) {
    RemoveFile(temporary);
    failure.headline = std::move(headline);
    failure.code = code;
    return failure;
  };
  if (!Writer.existingName.empty() && !Writer.backupName.empty() && FileExists(Writer.existingName)) {
    std::optional<FileInfo> older = GetFileInfo(Writer.backupName);
    if (older && IsInputFile(older->name)) {
      return fail("Could not delete the existing copy of " + Writer.backupName, IoCodeFromErrno(EACCES));
    }
    // The rename replaces an older backup of exactly the backup name; one in another letter
    // case is deleted first.
    if (older && older->name != ResolveNewName(Writer.backupName)) {
      if (int code = RemoveFile(older->name)) {
        return fail("Could not delete the existing copy of " + Writer.backupName, code);
      }
    }
    if (int code = RenameFile(Writer.existingName, Writer.backupName)) {
      return fail("Could not rename " + EngineState.ActualOFN + " to " + Writer.backupName, code);
    }
  }
  if (int code = RenameFile(temporary, Writer.finalName)) {
    failure.headline = "Could not rename " + temporary + " to " + Writer.finalName;
    failure.code = code;
  }
  return failure;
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

std::string ResolveOutputName(std::string_view name) {
  if (name.empty()) return std::string();
  if (HasFolder(name)) return ToNativeSeparators(name);
  const std::string& folder =
      EngineInfo.UseDefaultOutputFolder ? EngineInfo.DefaultOutputFolder : HomeFolder();
  return WithTrailingSeparator(folder) + std::string(name);
}

std::string TemporaryOutputName(std::string_view fullName) {
  size_t nameStart = fullName.find_last_of('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  return std::string(fullName.substr(0, nameStart)) + ".~" + std::string(fullName.substr(nameStart)) + ".tmp";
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
  bool stream = false;  // the clipboard is the host's stream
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
  target.stream = target.clipboard && CurrentHost().ClipboardOutputStream() >= 0;
  // The clipboard file lives in the home folder with the other files of the program.
  if (target.stream) {
    target.fullName = kClipboardStreamName;
  } else {
    target.fullName = target.clipboard ? HomeFolder() + std::string(kClipboardOutputFile) : ResolveOutputName(name);
  }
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
  Writer.clipboard = target.clipboard && !target.stream;
  EngineState.ClipboardOutput = target.clipboard ? "Y" : "N";
  EngineState.ActualOFN = target.fullName;
  if (target.noOutput) return;

  File file;
  int code = 0;
  if (target.stream) {
    // Standard output is continued wherever it stands, whether the script asked to append or
    // not: what went out before cannot be taken back.
    code = file.OpenDescriptor(CurrentHost().ClipboardOutputStream(), kClipboardStreamName);
  } else if (target.appending) {
    code = OpenForAppend(file);
  } else {
    std::optional<FileInfo> existing = GetFileInfo(EngineState.ActualOFN);
    // Devices, FIFOs, folders (which fail to open), the process's own streams (/dev/stdout while
    // it goes to a file: renaming would take the link away) and links that lead to no file yet
    // (the file they name is created) are opened as they are.
    const bool inPlace = target.clipboard ||
                         (existing && (!existing->isRegular || IsProcessStreamName(EngineState.ActualOFN))) ||
                         (!existing && IsSymbolicLink(EngineState.ActualOFN));
    if (inPlace) {
      code = file.Open(EngineState.ActualOFN, File::Mode::kWrite);
    } else {
      PlanReplacement(existing);
      code = OpenTemporary(file, existing);
    }
  }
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
  AdvanceBytesOutCount(bytes.size());
}

void WriteOutputLineBytes(std::string_view text, std::string_view recordEnd) {
  if (Writer.noOutput) return;
  if (!Writer.file.IsOpen()) RaiseInternalError("QE-OW", "Output file not open");
  if (Writer.file.WriteBothIfRoom(text, recordEnd)) {
    const size_t added = text.size() + recordEnd.size();
    EngineState.BytesOut += static_cast<int64_t>(added);
    AdvanceBytesOutCount(added);
    return;
  }
  if (!text.empty()) {
    if (int code = Writer.file.Write(text)) RaiseOutputWriteError(code);
    EngineState.BytesOut += static_cast<int64_t>(text.size());
  }
  if (int code = Writer.file.Write(recordEnd)) {
    AdvanceBytesOutCount(text.size());
    RaiseOutputWriteError(code);
  }
  EngineState.BytesOut += static_cast<int64_t>(recordEnd.size());
  AdvanceBytesOutCount(text.size() + recordEnd.size());
}

bool WriteOutputLineParts(std::span<const std::string* const> parts, size_t size, std::string_view recordEnd) {
  if (Writer.noOutput || !Writer.file.IsOpen()) return false;
  const size_t added = size + recordEnd.size();
  char* at = Writer.file.Reserve(added);
  if (at == nullptr) return false;
  for (const std::string* part : parts) {
    CopyShortBytes(at, *part);
    at += part->size();
  }
  // A record end is one byte or two (CR LF).
  at[0] = recordEnd[0];
  if (recordEnd.size() == 2) at[1] = recordEnd[1];
  EngineState.BytesOut += static_cast<int64_t>(added);
  AdvanceBytesOutCount(added);
  return true;
}

void FlushOutputFile() {
  if (!Writer.file.IsOpen()) return;
  if (int code = Writer.file.Flush()) RaiseOutputWriteError(code);
}

TOutputCloseFailure CloseOutputFileQuietly() {
  EngineState.OutputOpen = false;
  TOutputCloseFailure failure;
  if (int code = Writer.file.Close()) {
    failure.writeFailed = true;
    failure.code = code;
  }
  // The output takes its place whatever happened, as it would have had it been written in
  // place: after an error or a cancel the partial output is there to be looked at.
  TOutputCloseFailure committed = CommitReplacement();
  return failure ? failure : committed;
}

void AbandonOutputFile() {
  EngineState.OutputOpen = false;
  Writer.file.Close();
  std::string temporary = std::exchange(Writer.temporaryName, std::string());
  if (!temporary.empty()) RemoveFile(temporary);
}

void DiscardOutput() {
  AbandonOutputFile();
  Writer.noOutput = false;
  Writer.clipboard = false;
}

void CloseOutputFile() {
  if (TOutputCloseFailure failure = CloseOutputFileQuietly()) RaiseOutputCloseError(failure);
}

void RaiseOutputWriteError(int code) {
  // Whatever was written before the failure stays in the output, which is then incomplete.
  RaiseEngineError(kCatFileProblem, "Could not write to " + EngineState.ActualOFN,
                   IoErrorText(code) + "\r\nOutput may be incomplete");
}

void RaiseOutputCloseError(const TOutputCloseFailure& failure) {
  if (failure.writeFailed) RaiseOutputWriteError(failure.code);
  RaiseEngineError(kCatFileProblem, failure.headline, IoErrorText(failure.code));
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
