// Error categories, the exceptions through which errors and flow travel, and the routines
// that build every error report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace loom {

inline constexpr const char* kCrLf = "\r\n";

// One row of the error table. Rows are indexed by their number.
struct TEngineErrorInfo {
  uint8_t Number;
  const char* Category;
  const char* Description;
  int ErrorCode;
};

inline constexpr int kErrorCategoryCount = 20;

// The error table; row i has number i, and the error codes rise strictly from row to row.
extern const TEngineErrorInfo EngineErrors[kErrorCategoryCount];

// Named rows of the error table.
enum ErrorCategory : uint8_t {
  kCatSuccess = 0,
  kCatCancel = 1,
  kCatNumericExpected = 2,
  kCatReversedIndices = 3,
  kCatUnexpectedEof = 4,
  kCatUnexpectedEof2 = 5,
  kCatLookupNotFound = 6,
  kCatParameter = 7,
  kCatScript = 8,
  kCatBookmarkNotFound = 9,
  kCatOutOfContext = 10,
  kCatDataBufferExceeded = 11,
  kCatReadBufferExceeded = 12,
  kCatNotSupported = 13,
  kCatLookupFileUnusable = 14,
  kCatFileProblem = 15,
  kCatCompilation = 16,
  kCatArithmetic = 17,
  kCatOpenEngineInternal = 18,
  kCatInternal = 19,
};

// Every processing error; the message is the finished report text and the category is in
// EngineState.LastErrorCategory. Message() is the whole text: a report quotes script values,
// which may hold NUL bytes, and what() ends at the first of them.
class EParse : public std::runtime_error {
 public:
  explicit EParse(const std::string& message) : std::runtime_error(message), message_(message) {}
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};
// The Stop command; the message is the text given to Stop, or empty. Message() as for EParse.
class EParseStop : public std::runtime_error {
 public:
  explicit EParseStop(const std::string& message) : std::runtime_error(message), message_(message) {}
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};
// The NextFile command; the message is the StepName.
class ENextFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The NextRecord command; the message is "NR".
class ENextRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The NextStep command; the message is the StepName.
class ENextStep : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The marker a command may pass in place of the variable it is setting.
inline constexpr std::string_view kVariableMarker = "(<-(Variable)->)";

// A value shown in a command error report: texts as they are, integers in decimal,
// booleans as "Y" or "N".
class ReportValue {
 public:
  ReportValue(std::string_view text) : text_(text) {}
  ReportValue(const std::string& text) : text_(text) {}
  ReportValue(const char* text) : text_(text) {}
  ReportValue(int64_t number);
  ReportValue(int number) : ReportValue(static_cast<int64_t>(number)) {}
  ReportValue(bool flag) : text_(flag ? "Y" : "N") {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Sets ErrorRaised and LastErrorCategory, then raises EParse with the headline, an empty
// line and the detail.
[[noreturn]] void RaiseEngineError(uint8_t category, std::string_view headline, std::string_view detail);

// The error of the command in CurrentCommand: "Error in <name> command", the message, and
// a "Parameters:" list of the values.
[[noreturn]] void RaiseCommandError(uint8_t category, std::string_view message,
                                    std::initializer_list<ReportValue> values);
[[noreturn]] void RaiseCommandError(uint8_t category, std::string_view message,
                                    const std::vector<std::string>& values);

// The internal error (category 19) with a short identifier as headline.
[[noreturn]] void RaiseInternalError(std::string_view identifier, std::string_view detail);

// A parameter value as error reports show it: quoted, shortened past 70 characters, and the
// variable marker as "(Variable being set)".
std::string DescribeParmValue(std::string_view value);

// The name of the command in CurrentCommand, for headlines.
std::string CurrentCommandName();

// Reads a whole number; an empty text is 0. Raises category 2 naming the current command
// when the text is not a whole number.
int64_t CheckIntegerValue(std::string_view text);

// Whole-number addition ('+') or subtraction ('-') on decimal texts; empty counts as "0".
std::string AddIntegerTexts(std::string_view a, char sign, std::string_view b);

// Sets or clears the sub-step mark. Setting it while it is set is the internal error QE-IC.
void SetNested(bool flag);

// Raises category 1, "Processing cancelled".
[[noreturn]] void ReportCancelled();

// The NextFile, NextRecord and NextStep commands: check the step, then raise the exception.
[[noreturn]] void RaiseNextFile();
[[noreturn]] void RaiseNextRecord();
[[noreturn]] void RaiseNextStep();

// Where the last error happened: the script line, the compile pass, or the step name.
std::string ErrorLocation();

}  // namespace loom
