// The compiled script's store of lines, parameters and variables, and the run-time reading of
// parameters.
#include "script/model.h"

#include <algorithm>

#include "common/numbers.h"
#include "engine/errors.h"
#include "platform/codepage.h"

namespace loom {

namespace {

// Upper-cases name into key, cut before its first "[".
void MakeLookupKey(std::string_view name, std::string& key) {
  size_t bracket = name.find('[');
  if (bracket != std::string_view::npos) name = name.substr(0, bracket);
  key.assign(name);
  for (char& c : key) c = ToUpper1252(c);
}

}  // namespace

// Growing a deque at its end leaves its elements where they are, so the Next links, index entries
// and ValueRef pointers set earlier stay good; a vector would break them.
TValue* TScriptModel::NewValue() {
  TValue& value = values_.emplace_back();
  if (lastValue_ != nullptr) {
    lastValue_->Next = &value;
  } else {
    firstValue_ = &value;
  }
  lastValue_ = &value;
  return &value;
}

TValue* TScriptModel::FindKey(const std::string& key) {
  auto found = index_.find(key);
  return found == index_.end() ? nullptr : found->second.Var;
}

TValue* TScriptModel::FindVariable(std::string_view name) {
  MakeLookupKey(name, keyBuffer_);
  return FindKey(keyBuffer_);
}

TValue* TScriptModel::GetVariable(std::string_view name, std::string_view initial, bool counted, bool wholeName) {
  if (!name.empty()) {
    TValue* found = nullptr;
    if (wholeName) {
      // Taken whole, X(a[b) is looked up as X(A[B); the cut would search for X(A and miss the
      // element.
      keyBuffer_ = UpperCase1252(name);
      found = FindKey(keyBuffer_);
    } else {
      found = FindVariable(name);
    }
    if (found != nullptr) {
      // A count of 0 marks an uncounted value and stays 0, whatever counted says. The initial
      // value is ignored too, so an existing variable keeps its text.
      if (found->RefCount != 0) ++found->RefCount;
      return found;
    }
  }
  TValue* value = NewValue();
  value->Name.assign(name);
  value->Key = UpperCase1252(name);
  value->OwnValue.assign(initial);
  value->RefCount = counted ? 1 : 0;
  // Unnamed values stay out of the index, so two equal literals remain two separate values.
  if (!value->Key.empty()) index_.emplace(value->Key, TNamedVarPtr{value});
  return value;
}

TValue* TScriptModel::RegisterSpecialVariable(std::string_view name, std::string* field, const char* initial) {
  if (name.empty()) RaiseInternalError("Exposed special variable is given a null name", "");
  std::string fullName = "$";
  fullName.append(name);
  std::string key = UpperCase1252(fullName);
  if (FindKey(key) != nullptr) RaiseInternalError("SC-SRV-DV", "Duplicate engine variable: " + std::string(name));
  TValue* value = NewValue();
  value->Name = std::move(fullName);
  value->Key = std::move(key);
  // From here on the engine field is the value and OwnValue lies idle, so the field must outlive
  // this variable.
  value->ValueRef = field;
  if (initial != nullptr) *field = initial;
  index_.emplace(value->Key, TNamedVarPtr{value});
  return value;
}

TParm* TScriptModel::NewParm() { return &parms_.emplace_back(); }

TScriptLine* TScriptModel::AppendLine(int lineNumber) {
  TScriptLine& line = lines_.emplace_back();
  line.LineNumber = lineNumber;
  line.Prev = lastLine_;
  if (lastLine_ != nullptr) {
    lastLine_->Next = &line;
  } else {
    firstLine_ = &line;
  }
  lastLine_ = &line;
  return &line;
}

void TScriptModel::DropLastLine() {
  if (lastLine_ == nullptr) return;
  // Unlinked while the line still exists: pop_back destroys it, and its Prev with it. Its
  // parameters stay in parms_ until Clear.
  lastLine_ = lastLine_->Prev;
  if (lastLine_ != nullptr) {
    lastLine_->Next = nullptr;
  } else {
    firstLine_ = nullptr;
  }
  lines_.pop_back();
}

void TScriptModel::Clear() {
  index_.clear();
  lines_.clear();
  parms_.clear();
  values_.clear();
  // Reset along with the containers, since NewValue and AppendLine write through the last pointers
  // and would otherwise touch a destroyed object.
  firstValue_ = lastValue_ = nullptr;
  firstLine_ = lastLine_ = nullptr;
  otherwiseMarker_ = nullptr;
}

void TScriptModel::ResolveElement(TParm& parm, std::string_view initialForNew) {
  if (parm.Kind != kParmElement) return;
  // The element's key is the array's key and the index value, upper-cased. It is looked up as
  // built: an index value holding "[" must not be cut the way names from the script are.
  const std::string& index = *parm.ArrayIndex->ValueRef;
  // With the array key NAMES and an index variable holding ab, the buffer becomes NAMES(AB). The
  // reader gives Names('ab') the same key, so both reach one element.
  keyBuffer_.assign(parm.ArrayBase->Key);
  keyBuffer_.push_back('(');
  size_t start = keyBuffer_.size();
  keyBuffer_.append(index);
  for (size_t i = start; i < keyBuffer_.size(); ++i) keyBuffer_[i] = ToUpper1252(keyBuffer_[i]);
  keyBuffer_.push_back(')');
  // An unchanged index, as on a repeated run of the line, needs no hash lookup.
  if (parm.Value != nullptr && parm.Value->Key == keyBuffer_) return;
  if (TValue* found = FindKey(keyBuffer_)) {
    parm.Value = found;
    return;
  }
  TValue* element = NewValue();
  element->Name = parm.ArrayBase->Key + "(" + index + ")";
  element->Key = keyBuffer_;
  element->OwnValue.assign(initialForNew);
  index_.emplace(element->Key, TNamedVarPtr{element});
  parm.Value = element;
}

std::string_view ItemValueWithSuffix(const TParm& parm, std::string& scratch) {
  std::string_view text = *parm.Value->ValueRef;
  if (parm.RangeFrom != 0) {
    // Positions count from 1 and both ends are included: [2 4] of ABCDEF is substr(1, 3), which is
    // BCD. A negative start is raised to 1.
    int64_t from = std::max<int64_t>(parm.RangeFrom, 1);
    int64_t to = parm.RangeTo != 0 ? parm.RangeTo : parm.RangeFrom;
    int64_t size = static_cast<int64_t>(text.size());
    if (from > size) return {};
    to = std::min(to, size);
    // A reversed range such as [4 2] gives an empty text, not an error.
    if (to < from) return {};
    return text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }
  if (parm.Step != 0) {
    // An empty variable counts as 0, so X+ gives 1 and X- gives -1.
    std::optional<int64_t> number = text.empty() ? std::optional<int64_t>(0) : ReadWholeNumber(text);
    if (!number) {
      RaiseEngineError(kCatNumericExpected, "Cannot increment variable " + parm.Value->Key + " -- it is not numeric:",
                       text);
    }
    int64_t result = 0;
    // Adding 1 to the largest 64-bit value would be undefined behaviour, so the builtin detects
    // the overflow and it is raised as an error.
    if (__builtin_add_overflow(*number, static_cast<int64_t>(parm.Step), &result)) {
      RaiseEngineError(kCatArithmetic, "Cannot increment variable " + parm.Value->Key + " -- the result is too large:",
                       text);
    }
    scratch = IntegerText(result);
    return scratch;
  }
  return text;
}

}  // namespace loom
