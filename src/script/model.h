// The compiled script: variables (TValue) with their name index, parameters (TParm) and lines
// (TScriptLine), and the two run-time operations on parameters, ResolveElement and ItemValue.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace loom {

struct TScriptLine;
struct TComparison;

// A variable, special variable, literal or comparator. Every read and write of its value goes
// through ValueRef, which points at OwnValue or, for a special variable, at the engine field it
// exposes. Not copyable: ValueRef may point into the object itself.
struct TValue {
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  std::string Name;       // as first written ("$" + name for special variables); empty for literals
  std::string Key;        // Name upper-cased; the index key; empty for literals
  std::string OwnValue;   // the value when the variable keeps its own; a literal's text
  std::string* ValueRef = &OwnValue;
  int RefCount = 0;       // references counted while compiling; 0 means not counted
  TScriptLine* ProcedureLine = nullptr;  // the Procedure line this variable names
  TValue* Next = nullptr;                // next variable in creation order
};

// An entry of the name index.
struct TNamedVarPtr {
  TValue* Var = nullptr;
};

// Parameter kinds.
inline constexpr char kParmLiteral = 'L';     // literal, number or arithmetic operator
inline constexpr char kParmVariable = 'V';    // variable, or array element with a constant index
inline constexpr char kParmElement = 'A';     // array element with a variable index
inline constexpr char kParmComparator = 'K';  // comparator word

// One value item of a line.
struct TParm {
  char Kind = kParmLiteral;
  TValue* Value = nullptr;       // for 'A': the element resolved at run time (nullptr before)
  TValue* ArrayBase = nullptr;   // 'A' only: the array variable
  TValue* ArrayIndex = nullptr;  // 'A' only: the variable holding the index
  int8_t Step = 0;               // +1 for a "+" suffix, -1 for "-", 0 for none
  int32_t RangeFrom = 0;         // first character of a [range]; 0 means no range
  int32_t RangeTo = 0;           // last character; 0 means the same as RangeFrom
  TParm* Next = nullptr;

  // Without a [range] or an increment: the parameter's text is its value as stored.
  bool HasNoSuffix() const { return RangeFrom == 0 && Step == 0; }
  // A literal without a suffix: its text is the same every time the line runs.
  bool IsPlainLiteral() const { return Kind == kParmLiteral && HasNoSuffix(); }
};

// What a command's handler keeps from one run of its line to the next, such as control texts
// decoded once. Each handler keeps its own kind; the line owns it.
struct TLineMemo {
  virtual ~TLineMemo() = default;
};

// One logical line of the script.
struct TScriptLine {
  int LineNumber = 0;             // first physical line, counted from 1
  TValue* Condition = nullptr;    // If: the comparator (or $Compare); Otherwise: the marker
  TParm* Left = nullptr;
  TParm* Right = nullptr;
  bool LastResult = false;        // outcome of this line's If condition when last evaluated
  TParm* Target = nullptr;
  uint8_t Command = 0;
  int ParmCount = 0;
  TParm* FirstParm = nullptr;
  TScriptLine* BeginLink = nullptr;  // Again: its Begin
  TScriptLine* ElseLink = nullptr;   // Begin (or another opener): its Else
  TScriptLine* EndLink = nullptr;    // openers: their End or Again; Else: the End; Break/Continue: the Again
  TScriptLine* Prev = nullptr;
  TScriptLine* Next = nullptr;

  // Set by the compiler for the executor.
  std::vector<TParm*> Parms;      // the parameters in order, for access by index
  bool HasElements = false;       // target, Left, Right or a parameter is of kind 'A'
  int Depth = 0;                  // blocks open where the line stands (before its own effect)
  std::unique_ptr<TLineMemo> Memo;  // made by the line's handler when it first runs
  // The executor's memo of the condition: the comparator text last looked up and its row.
  std::string ConditionWord;
  const TComparison* ConditionRow = nullptr;
  // The executor's plan of the line, made when the line first runs from what the compiler fixed
  // (script/executor.cpp), and the line that runs after it in the normal flow.
  uint8_t RunPlan = 0;
  TScriptLine* FlowNext = nullptr;
};

// The lines, parameters and variables of one compiled script, with the name index. Objects keep
// their addresses until Clear.
class TScriptModel {
 public:
  TScriptModel() = default;
  TScriptModel(const TScriptModel&) = delete;
  TScriptModel& operator=(const TScriptModel&) = delete;

  // Upper-cases the name, cuts it before its first "[" and looks the result up. nullptr when
  // there is no such variable.
  TValue* FindVariable(std::string_view name);

  // The variable of a non-empty name: an existing one (its RefCount raised by one when it is
  // counted), or a new one with the initial value and RefCount 1 (counted) or 0. An empty name
  // always gives a new unnamed value: literals and comparators. With wholeName the name is looked
  // up as it stands, not cut before a "[": the element name of a constant index may hold one.
  TValue* GetVariable(std::string_view name, std::string_view initial, bool counted, bool wholeName = false);

  // Creates the special variable "$" + name bound to field; writes initial into the field when
  // given. Raises the internal errors for an empty or a duplicate name.
  TValue* RegisterSpecialVariable(std::string_view name, std::string* field, const char* initial = nullptr);

  // A new parameter owned by the script.
  TParm* NewParm();
  // A new line appended after the last one.
  TScriptLine* AppendLine(int lineNumber);
  // Removes the last line (an empty line the compiler gave up on).
  void DropLastLine();

  // Frees every line, parameter and variable and the index.
  void Clear();

  // For a parameter of kind 'A': makes Value the element named by the array and the index's
  // current value, creating it (uncounted, with initialForNew) when it does not exist.
  void ResolveElement(TParm& parm, std::string_view initialForNew);

  // The pre-defined variable Otherwise, which marks Otherwise lines.
  TValue* OtherwiseMarker() const { return otherwiseMarker_; }
  void SetOtherwiseMarker(TValue* marker) { otherwiseMarker_ = marker; }

  TScriptLine* FirstLine() const { return firstLine_; }
  TScriptLine* LastLine() const { return lastLine_; }
  TValue* FirstValue() const { return firstValue_; }
  size_t LineCount() const { return lines_.size(); }
  size_t ValueCount() const { return values_.size(); }

 private:
  TValue* NewValue();
  TValue* FindKey(const std::string& key);

  std::deque<TValue> values_;
  std::deque<TParm> parms_;
  std::deque<TScriptLine> lines_;
  std::unordered_map<std::string, TNamedVarPtr> index_;
  TValue* firstValue_ = nullptr;
  TValue* lastValue_ = nullptr;
  TScriptLine* firstLine_ = nullptr;
  TScriptLine* lastLine_ = nullptr;
  TValue* otherwiseMarker_ = nullptr;
  std::string keyBuffer_;  // element names built at run time
};

// The text a parameter stands for: the value, cut to its [range], or raised or lowered by its
// increment suffix (the variable itself is not changed). The view points into the variable (or
// into scratch for an increment) and is valid until either is written. An increment of a value
// that is not a whole number raises category 2 ("Cannot increment variable ...").
std::string_view ItemValueWithSuffix(const TParm& parm, std::string& scratch);
inline std::string_view ItemValue(const TParm& parm, std::string& scratch) {
  if (parm.HasNoSuffix()) return *parm.Value->ValueRef;
  return ItemValueWithSuffix(parm, scratch);
}

// The whole value a parameter's variable or literal holds, suffixes not applied.
inline const std::string& StoredValue(const TParm& parm) { return *parm.Value->ValueRef; }

}  // namespace loom
