// Reading a script: the file into logical lines (continuations, comments, scrambled lines) and a
// logical line into items (literals, numbers, words, comparators, variable references).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script/model.h"

namespace loom {

// Receives the grammar errors of the readers; Fail raises the compilation error that quotes the
// line and never returns.
class CompileErrorSink {
 public:
  virtual ~CompileErrorSink() = default;
  [[noreturn]] virtual void Fail(std::string_view message) = 0;
};

// Cuts a script's text into logical lines. Physical lines end at CR LF, LF or a lone CR and are
// counted from 1. Each is descrambled when a code is given (the header first removed from line
// 1), then trimmed of blanks and control characters at both ends. An empty line or a comment
// (first character ";") ends the logical line being built; a line whose text after its first
// ">>" is empty or a comment continues into the next physical line; anything else ends the
// logical line. Pieces are joined with one blank. In the finished line every tab and every byte
// 160 is a blank.
class LogicalLineReader {
 public:
  // text and code must outlive the reader (the caller wipes the code afterwards). With a
  // non-empty code, the lines are descrambled with it and the first headerLength bytes of line 1
  // are skipped.
  explicit LogicalLineReader(std::string_view text, std::string_view code = {}, size_t headerLength = 0);

  // The next logical line that holds text: its number (of its first physical line) and text.
  // False at the end of the file.
  bool Next(int& lineNumber, std::string& line);

  // The number of physical lines read so far.
  int PhysicalLineCount() const { return physicalNumber_; }

 private:
  bool NextPhysical(std::string_view& line);

  std::string_view text_;
  size_t position_ = 0;
  int physicalNumber_ = 0;
  std::string_view code_;
  size_t headerLength_ = 0;
  std::string descrambled_;
};

// Where an item is read: a comparator position reads "=" as a comparator and not as the command;
// the second parameter of Calc and CalcReal must be an arithmetic operator.
enum class ItemContext { kNormal, kComparator, kCalcOperator };

inline constexpr char kItemCommand = 'C';  // Kind of a command item

// One item of a line. Text is the item as written (a view into the line).
struct TItem {
  char Kind = 0;          // kParmLiteral, kParmVariable, kParmElement, kParmComparator or kItemCommand
  uint8_t Command = 0;    // for a command item
  std::string_view Text;
  bool HasRange = false;  // a variable reference with a [range] suffix (even [0 n])
  TParm Parm;             // for the value items; Next is unused
};

// The word used in messages for an item's kind: "array", "command", "literal", "variable", and
// "undefined" for a comparator word.
const char* ItemKindWord(char kind);

// The command code of a word (any letter case), or 0 when it names no command. "(undetermined)"
// and "(unknown)" are no commands.
uint8_t FindCommandCode(std::string_view word);

// Reads the items of one logical line from left to right. Literals, comparators and numbers
// become unnamed values of the script; variable references are looked up and created with
// GetVariable (counted, except constant-index elements). Errors go to the sink.
class ItemReader {
 public:
  ItemReader(TScriptModel& script, std::string_view line, CompileErrorSink& errors)
      : script_(script), line_(line), errors_(errors) {}

  // Reads the next item; false when only blanks or a comment remain.
  bool Next(ItemContext context, TItem& item);

 private:
  void ReadLiteral(TItem& item);
  void ReadWord(ItemContext context, TItem& item);
  void ReadReference(TItem& item);
  void ReadDecimalPiece(std::string& text);
  void ReadHexPiece(std::string& text);
  [[noreturn]] void Fail(std::string_view message) {
    errors_.Fail(message);
    std::abort();  // Fail never returns
  }

  TScriptModel& script_;
  std::string_view line_;
  CompileErrorSink& errors_;
  size_t position_ = 0;
};

}  // namespace loom
