// Error table, error reports and the flow-control exceptions.
#include "engine/errors.h"

#include "common/numbers.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"

namespace loom {

// Keep in order: the row number is the position, and the codes rise strictly.
const TEngineErrorInfo EngineErrors[kErrorCategoryCount] = {
    {0, "Success", "No errors", 0},
    {1, "User action", "Cancel", 1},
    {2, "Parsing", "Numeric expected", 80},
    {3, "Parsing", "Reversed indices", 100},
    {4, "Parsing", "Unexpected EOF", 110},
    {5, "Parsing", "Unexpected EOF", 120},
    {6, "Parsing", "Lookup data not found", 130},
    {7, "Parameter", "Incorrect parameter", 140},
    {8, "Script", "Script error", 145},
    {9, "Coding", "Bookmark not found", 150},
    {10, "Coding", "Command out of context", 160},
    {11, "Parsing engine constraints", "Data buffer exceeded", 170},
    {12, "Parsing engine constraints", "Read buffer exceeded", 171},
    {13, "Parsing engine constraints", "Function not supported", 200},
    {14, "External errors", "Lookup file data not usable", 210},
    {15, "External errors", "File problem", 220},
    {16, "Compilation errors", "Could not compile script", 240},
    {17, "Arithmetic error", "Unable to perform calculation", 250},
    {18, "Parsing engine self-check", "Internal error during OpenEngine", 254},
    {19, "Parsing engine self-check", "Internal error", 255},
};

// Defined here because IntegerText comes from a header that errors.h does not include. The int
// constructor delegates to this one, so both integer types print alike, and DescribeParmValue
// later quotes them like any text: 42 shows as '42'.
ReportValue::ReportValue(int64_t number) : text_(IntegerText(number)) {}

// EParse carries only the text, so the category must be in EngineState before the throw; a handler
// reads it from there.
void RaiseEngineError(uint8_t category, std::string_view headline, std::string_view detail) {
  EngineState.ErrorRaised = true;
  EngineState.LastErrorCategory = category;
  std::string message;
  // The 4 is the two CR LF pairs between headline and detail.
  message.reserve(headline.size() + detail.size() + 4);
  message.append(headline).append("\r\n\r\n").append(detail);
  throw EParse(message);
}

// Code 0, before any command has run, gives "(undetermined)", so a report can be built at any
// time.
std::string CurrentCommandName() { return std::string(CommandName(EngineState.CurrentCommand)); }

namespace {

// Both RaiseCommandError overloads end here with a pointer range over their texts. An empty range
// is valid and leaves "Parameters:" as the last line.
[[noreturn]] void RaiseCommandErrorFrom(uint8_t category, std::string_view message, const std::string* first,
                                        const std::string* last) {
  // The headline brings its own empty line and RaiseEngineError adds another, so the report has
  // three blocks: command, message, parameters.
  std::string headline = "Error in " + CurrentCommandName() + " command\r\n\r\n";
  headline.append(message);
  std::string detail = "Parameters:";
  int number = 1;
  for (const std::string* value = first; value != last; ++value, ++number) {
    detail.append("\r\nParm").append(IntegerText(number)).append(": ").append(DescribeParmValue(*value));
  }
  RaiseEngineError(category, headline, detail);
}

}  // namespace

void RaiseCommandError(uint8_t category, std::string_view message, std::initializer_list<ReportValue> values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const ReportValue& value : values) texts.push_back(value.text());
  // The local texts outlive the building of the report, and the exception holds its own copy, so
  // unwinding may destroy them.
  RaiseCommandErrorFrom(category, message, texts.data(), texts.data() + texts.size());
}

void RaiseCommandError(uint8_t category, std::string_view message, const std::vector<std::string>& values) {
  RaiseCommandErrorFrom(category, message, values.data(), values.data() + values.size());
}

void RaiseInternalError(std::string_view identifier, std::string_view detail) {
  RaiseEngineError(kCatInternal, identifier, detail);
}

std::string DescribeParmValue(std::string_view value) {
  if (value == kVariableMarker) return "(Variable being set)";
  // The limit counts bytes: 70 are shown whole, while 71 give the first 52, an ellipsis and "(71
  // bytes)".
  if (value.size() > 70) {
    std::string shown = "'";
    shown.append(value.substr(0, 52)).append("...' (").append(IntegerText(static_cast<int64_t>(value.size())));
    shown.append(" bytes)  ");
    return shown;
  }
  std::string shown = "'";
  shown.append(value).append("'");
  return shown;
}

// The result is 64 bits wide, but the text must fit 32 bits: 2147483648 is refused.
// AddIntegerTexts reads with the wider ReadWholeNumber instead.
int64_t CheckIntegerValue(std::string_view text) {
  if (text.empty()) return 0;
  if (auto number = ReadWholeNumber32(text)) return *number;
  std::string headline = "Error in " + CurrentCommandName() + " command\r\n\r\nNon-numeric value (";
  headline.append(text).append(") specified");
  RaiseEngineError(kCatNumericExpected, headline, "An integer numeric value was expected");
}

std::string AddIntegerTexts(std::string_view a, char sign, std::string_view b) {
  if (a.empty()) a = "0";
  if (b.empty()) b = "0";
  auto left = ReadWholeNumber(a);
  auto right = ReadWholeNumber(b);
  if (!left || !right) {
    // Empty operands were replaced above, so the report lists them as '0'. This call does not
    // return, which is why both values may be dereferenced below.
    RaiseCommandError(kCatParameter, "Non-integer or non-numeric parameter", {a, b});
  }
  int64_t result = 0;
  // The builtins report overflow as true instead of running into undefined signed arithmetic.
  // Every sign other than '-' adds.
  bool overflow = sign == '-' ? __builtin_sub_overflow(*left, *right, &result)
                              : __builtin_add_overflow(*left, *right, &result);
  if (overflow) {
    RaiseEngineError(kCatInternal, "Integer overflow",
                     "Could not calculate " + IntegerText(*left) + " " + sign + " " + IntegerText(*right));
  }
  return IntegerText(result);
}

void SetNested(bool flag) {
  // The throw comes before the assignment, so a refused second set leaves the mark as it was.
  // Clearing is accepted at any time, even twice.
  if (flag && EngineState.Nested) RaiseInternalError("QE-IC", CurrentCommandName());
  EngineState.Nested = flag;
}

// Cancelling travels as an EParse like other errors; only category 1 in LastErrorCategory tells a
// handler the difference.
void ReportCancelled() { RaiseEngineError(kCatCancel, "Processing cancelled", "Output may be incomplete"); }

void RaiseNextFile() {
  // The step name is looked up inside one string of the permitted steps: "Main" is found at
  // position 10, "TaskInit" nowhere.
  if (std::string_view("/FileInit/Main/FileDone").find(EngineState.StepName) == std::string_view::npos) {
    RaiseEngineError(kCatOutOfContext, "Command out of context",
                     "The NextFile command may appear only in the FileInit, Main or FileDone steps.\r\n"
                     "It may not be used in the " + EngineState.StepName + " step.");
  }
  // ENextFile is no EParse and leaves ErrorRaised alone, so handlers for errors do not catch it.
  throw ENextFile(EngineState.StepName);
}

void RaiseNextRecord() {
  if (EngineState.StepName != "Main") {
    RaiseEngineError(kCatOutOfContext, "Command out of context",
                     "The NextRecord command may appear only in the Main step");
  }
  throw ENextRecord("NR");
}

// Unlike the two commands above, this one has no step check.
void RaiseNextStep() { throw ENextStep(EngineState.StepName); }

std::string ErrorLocation() {
  if (EngineState.Phase.empty()) return EngineState.StepName;
  if (EngineState.CurrentScriptLine != 0) return "Script line " + IntegerText(EngineState.CurrentScriptLine);
  return "Script " + EngineState.Phase;
}

}  // namespace loom
