// Output, OutEnd, OutNull, Outruler and OutFile.
#include "engine/output_commands.h"

#include "common/numbers.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/file_errors.h"
#include "engine/options.h"
#include "engine/output.h"
#include "engine/record_reader.h"
#include "platform/files.h"

namespace loom {

namespace {

constexpr std::string_view kRulerPattern =
    "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8----+----9----+----0";
constexpr std::string_view kNullRuler = "----+-- OutRuler Null --+----";

void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

[[noreturn]] void RaiseFallbackTestError(int code) {
  RaiseEngineError(kCatFileProblem, "Could not test fallback output file", FileErrorText(code));
}

// After the output was closed: the fallback output file is removed when nothing was written
// to it, so a task that switches away from it leaves no empty stray file behind.
void DropEmptyFallbackOutput() {
  if (OutputIsNone() || EngineState.ActualOFN != FallbackOutputName()) return;
  File file;
  if (int code = file.Open(EngineState.ActualOFN, File::Mode::kRead)) RaiseFallbackTestError(code);
  std::optional<uint64_t> size = file.Size();
  if (!size) RaiseFallbackTestError(file.LastCode());
  if (int code = file.Close()) RaiseFallbackTestError(code);
  if (*size == 0) {
    if (int code = RemoveFile(EngineState.ActualOFN)) RaiseFallbackTestError(code);
  }
}

// The record end of the output type; empty for a type without one (DELIMITED).
std::string_view RecordEndOfType() {
  switch (static_cast<InputKind>(EngineState.OutputType)) {
    case InputKind::Text:
      return "\r\n";
    case InputKind::TextLF:
      return "\n";
    case InputKind::TextCR:
      return "\r";
    case InputKind::Binary:
      return std::string_view("\0", 1);
    case InputKind::Delimited:
      break;
  }
  return {};
}

}  // namespace

std::string_view RecordEnd() {
  const std::string_view recordEnd = RecordEndOfType();
  if (recordEnd.empty()) {
    RaiseInternalError("OutEnd", IntegerText(FileTypeNumber(static_cast<InputKind>(EngineState.OutputType))));
  }
  return recordEnd;
}

void WriteOutputLine(std::string_view text) {
  // The text goes out before the record end is decided, so an output type without one still
  // receives the text before the error.
  switch (static_cast<InputKind>(EngineState.OutputType)) {
    case InputKind::Text:
    case InputKind::TextLF:
    case InputKind::TextCR:
    case InputKind::Binary:
      WriteOutputLineBytes(text, RecordEnd());
      return;
    default:
      WriteOutput(text);
      WriteOutput(RecordEnd());
  }
}

void Output(std::string_view text) {
  EnterCommand(kCmdOutput);
  WriteOutput(text);
}

void OutEnd(std::string_view text) {
  EnterCommand(kCmdOutEnd);
  WriteOutputLine(text);
}

bool OutEndInPlace(std::span<const std::string* const> parts, size_t size) {
  EnterCommand(kCmdOutEnd);
  const std::string_view recordEnd = RecordEndOfType();
  return !recordEnd.empty() && WriteOutputLineParts(parts, size, recordEnd);
}

void OutNull() {
  EnterCommand(kCmdOutNull);
  WriteOutputLine("");
}

void Outruler(std::string_view text) {
  EnterCommand(kCmdOutruler);
  if (text.empty()) {
    WriteOutputLine(kNullRuler);
    WriteOutputLine("");
    return;
  }
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = '^';
  }
  std::string ruler;
  ruler.reserve(shown.size());
  while (ruler.size() < shown.size()) {
    ruler.append(kRulerPattern.substr(0, shown.size() - ruler.size()));
  }
  WriteOutputLine(ruler);
  WriteOutputLine(shown);
}

void OutFile(std::string_view name, std::string_view mode) {
  EnterCommand(kCmdOutFile);
  if (name.empty()) RaiseCommandError(kCatParameter, "File name cannot be null", {name, mode});
  // A mode that is not New or Append fails before anything is closed.
  MatchSingleOption(mode, kOutputModeOptions);
  CloseOutputFile();
  // Clipboard output is handed over now; once the next output is open, nothing would.
  if (TClipboardHandOver failure = HandOverClipboardOutput()) RaiseClipboardError(failure);
  DropEmptyFallbackOutput();
  OpenOutputFile(name, mode);
}

}  // namespace loom
