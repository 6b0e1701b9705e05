// The error file and the error report shown to the user.
#include "engine/error_report.h"

#include "common/file_helpers.h"
#include "common/messages.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"

namespace loom {

namespace {

// Builds the error file from EngineState and EngineInfo, writes it, and then tells the user
// through the current host. ShowErrorReport drives the rest: ErrorFileName gives the target,
// ErrorFileText the content, and the write result together with the close mode decides whether
// anything is shown. File and dialog take category, description and code from the same
// LastErrorRow, so they agree. The engine records are only read here, so they must still describe
// the failed task when a report is made.
TCloseMode closeMode = TCloseMode::None;

constexpr std::string_view kRule =
    "--------------------------------------------------------------------------------";  // 80 hyphens
static_assert(kRule.size() == 80);

constexpr std::string_view kNullText = "[Null]";

// Puts a blank line before each section but the first, so the text starts with a rule whichever
// section comes first.
void AddSection(std::string& text, std::string_view title) {
  if (!text.empty()) text += "\r\n";
  text.append(kRule).append("\r\n").append(title).append("\r\n").append(kRule).append("\r\n\r\n");
}

// A labelled row; rows without a value are left out.
void AddRow(std::string& text, std::string_view label, std::string_view value) {
  if (value.empty()) return;
  text.append(LabelledValue(label, value, kNullText)).append("\r\n");
}

// A labelled row that shows "[Null]" for an empty value.
void AddNameRow(std::string& text, std::string_view label, std::string_view value) {
  text.append(LabelledValue(label, value, kNullText)).append("\r\n");
}

// The report as it is written and shown: control characters other than tab, CR and LF (a NUL
// of a binary record among them) in caret notation, ^@ for NUL and ^[ for ESC, so that a quoted
// record neither makes the error file a binary file nor sends control sequences to a terminal.
std::string Printable(std::string_view message) {
  std::string text;
  text.reserve(message.size());
  for (char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && c != '\t' && c != '\r' && c != '\n') || byte == 127) {
      text.push_back('^');
      text.push_back(static_cast<char>(byte ^ 0x40));
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// A category at or above kErrorCategoryCount would index past the table, so it falls back to the
// kCatInternal row.
const TEngineErrorInfo& LastErrorRow() {
  uint8_t category = EngineState.LastErrorCategory;
  return EngineErrors[category < kErrorCategoryCount ? category : uint8_t{kCatInternal}];
}

}  // namespace

TCloseMode CloseMode() { return closeMode; }

void SetCloseMode(TCloseMode mode) { closeMode = mode; }

std::string ErrorFileName() {
  std::string name = EngineInfo.ErrorLogFileName;
  if (name.empty()) name = EngineInfo.ProjectName + "-Error.txt";
  return InHomeFolder(name);
}

std::string ErrorLocationRows(std::string_view processingStep) {
  SetLabelLayout(26, '.', 0);
  std::string rows;
  AddRow(rows, "Processing step", processingStep);
  AddRow(rows, "Input File Name", EngineState.ActualIFN);
  if (EngineState.ReadLines != "0") AddRow(rows, "Records Read", EngineState.ReadLines);
  return rows;
}

std::string ErrorFileText(std::string_view givenMessage) {
  SetLabelLayout(26, '.', 0);
  const std::string message = Printable(givenMessage);
  std::string text;
  if (!message.empty()) {
    const LocalDateTime now = CurrentHost().Now();
    AddSection(text, "Error Details (" + ShortDateText(now) + " " + LongTimeText(now) + ")");
    text.append(message).append("\r\n");
  }

  AddSection(text, "File Information");
  AddNameRow(text, "Input File Name", EngineState.ActualIFN);
  if (EngineState.ReadLines != "0") AddRow(text, "Records Read", EngineState.ReadLines);
  AddNameRow(text, "Output File Name", EngineState.ActualOFN);

  if (EngineState.LastErrorCategory != kCatSuccess) {
    const TEngineErrorInfo& row = LastErrorRow();
    AddSection(text, "Diagnostic Description");
    AddRow(text, "Error category", row.Category);
    AddRow(text, "Description", row.Description);
    AddRow(text, "Error code", IntegerText(row.ErrorCode));
    AddRow(text, "Processing step", ErrorLocation());
    AddRow(text, "Test mode", EngineState.TestModeOn ? "On" : "Off");
  }

  AddSection(text, "Program Information");
  AddRow(text, "Project", EngineInfo.ProjectName);
  AddRow(text, "Program Version", EngineInfo.Version);
  AddRow(text, "Dataloom Engine", TEngineIdentity::Version);
  AddRow(text, "Scripting Engine", kScriptingEngineVersion);
  AddRow(text, "User Interface", std::string(kUserInterfaceVersion) + " (" + std::string(kUserInterfaceCode) + ")");
  text.append("\r\n");
  return text;
}

void ShowErrorReport(std::string_view message, bool withDialog) {
  const std::string fileName = ErrorFileName();
  const int code = WriteWholeFile(fileName, ErrorFileText(message));
  if (code == 0 && CloseMode() == TCloseMode::Always) return;

  // A report whose file could not be written is shown in any case, with the reason: otherwise
  // nothing at all would be left of it.
  std::string shown = Printable(message);
  if (code != 0) {
    if (!shown.empty()) shown += "\r\n\r\n";
    shown += "The error file " + fileName + " could not be written: " + IoErrorText(code);
  }

  if (!withDialog) {
    ShowPlainMessage(shown);
    return;
  }
  if (EngineState.LastErrorCategory == kCatCancel) {
    if (!shown.empty()) ShowPlainMessage(shown);
    return;
  }
  const TEngineErrorInfo& row = LastErrorRow();
  ErrorReportView report;
  report.caption = EngineInfo.ProjectName + " - Error Report";
  report.message = std::move(shown);
  report.category = row.Category;
  report.description = row.Description;
  report.errorCode = IntegerText(row.ErrorCode);
  report.processingStep = ErrorLocation();
  CurrentHost().ShowErrorReportDialog(report);
}

}  // namespace loom
