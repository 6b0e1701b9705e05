// The command table.
#include "engine/command_table.h"

namespace loom {

// Indexed by command code. Codes 1 to 77 must stay in ascending byte order of their names
// (the engine's self-check VPCN keeps it so).
const TCommandInfo CommandTable[kCommandCount] = {
    {"(undetermined)", false, 0}, {"=", true, 1},           {"Add", true, 1},
    {"AddDays", false, 4},        {"AddWeekDays", false, 4}, {"Again", false, 0},
    {"AlphaNumPatt", true, 1},    {"Begin", false, 0},       {"BinaryToText", true, 2},
    {"Bookmark", false, 2},       {"Break", false, 0},       {"Calc", true, 3},
    {"CalcBinary", true, 3},      {"CalcReal", true, 3},     {"Call", false, 1},
    {"Change", false, 3},         {"ChangeCase", true, 1},   {"Cols", true, 2},
    {"CompareCtrl", false, 1},    {"Config", false, 0},      {"Continue", false, 0},
    {"DateTimeFormat", true, 3},  {"DayOfTheWeek", true, 3}, {"Dec", false, 1},
    {"Done", false, 0},           {"Else", false, 0},        {"End", false, 0},
    {"Exit", false, 0},           {"FileDone", false, 0},    {"FileInit", false, 0},
    {"FindPosn", true, 2},        {"Inc", false, 1},         {"Insert", false, 3},
    {"KeepChar", false, 2},       {"Len", true, 1},          {"LogDb", false, 1},
    {"LogMsg", false, 1},         {"LogMsgLF", false, 0},    {"Lookup", true, 2},
    {"LookupFile", false, 2},     {"MassChange", false, 2},  {"NextFile", false, 0},
    {"NextRecord", false, 0},     {"NextStep", false, 0},    {"Now", true, 0},
    {"Numeric", true, 1},         {"Odb", false, 1},         {"OutCSV", false, 1},
    {"OutEnd", false, 1},         {"OutFile", false, 1},     {"OutNull", false, 0},
    {"Output", false, 1},         {"Outruler", false, 1},    {"Overlay", false, 3},
    {"Padded", true, 2},          {"Parse", true, 2},        {"ParseName", false, 7},
    {"Plural", true, 2},          {"Procedure", false, 1},   {"Que", true, 3},
    {"ReadEOF", true, 0},         {"ReadFor", true, 1},      {"ReadNext", false, 0},
    {"ReadUntil", true, 1},       {"Rewind", false, 1},      {"Rounding", false, 1},
    {"ScanFollow", true, 2},      {"ScanPosn", false, 4},    {"SetFromFile", true, 1},
    {"ShowNote", false, 1},       {"SplitCSV", true, 1},     {"Stop", false, 0},
    {"Sub", true, 1},             {"TaskDone", false, 0},    {"TaskInit", false, 0},
    {"TextToBinary", true, 2},    {"TrimChar", false, 1},    {"YesNo", true, 3},
    {"(unknown)", false, 0},
};

// Looks the name up by position, so the enum, the table and kCommandCount have to change together:
// a row put in at the wrong place shifts the names of the codes after it. kCmdQue is 59, for
// example, and row 59 holds "Que". If the table had fewer rows than kCommandCount, the rest would
// be zero-filled and give an empty name. The view returned points into a string literal, so it
// stays valid for the whole run and a caller need not copy it.
std::string_view CommandName(uint8_t code) {
  // The code is unsigned, so the upper bound is the only check needed. Code 78 is kCmdUnknown
  // itself and passes the test; codes 79 to 255 fail it and are sent to that same row 78.
  return code < kCommandCount ? CommandTable[code].Name : CommandTable[kCmdUnknown].Name;
}

}  // namespace loom
