// The vocabulary of the script language: command codes, names, whether a command returns a
// value, and its minimum number of parameters.
#pragma once

#include <cstdint>
#include <string_view>

namespace loom {

struct TCommandInfo {
  std::string_view Name;
  bool ReturnsValue;
  uint8_t MinParms;
};

// Command codes. Codes 1 to 77 are in ascending byte order of their names.
enum CommandCode : uint8_t {
  kCmdUndetermined = 0, kCmdAssign, kCmdAdd, kCmdAddDays, kCmdAddWeekDays, kCmdAgain,
  kCmdAlphaNumPatt, kCmdBegin, kCmdBinaryToText, kCmdBookmark, kCmdBreak, kCmdCalc,
  kCmdCalcBinary, kCmdCalcReal, kCmdCall, kCmdChange, kCmdChangeCase, kCmdCols, kCmdCompareCtrl,
  kCmdConfig, kCmdContinue, kCmdDateTimeFormat, kCmdDayOfTheWeek, kCmdDec, kCmdDone, kCmdElse,
  kCmdEnd, kCmdExit, kCmdFileDone, kCmdFileInit, kCmdFindPosn, kCmdInc, kCmdInsert, kCmdKeepChar,
  kCmdLen, kCmdLogDb, kCmdLogMsg, kCmdLogMsgLF, kCmdLookup, kCmdLookupFile, kCmdMassChange,
  kCmdNextFile, kCmdNextRecord, kCmdNextStep, kCmdNow, kCmdNumeric, kCmdOdb, kCmdOutCSV,
  kCmdOutEnd, kCmdOutFile, kCmdOutNull, kCmdOutput, kCmdOutruler, kCmdOverlay, kCmdPadded,
  kCmdParse, kCmdParseName, kCmdPlural, kCmdProcedure, kCmdQue, kCmdReadEOF, kCmdReadFor,
  kCmdReadNext, kCmdReadUntil, kCmdRewind, kCmdRounding, kCmdScanFollow, kCmdScanPosn,
  kCmdSetFromFile, kCmdShowNote, kCmdSplitCSV, kCmdStop, kCmdSub, kCmdTaskDone, kCmdTaskInit,
  kCmdTextToBinary, kCmdTrimChar, kCmdYesNo, kCmdUnknown,
};

inline constexpr int kCommandCount = 79;

// Indexed by command code; keep in code order.
extern const TCommandInfo CommandTable[kCommandCount];

// The name of a command code; codes outside the table read as "(unknown)".
std::string_view CommandName(uint8_t code);

}  // namespace loom
