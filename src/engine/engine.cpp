// OpenEngine and CloseEngine: the steps around every task, in their fixed order.
#include "engine/engine.h"

#include <string>

#include "common/file_names.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/lookup.h"
#include "engine/output.h"
#include "engine/output_csv.h"
#include "engine/record_reader.h"
#include "engine/self_checks.h"
#include "engine/text_edit.h"
#include "platform/codepage.h"

namespace loom {

namespace {

// Closes what a failing OpenEngine had opened, as the error leaves it. Dismissed on success.
class TOpenGuard {
 public:
  TOpenGuard() = default;
  TOpenGuard(const TOpenGuard&) = delete;
  TOpenGuard& operator=(const TOpenGuard&) = delete;
  ~TOpenGuard() {
    if (dismissed_) return;
    SetPendingOutputName(std::string());
    EndInputSearch();
    CloseInputFile();
    AbandonOutputFile();
  }
  void Dismiss() { dismissed_ = true; }

 private:
  bool dismissed_ = false;
};

void DecodeTypes() {
  int inputType = DecodeFileType(EngineInfo.InpFileType);
  if (!FileTypeKind(inputType, EngineState.InputType)) {
    RaiseEngineError(kCatFileProblem, "Unknown input file format", EngineInfo.InpFileType);
  }
  if (EngineInfo.Delimiter.size() != 1) RaiseEngineError(kCatInternal, "Invalid delimiter", EngineInfo.Delimiter);
  EngineState.DelimiterChar = EngineInfo.Delimiter[0];
  InputKind outputKind{};
  if (!FileTypeKind(DecodeFileType(EngineInfo.OutFileType), outputKind)) {
    RaiseEngineError(kCatFileProblem, "Unknown output file format", EngineInfo.OutFileType);
  }
  EngineState.OutputType = static_cast<char>(outputKind);
}

// Expands a specification with wildcards or a list to the full name of its first usable match.
std::string FirstUsableMatch(const std::string& specification) {
  int code = StartInputSearch(specification);
  if (code != 0) {
    RaiseEngineError(kCatFileProblem, "Cannot find any input files matching " + specification,
                     "Error code = " + IntegerText(code));
  }
  std::string first = NextUsableMatch(true);
  if (first.empty()) {
    RaiseEngineError(kCatFileProblem, "Cannot find any valid input files matching " + specification,
                     "The last file that matched was a " + EngineState.RefusalReason);
  }
  return first;
}

}  // namespace

void OpenEngine(std::string_view inputSpecification, std::string_view outputName) {
  // A task that was never closed leaves nothing open behind.
  EndInputSearch();
  CloseInputFile();
  CloseOutputFileQuietly();  // puts it in place, as CloseEngine would have

  // 1. Self-checks.
  RunSelfChecks();

  // 2. Reset the task fields.
  EngineState.ErrorRaised = false;
  EngineState.BytesOut = 0;
  EngineState.BytesOutCount = "0";
  EngineState.DelimiterChar = '\0';
  EngineState.StopRequested = true;
  EngineState.LastErrorCategory = kCatOpenEngineInternal;
  EngineState.EngineOpen = false;
  EngineState.IFNMask = std::string(inputSpecification);
  EngineState.OutputNameGiven = std::string(outputName);
  ResetCsvOnOpenEngine();
  EngineState.CurrentCommand = 0;
  EngineState.Phase.clear();
  EngineState.Note.clear();
  SetTestMode(EngineState.TestModeOn);

  // 3-6. Decode the settings.
  EngineState.StepName = "Open Parsing Engine (Specifications)";
  DecodeTypes();
  EngineState.StepName = "Open Parsing Engine";

  TOpenGuard guard;
  std::string specification(inputSpecification);
  // 8. Expand wildcards and lists. The output is not open yet, so the name it will be opened
  // under stands in for it when matches are tested; ActualOFN keeps its value until it opens.
  if (HasWildcardOrList(specification)) {
    EngineState.Wildcarding = "Y";
    EngineState.WildcardSpec = specification;
    SetPendingOutputName(PlannedOutputName(outputName));
    specification = FirstUsableMatch(specification);
    SetPendingOutputName(std::string());
  } else {
    EngineState.Wildcarding = "N";
    EngineState.WildcardSpec.clear();
  }

  // 10-11. The first input file, before the output: a task that cannot read its input never
  // touches the output.
  OpenInputFile(specification);

  // 9. The output, always New here (a "+" on the name still appends). Its backup never replaces
  // the open input.
  OpenOutputFile(outputName, "New");

  // 12. Open.
  guard.Dismiss();
  EngineState.StopRequested = false;
  EngineState.LastErrorCategory = kCatSuccess;
  EngineState.EngineOpen = true;
  EngineState.StepName = "After Open Engine";
}

void ResetEngineFiles() {
  EndInputSearch();
  CloseInputFile();
  DiscardOutput();
  DiscardLog();
}

void CloseEngine() {
  // 1. Input.
  EndInputSearch();
  CloseInputFile();
  // 2. Output, put in place.
  TOutputCloseFailure outputFailure = CloseOutputFileQuietly();
  // 3. Clipboard output, also after a failed step or a failed final write.
  TClipboardHandOver clipboardFailure = HandOverClipboardOutput();
  // 4. Bookmarks.
  FreeBookmarks();
  // 5. Lookup tables.
  ReleaseLookupTables();
  // 6. Closed.
  EngineState.EngineOpen = false;
  if (outputFailure) RaiseOutputCloseError(outputFailure);
  if (clipboardFailure) RaiseClipboardError(clipboardFailure);
}

}  // namespace loom
