// The state of the running task: one process-wide record that survives from task to task.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace loom {

struct TLookupTables;  // engine/lookup.h

// Decoded input and output type words.
enum class InputKind : char { Text = 'T', TextLF = 'L', TextCR = 'C', Delimited = 'D', Binary = 'B' };

// One saved reading position of the Bookmark command: the offset of the next unread input
// byte, and the records current when it was saved.
struct TBookmark {
  int64_t Position = 0;
  std::string Data;
  std::string PrevData;
};

struct TEngineState {
  // Status
  bool EngineOpen = false;
  bool StopRequested = false;
  bool ErrorRaised = false;
  uint8_t LastErrorCategory = 19;
  uint8_t CurrentCommand = 0;
  bool Nested = false;

  // Files and names. The "Y"/"N" texts are what scripts see; the booleans sit beside them.
  std::string IFNMask;
  std::string WildcardSpec;
  std::string Wildcarding = "N";
  std::string ActualIFN;
  std::string ActualOFN;
  std::string OutputNameGiven;
  int64_t InputFileSize = 0;
  std::string InputFileBytes;
  std::string RefusalReason;
  std::string AppendingOutput = "N";
  std::string ClipboardOutput = "N";
  std::string TestMode = "N";
  bool TestModeOn = false;

  // Record and counters
  std::string Data;
  std::string PrevData;
  std::string ReadLines;
  int64_t BytesIn = 0;
  int64_t BytesRead = 0;
  int64_t BytesOut = 0;
  std::string BytesOutCount = "0";
  std::string EndOfData = "Y";
  bool EndOfDataOn = true;

  // Steps. CurrentScriptLine is the number of the script line the executor is running
  // (0 when none); error reports name it.
  std::string StepName = "None";
  std::string Phase;
  int CurrentScriptLine = 0;

  // The option values of the task ($OptionX, $OptionY, $OptionZ).
  std::string OptionX;
  std::string OptionY;
  std::string OptionZ;

  // Reading and output settings
  InputKind InputType = InputKind::Text;
  char OutputType = 'T';
  char DelimiterChar = '\0';
  bool InputOpen = false;
  bool OutputOpen = false;
  bool LogOpen = false;
  bool Rounding = true;
  std::string Note;
  char CsvQuoteChar = '"';
  char CsvSeparator = ',';
  std::string OutCSVRec;  // the CSV record being built ($OutCSVRec)

  // The CSV builder of OutCSV (with OutCSVRec above). Kept for the whole program run;
  // ResetCsvOnOpenEngine (engine/output_csv.h) resets the widths, the quote and the default
  // separator when the engine opens. The quote may be empty and separators may be longer
  // than one character, so these are texts. A width of 0 means no limit.
  bool CsvFirstField = false;
  bool CsvEnabled = false;
  std::string CsvDefaultControl;  // empty until the first Init
  std::string CsvFieldSeparator;
  std::string CsvDefaultSeparator = ",";
  int64_t CsvMaxWidth = 0;
  int64_t CsvMinWidth = 0;
  std::string CsvQuote = "\"";

  // Bookmarks of the task, keyed by the name upper-cased by the Windows-1252 table (names
  // ignore letter case). Created by the first Bookmark Save; CloseEngine clears them.
  std::map<std::string, TBookmark> Bookmarks;

  // The case control of If, Begin and Again conditions, and of Que without a fourth
  // parameter: the text CompareCtrl stored (engine/compare.h). Compiling a script puts it back
  // to "IgnoreCase" (ResetCompareControl).
  std::string CompareControl = "IgnoreCase";

  // The lookup tables of the task (engine/lookup.h): created by the first LookupFile, freed
  // by CloseEngine through ReleaseLookupTables. Empty until then.
  std::shared_ptr<TLookupTables> LookupTables;

  // Families that need more process-wide task state add a commented group of fields here.
};

extern TEngineState EngineState;

// Puts TEngineInfo and EngineState back to their program-start values. Programs call it at
// start; tests call it between cases.
void ResetEngineRecords();

// Sets the EndOfData flag and its "Y"/"N" text.
void SetEndOfData(bool flag);

// Sets the test-mode flag and its "Y"/"N" text.
void SetTestMode(bool flag);

}  // namespace loom
