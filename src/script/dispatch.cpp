// The command table of the executor: the parameter accessors of CommandContext and one handler
// for every command code, grouped by family.
#include "script/dispatch.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/arithmetic.h"
#include "engine/binary.h"
#include "engine/compare.h"
#include "engine/datetime.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/lookup.h"
#include "engine/manual_read.h"
#include "engine/name_parse.h"
#include "engine/options.h"
#include "engine/output_commands.h"
#include "engine/output_csv.h"
#include "engine/pad_trim.h"
#include "engine/parse.h"
#include "engine/scan.h"
#include "engine/text_edit.h"
#include "script/script_state.h"

namespace loom {

// ---------------------------------------------------------------------------------------------
// CommandContext

void CommandContext::MissingParm(int n) const {
  // The detail reads "wanted>given": "3>2" means that parameter 3 was asked for on a line with
  // two.
  RaiseInternalError("SC-ES-PD-NP", IntegerText(n) + ">" + IntegerText(line_->ParmCount));
}

// Gives parameter n, counted from 1, a text of its own. The first kInlineScratch numbers use the
// fixed array; number kInlineScratch + 1 maps to index 0 of moreScratch_, which grows on demand.
// Its strings sit behind unique_ptr, so growing the vector does not move them and views handed out
// earlier stay valid.
std::string& CommandContext::Scratch(int n) {
  if (n <= kInlineScratch) return scratch_[static_cast<size_t>(n - 1)];
  size_t index = static_cast<size_t>(n - kInlineScratch - 1);
  while (moreScratch_.size() <= index) moreScratch_.push_back(std::make_unique<std::string>());
  return *moreScratch_[index];
}

std::string_view CommandContext::ParmWithSuffix(int n) {
  if (!Has(n)) MissingParm(n);
  const TParm& parm = *line_->Parms[static_cast<size_t>(n - 1)];
  if (parm.Step == 0) return ItemValue(parm, buffer_);  // the scratch text is only written for a step
  return ItemValue(parm, Scratch(n));
}

std::string_view CommandContext::Trimmed(int n) { return TrimBlanks(Parm(n)); }

// The fallback stands in for an absent parameter and is returned untrimmed. A parameter that is
// present but blank gives an empty view, not the fallback.
std::string_view CommandContext::Trimmed(int n, std::string_view fallback) {
  return Has(n) ? TrimBlanks(Parm(n)) : fallback;
}

// For callees that take a whole std::string: it returns a reference and needs no scratch text.
const std::string& CommandContext::Stored(int n) {
  if (!Has(n)) MissingParm(n);
  return StoredValue(*line_->Parms[static_cast<size_t>(n - 1)]);
}

void CommandContext::JoinInto(std::string& out, int from) {
  out.clear();
  const size_t limit = MaxValueLength();
  for (int n = from; n <= line_->ParmCount; ++n) {
    std::string_view part = Parm(n);
    if (part.size() > limit - out.size()) CheckValueLength(out.size() + part.size());  // raises
    out.append(part);
  }
}

void CommandContext::GrowJoinArea(size_t used, size_t needed) {
  size_t capacity = std::max<size_t>(joinCapacity_ * 2, 256);
  if (capacity < needed) capacity = needed;
  std::unique_ptr<char[]> area(new char[capacity]);
  if (used != 0) std::memcpy(area.get(), joinArea_.get(), used);
  joinArea_ = std::move(area);
  joinCapacity_ = capacity;
}

std::string_view CommandContext::JoinedView(int from) {
  const int count = line_->ParmCount;
  if (from == count) return Parm(from);
  const size_t limit = MaxValueLength();
  size_t used = 0;
  for (int n = from; n <= count; ++n) {
    const std::string_view part = Parm(n);  // never a view of the join area
    if (part.size() > limit - used) CheckValueLength(used + part.size());  // raises
    if (part.size() > joinCapacity_ - used) GrowJoinArea(used, used + part.size());
    CopyShortBytes(joinArea_.get() + used, part);
    used += part.size();
  }
  return std::string_view(joinArea_.get(), used);
}

// Hands out the variable's own string, so writes through it take effect at once and can invalidate
// views of the same variable. Handlers therefore pass their other parameters through Detached
// first. The parameter must be one whose Value has a ValueRef.
std::string& CommandContext::Variable(int n) {
  if (!Has(n)) MissingParm(n);
  return *line_->Parms[static_cast<size_t>(n - 1)]->Value->ValueRef;
}

// Takes the next text of the pool and adds one when all are in use, so copies made earlier for the
// same command keep their content. The unique_ptr keeps each string in place while the vector
// grows, and reused strings keep their capacity.
std::string_view CommandContext::DetachedCopy(std::string_view view) {
  if (detachedUsed_ == detached_.size()) detached_.push_back(std::make_unique<std::string>());
  std::string& copy = *detached_[detachedUsed_++];
  copy.assign(view);
  return copy;
}

void CommandContext::SetSuccess(bool success) { loom::SetSuccess(success); }

void CommandContext::ScriptError(std::string_view message) { RaiseScriptError(message); }

void RaiseScriptError(std::string_view message) {
  if (EngineState.CurrentScriptLine == 0) RaiseInternalError("SC-ES-EC-Nil", message);
  RaiseEngineError(kCatScript,
                   "Script error\r\n\r\nLine " + IntegerText(EngineState.CurrentScriptLine) + " of " + ScriptState.FileName,
                   message);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Slots that do not run a command

// Flow-control commands are carried out by the executor; reaching their slot is a fault.
void ExecutorOnly(CommandContext& c) { RaiseInternalError("SC-ES-FC", CommandName(c.Command())); }

// Codes 0 and 78 and the commands the language accepts but does not carry out.
void NotSupported(CommandContext& c) {
  RaiseEngineError(kCatNotSupported, "Command not yet supported", CommandName(c.Command()));
}

// ---------------------------------------------------------------------------------------------
// Commands the executor carries out itself

void DoAssign(CommandContext& c) {
  if (c.Count() == 1) {
    c.SetTarget(c.Parm(1));  // assign copes with a value taken from the target itself
    return;
  }
  // Several parameters are joined outside the target because one of them may be the target: with
  // $A as both target and second parameter, its old value must stay readable until the join is
  // done.
  std::string& joined = c.Buffer();
  c.JoinInto(joined);
  c.SwapTarget(joined);
}

// Adds up the sizes without joining the values: "ab" and "cde" give 5, and no parameters give 0.
void DoLen(CommandContext& c) {
  size_t length = 0;
  for (int n = 1; n <= c.Count(); ++n) length += c.Parm(n).size();
  c.SetTarget(IntegerText(static_cast<int64_t>(length)));
}

// Puts a bar before, between and after the values: "a" and "b" are written as |a|b|, and no
// parameters give a single bar.
void DoOdb(CommandContext& c) {
  std::string& line = c.Buffer();
  line.assign("|");
  for (int n = 1; n <= c.Count(); ++n) line.append(c.Parm(n)).push_back('|');
  // A nested run keeps the command code that is already set. The code has to be in place before
  // the line is written.
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdOdb;
  WriteOutputLine(line);
}

// A stop with text counts as an error and one without text does not. ErrorRaised must be set
// first, because the throw leaves the handler and nothing after it runs.
void DoStop(CommandContext& c) {
  std::string text = c.Joined();
  EngineState.ErrorRaised = !text.empty();
  throw EParseStop(text);
}

void DoNextFile(CommandContext&) { RaiseNextFile(); }
void DoNextRecord(CommandContext&) { RaiseNextRecord(); }
void DoNextStep(CommandContext&) { RaiseNextStep(); }

// ---------------------------------------------------------------------------------------------
// Conditions

void DoCompareCtrl(CommandContext& c) {
  // CompareCtrl returns its complaint as text and an empty string when there is none; the script
  // error adds the line number.
  std::string problem = CompareCtrl(c.Stored(1));
  if (!problem.empty()) c.ScriptError(problem);
}

// More than four parameters answer "Y" without comparing anything. With three, the control text
// comes from CompareControl(); a fourth parameter replaces it for this comparison.
void DoQue(CommandContext& c) {
  if (c.Count() > 4) {
    c.SetTarget("Y");
    return;
  }
  bool holds = EvaluateComparison(c.Stored(1), c.Parm(2), c.Parm(3), c.Count() == 4 ? c.Parm(4) : CompareControl());
  c.SetTarget(holds ? "Y" : "N");
}

// ---------------------------------------------------------------------------------------------
// Parse and FindPosn

struct ParseLineMemo : TLineMemo {
  TParseMemo Texts;
  bool Checked = false;
  bool LiteralTexts = false;  // parameters 2 to 4 are literals without suffixes
};

// Parse with the line's texts read and compared with the memo's (decoded anew when they differ);
// on its own, so that the short way of DoParse carries none of its registers.
[[gnu::noinline]] void ParseByLineTexts(CommandContext& c, std::string& source, ParseLineMemo& memo) {
  if (!memo.Checked) {
    memo.Checked = true;
    memo.LiteralTexts = true;
    for (int n = 2; n <= c.Count(); ++n) {
      const TParm& parm = *c.Line().Parms[static_cast<size_t>(n - 1)];
      if (!parm.IsPlainLiteral()) memo.LiteralTexts = false;
    }
  }
  std::string_view from = c.Detached(c.Parm(2), source);
  std::string_view to = c.Count() >= 3 ? c.Detached(c.Parm(3), source) : std::string_view();
  std::string_view control = c.Count() == 4 ? c.Detached(c.Parm(4), source) : "Exclude MatchCase";
  ParseInto(c.Target(), source, from, to, control, &memo.Texts);
}

void DoParse(CommandContext& c) {
  // Texts that cannot change need no comparison with the memo's. The memo is made by the first
  // run of a line of at most four parameters (so the source, parameter 1, is there).
  TScriptLine& line = c.Line();
  auto* kept = static_cast<ParseLineMemo*>(line.Memo.get());
  if (kept != nullptr && kept->LiteralTexts &&
      ParseByKeptTexts(*line.Target->Value->ValueRef, *line.Parms[0]->Value->ValueRef, kept->Texts)) {
    return;
  }
  if (c.Count() > 4) return;
  ParseByLineTexts(c, c.Variable(1), c.Memo<ParseLineMemo>());
}

void DoFindPosn(CommandContext& c) {
  if (c.Count() > 3) return;
  c.SetTarget(FindPosn(c.Parm(1), c.Parm(2), c.Count() == 3 ? c.Parm(3) : "Include MatchCase"));
}

// ---------------------------------------------------------------------------------------------
// Log and output

void DoLogMsg(CommandContext& c) {
  // The joined text is passed as a span of one element. The span does not own it, so the local
  // string has to live through the call.
  std::string line = c.Joined();
  LogMsg(std::span<const std::string>(&line, 1));
}

void DoLogMsgLF(CommandContext&) { LogMsgLF(); }

void DoLogDb(CommandContext& c) {
  // Unlike DoLogMsg, the values stay separate. They are copied into owned strings because the
  // vector holds std::string and Parm returns views.
  std::vector<std::string> parms;
  parms.reserve(static_cast<size_t>(c.Count()));
  for (int n = 1; n <= c.Count(); ++n) parms.emplace_back(c.Parm(n));
  LogDb(parms);
}

void DoShowNote(CommandContext& c) {
  std::string note = c.Joined();
  ShowNote(std::span<const std::string>(&note, 1));
}

void DoOutput(CommandContext& c) { Output(c.JoinedView()); }

// Whether every part of an OutEnd line is its variable's text (no suffix), found on the line's
// first run: suffixes are fixed when the script is compiled.
struct OutEndLineMemo : TLineMemo {
  bool PlainParts = false;
};

void DoOutEnd(CommandContext& c) {
  // Plain parts go straight into the output buffer when the line fits there; anything else is
  // joined first.
  const int count = c.Count();
  TScriptLine& line = c.Line();
  auto* memo = static_cast<OutEndLineMemo*>(line.Memo.get());
  if (memo == nullptr) {
    memo = &c.Memo<OutEndLineMemo>();
    memo->PlainParts = count >= 1 && count <= kOutEndPartsInPlace &&
                       std::all_of(line.Parms.begin(), line.Parms.begin() + count,
                                   [](const TParm* parm) { return parm->HasNoSuffix(); });
  }
  if (memo->PlainParts) {
    std::array<const std::string*, kOutEndPartsInPlace> parts;
    size_t size = 0;
    for (int n = 0; n < count; ++n) {
      const std::string* part = line.Parms[static_cast<size_t>(n)]->Value->ValueRef;
      parts[static_cast<size_t>(n)] = part;
      size += part->size();
    }
    if (size <= MaxValueLength() &&
        OutEndInPlace(std::span<const std::string* const>(parts.data(), static_cast<size_t>(count)), size)) {
      return;
    }
  }
  OutEnd(c.JoinedView());
}
void DoOutruler(CommandContext& c) { Outruler(c.JoinedView()); }
void DoOutNull(CommandContext&) { OutNull(); }

void DoOutFile(CommandContext& c) {
  // Too many parameters stop the script here, where many other handlers just return. Having none
  // fails too, through Stored(1).
  if (c.Count() > 2) c.ScriptError("The Outfile command must have either one parameter or two");
  OutFile(c.Stored(1), c.Parm(2, "New"));
}

// The control word of an OutCSV line, read once when it is a literal plain word.
struct OutCSVLineMemo : TLineMemo {
  bool Checked = false;
  char Letter = 0;  // PlainOutCSVLetter of a literal control; 0 when the control is read every time
};

void DoOutCSV(CommandContext& c) {
  std::string_view data = c.Stored(1);
  if (c.Count() >= 3) {
    std::string& joined = c.Buffer();
    joined.assign(data);
    for (int n = 3; n <= c.Count(); ++n) joined.append(c.Parm(n));
    data = joined;
  }
  data = c.Detached(data, EngineState.OutCSVRec);
  const std::string_view control = c.Detached(c.Parm(2, ""), EngineState.OutCSVRec);
  OutCSVLineMemo& memo = c.Memo<OutCSVLineMemo>();
  if (!memo.Checked) {
    memo.Checked = true;
    const TParm* parm = c.Count() >= 2 ? c.Line().Parms[1] : nullptr;
    if (parm != nullptr && parm->IsPlainLiteral()) {
      memo.Letter = PlainOutCSVLetter(control);
    }
  }
  if (memo.Letter != 0) {
    OutCSVByLetter(data, control, memo.Letter);
  } else {
    OutCSV(data, control);
  }
}

void DoSplitCSV(CommandContext& c) {
  if (c.Count() > 3) return;
  // Built in the work buffer and swapped with the target: the two keep their storage.
  std::string& result = c.Buffer();
  SplitCSVInto(result, c.Parm(1), c.Parm(2, "\r"), c.Parm(3, ","));
  c.SwapTarget(result);
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

void DoCalc(CommandContext& c) { c.SetTarget(Calc(c.Parm(1), c.Parm(2), c.Parm(3))); }
void DoCalcBinary(CommandContext& c) { c.SetTarget(CalcBinary(c.Parm(1), c.Parm(2), c.Parm(3))); }

void DoCalcReal(CommandContext& c) {
  if (c.Count() > 4) return;
  c.SetTarget(CalcReal(c.Parm(1), c.Parm(2), c.Parm(3), c.Parm(4, "2")));
}

void DoNumeric(CommandContext& c) {
  // Too many parameters give a definite "N" here instead of leaving the target unchanged.
  if (c.Count() >= 3) {
    c.SetTarget("N");
    return;
  }
  c.SetTarget(Numeric(c.Stored(1), c.Parm(2, "No")));
}

// Sets the command code first, whether nested or not, unlike DoOdb. The amount defaults to 1 and
// is detached because it may be the variable being changed, as when $A is increased by $A.
void DoInc(CommandContext& c) {
  EngineState.CurrentCommand = kCmdInc;
  std::string& variable = c.Variable(1);
  Inc(variable, c.Detached(c.Parm(2, "1"), variable));
}

void DoDec(CommandContext& c) {
  EngineState.CurrentCommand = kCmdDec;
  std::string& variable = c.Variable(1);
  Dec(variable, c.Detached(c.Parm(2, "1"), variable));
}

void DoRounding(CommandContext& c) { Rounding(c.Stored(1)); }

// ---------------------------------------------------------------------------------------------
// Text editing

void DoChange(CommandContext& c) {
  std::string& variable = c.Variable(1);
  Change(variable, c.Detached(c.Parm(2), variable), c.Detached(c.Parm(3), variable),
         c.Detached(c.Parm(4, "MultiPass"), variable));
}

void DoChangeCase(CommandContext& c) {
  if (c.Count() > 2) return;
  c.SetTarget(ChangeCase(c.Parm(1), c.Parm(2, "Uppercase")));
}

void DoKeepChar(CommandContext& c) {
  std::string& variable = c.Variable(1);
  KeepChar(variable, c.Detached(c.Parm(2), variable));
}

// One handler body for Insert and Overlay, which share a signature; the function is fixed at
// compile time by the table entry. Its bool result becomes the success flag. With more than four
// parameters both the variable and the flag stay as they were.
template <bool (*Edit)(std::string&, std::string_view, std::string_view, std::string_view)>
void DoInsertOrOverlay(CommandContext& c) {
  if (c.Count() > 4) return;
  std::string& variable = c.Variable(1);
  bool done = Edit(variable, c.Detached(c.Parm(2), variable), c.Detached(c.Parm(3), variable),
                   c.Detached(c.Parm(4, "Include MatchCase"), variable));
  c.SetSuccess(done);
}

void DoCols(CommandContext& c) {
  if (c.Count() > 3) return;
  // Without a third parameter the second serves as both bounds, so a lone 5 acts like 5 and 5.
  c.SetTarget(Cols(c.Parm(1), c.Parm(2), c.Count() == 3 ? c.Parm(3) : c.Parm(2)));
}

void DoAlphaNumPatt(CommandContext& c) {
  if (c.Count() > 2) return;
  c.SetTarget(AlphaNumPatt(c.Parm(1), c.Parm(2, "")));
}

void DoBookmark(CommandContext& c) { Bookmark(c.Stored(1), c.Parm(2)); }

// ---------------------------------------------------------------------------------------------
// Dates and times

template <uint8_t kCode>
void DoAddDaysOrWeekDays(CommandContext& c) {
  // The count is checked before the date is read, so a bad count ends in a script error with the
  // three variables untouched.
  const std::string count(c.Trimmed(4));
  std::string problem = NonNumericCountMessage(kCode, count);
  if (!problem.empty()) c.ScriptError(problem);
  // The date is read from the trimmed parameter values (ranges applied) and written back whole
  // into the three variables; a count of 0 on a weekday leaves them as they are.
  std::string year(c.Trimmed(1));
  std::string month(c.Trimmed(2));
  std::string day(c.Trimmed(3));
  // Decided at compile time: the AddDays form never looks at parameter 5, while the week-day form
  // reads it as holidays and takes an absent one as empty.
  if constexpr (kCode == kCmdAddDays) {
    AddDays(year, month, day, count);
  } else {
    const std::string holidays(c.Trimmed(5, ""));
    if (!AddWeekDays(year, month, day, count, holidays)) return;
  }
  // The results are stored after the whole calculation, so no half-changed date is left behind if
  // it fails. Parameters 1 to 3 must be variables, although they were read above as plain values.
  c.Variable(1).swap(year);
  c.Variable(2).swap(month);
  c.Variable(3).swap(day);
}

void DoDayOfTheWeek(CommandContext& c) {
  c.SetTarget(DayOfTheWeek(c.Parm(1), c.Parm(2), c.Parm(3), c.Parm(4, "/1/2/3/4/5/6/7")));
}

void DoDateTimeFormat(CommandContext& c) {
  // An absent part counts as "0", but a part given as blanks is trimmed to an empty text. The
  // format is read with Parm, not Trimmed, so blanks around it are kept.
  c.SetTarget(DateTimeFormat(c.Trimmed(1, "0"), c.Trimmed(2, "0"), c.Trimmed(3, "0"), c.Trimmed(4, "0"),
                             c.Trimmed(5, "0"), c.Trimmed(6, "0"), c.Parm(7, "Y/?N/?D")));
}

// The cast makes both branches views. Without it the literal would be converted to std::string and
// the stored value copied into a temporary.
void DoNow(CommandContext& c) { c.SetTarget(Now(c.Count() >= 1 ? std::string_view(c.Stored(1)) : "Y-?N-?D")); }

// ---------------------------------------------------------------------------------------------
// Binary conversions, padding and trimming

// The type of a BinaryToText line, read once when it is a literal.
struct BinaryTypeLineMemo : TLineMemo {
  bool Checked = false;
  bool LiteralType = false;
  char Letter = 0;  // the type's letter once a conversion has read it
};

void DoBinaryToText(CommandContext& c) {
  BinaryTypeLineMemo& memo = c.Memo<BinaryTypeLineMemo>();
  if (!memo.Checked) {
    memo.Checked = true;
    const TParm& type = *c.Line().Parms[1];
    memo.LiteralType = type.IsPlainLiteral();
  }
  if (memo.Letter != 0) {
    c.SetTarget(BinaryToTextByLetter(c.Parm(1), c.Parm(2), c.Trimmed(3, "2"), memo.Letter));
    return;
  }
  c.SetTarget(BinaryToText(c.Parm(1), c.Parm(2), c.Trimmed(3, "2")));
  // The type read without an error: a literal one reads the same every time.
  if (memo.LiteralType) memo.Letter = MatchSingleOption(c.Parm(2), kBinaryTypeOptions);
}
void DoTextToBinary(CommandContext& c) { c.SetTarget(TextToBinary(c.Parm(1), c.Parm(2))); }

void DoPadded(CommandContext& c) {
  if (c.Count() > 4) return;
  c.SetTarget(Padded(c.Parm(1), c.Parm(2), c.Parm(3, "Right"), c.Parm(4, " ")));
}

void DoPlural(CommandContext& c) {
  // The optional tells an absent third parameter from an empty one, which a plain view could not
  // do.
  std::optional<std::string_view> keepWidth;
  if (c.Count() == 3) keepWidth = c.Parm(3);
  c.SetTarget(Plural(c.Stored(1), c.Parm(2), keepWidth));
}

// The variable is trimmed in place. Parameter 2 defaults to "B " with its blank, so it must not be
// trimmed on the way.
void DoTrimChar(CommandContext& c) {
  if (c.Count() > 2) return;
  std::string& variable = c.Variable(1);
  TrimChar(variable, c.Detached(c.Parm(2, "B "), variable));
}

// ---------------------------------------------------------------------------------------------
// Lookup tables

// The case control of a Lookup line, read once when it is a literal (or left out), and the
// table of a line whose short name is a literal as well and whose key has no suffix.
struct LookupLineMemo : TLineMemo {
  bool Checked = false;
  bool LiteralControl = false;
  bool Keeps = false;  // a literal short name and a key without a suffix
  char Control = 0;    // the control's letter once a Lookup has read it
  TLookupTableMemo Table;
};

// A Lookup line without a table kept: every parameter read, the name looked up.
[[gnu::noinline]] void LookupByLineTexts(CommandContext& c, std::string& result, LookupLineMemo& memo) {
  if (!memo.Checked) {
    memo.Checked = true;
    const TParm* control = c.Count() == 3 ? c.Line().Parms[2] : nullptr;
    memo.LiteralControl =
        control == nullptr || control->IsPlainLiteral();
    memo.Keeps = c.Count() >= 2 && c.Line().Parms[0]->HasNoSuffix() && c.Line().Parms[1]->IsPlainLiteral();
  }
  const std::string_view key = c.Detached(c.Parm(1), result);
  const std::string_view table = c.Detached(c.Parm(2), result);
  const std::string_view control = c.Detached(c.Parm(3, "MatchCase"), result);
  bool found = false;
  if (memo.Control != 0) {
    found = LookupByControl(result, key, table, control, memo.Control);
  } else {
    found = Lookup(result, key, table, control);
    // The control text read without an error: a literal one reads the same every time.
    if (memo.LiteralControl) memo.Control = MatchSingleOption(c.Parm(3, "MatchCase"), kLookupOptions);
  }
  // The table was found: it is kept for the next runs of the line. (table views the literal's
  // own text, which the Lookup did not change.)
  if (memo.Control != 0 && memo.Keeps) memo.Table.Keep(table);
  c.SetSuccess(found);
}

void DoLookup(CommandContext& c) {
  if (c.Count() > 3) return;
  std::string& result = c.Target();
  LookupLineMemo& memo = c.Memo<LookupLineMemo>();
  // A table kept for this line is still the one its name finds, and nothing can change the
  // name or the control: only the key is read, which without a suffix is its variable's whole
  // text. The search ends before result changes, so the key needs no copy.
  if (const TLuKeys* table = memo.Table.Current()) {
    c.SetSuccess(LookupInTable(result, StoredValue(*c.Line().Parms[0]), *table, memo.Control));
    return;
  }
  LookupByLineTexts(c, result, memo);
}

void DoLookupFile(CommandContext& c) {
  if (c.Count() > 5) return;
  LookupFile(c.Parm(1), c.Parm(2), c.Parm(3, "1"), c.Parm(4, "2"), c.Parm(5, ""));
}

void DoMassChange(CommandContext& c) {
  if (c.Count() > 3) return;
  std::string& variable = c.Variable(1);
  MassChange(variable, c.Detached(c.Parm(2), variable), c.Detached(c.Parm(3, "MatchCase"), variable));
}

// ---------------------------------------------------------------------------------------------
// Manual reading, list searches and names

void DoReadEOF(CommandContext& c) { c.SetTarget(ReadEOF()); }
void DoReadNext(CommandContext& c) { c.SetSuccess(ReadNext()); }

void DoReadFor(CommandContext& c) {
  if (c.Count() > 2) c.ScriptError("The ReadFor command must have either one parameter or two");
  c.SetTarget(ReadFor(c.Stored(1), c.Parm(2, "Strict")));
}

void DoReadUntil(CommandContext& c) {
  if (c.Count() > 2) c.ScriptError("The ReadUntil command must have either one parameter or two");
  c.SetTarget(ReadUntil(c.Stored(1), c.Parm(2, "Exclude Strict")));
}

void DoRewind(CommandContext& c) { Rewind(c.Stored(1)); }

void DoSetFromFile(CommandContext& c) {
  std::string& result = c.Target();
  // Too many parameters count as a failed read: the target is emptied and the success flag
  // cleared, so the script does not go on with an old value.
  if (c.Count() > 2) {
    result.clear();
    c.SetSuccess(false);
    return;
  }
  bool read = SetFromFile(result, c.Detached(c.Parm(1), result), c.Detached(c.Parm(2, "Text Clean"), result));
  c.SetSuccess(read);
}

void DoScanFollow(CommandContext& c) {
  if (c.Count() > 4) return;
  c.SetTarget(ScanFollow(c.Stored(1), c.Parm(2), c.Parm(3, ""), c.Parm(4, "IgnoreCase")));
}

// Both results go into variables given as parameters 1 and 2, not into a target. With more than
// five parameters both are emptied and no scan is made.
void DoScanPosn(CommandContext& c) {
  std::string& start = c.Variable(1);
  std::string& end = c.Variable(2);
  if (c.Count() > 5) {
    start.clear();
    end.clear();
    return;
  }
  // A text may come from either result variable, so it is detached from start and then from end.
  // ScanPosn can then write both without disturbing its own inputs.
  auto detached = [&](std::string_view view) { return c.Detached(c.Detached(view, start), end); };
  bool found = ScanPosn(start, end, detached(c.Parm(3)), detached(c.Parm(4)), detached(c.Parm(5, "Any IgnoreCase")));
  c.SetSuccess(found);
}

void DoParseName(CommandContext& c) {
  // Parameters 3 to 7 receive the results. They are looked up while the arguments are evaluated,
  // so a line with fewer than seven fails in Variable before ParseName runs.
  ParseName(c.Stored(1), c.Parm(2), c.Variable(3), c.Variable(4), c.Variable(5), c.Variable(6), c.Variable(7));
}

// ---------------------------------------------------------------------------------------------
// The table

std::array<CommandHandler, kCommandCount> MakeCommandHandlers() {
  std::array<CommandHandler, kCommandCount> table;
  // The array starts uninitialised, so every slot is filled first. A code without an entry below
  // then raises an error that names it instead of calling through a garbage pointer.
  table.fill(&NotWired);

  for (uint8_t code : {kCmdUndetermined, kCmdAdd, kCmdSub, kCmdYesNo, kCmdUnknown}) table[code] = &NotSupported;
  // These codes get a real slot so that one reaching the table by mistake is reported as a
  // flow-control fault, distinct from NotWired.
  for (uint8_t code : {kCmdAgain, kCmdBegin, kCmdBreak, kCmdCall, kCmdConfig, kCmdContinue, kCmdDone, kCmdElse,
                       kCmdEnd, kCmdExit, kCmdFileDone, kCmdFileInit, kCmdProcedure, kCmdTaskDone, kCmdTaskInit}) {
    table[code] = &ExecutorOnly;
  }

  table[kCmdAssign] = &DoAssign;
  table[kCmdLen] = &DoLen;
  table[kCmdOdb] = &DoOdb;
  table[kCmdStop] = &DoStop;
  table[kCmdNextFile] = &DoNextFile;
  table[kCmdNextRecord] = &DoNextRecord;
  table[kCmdNextStep] = &DoNextStep;

  table[kCmdCompareCtrl] = &DoCompareCtrl;
  table[kCmdQue] = &DoQue;

  table[kCmdParse] = &DoParse;
  table[kCmdFindPosn] = &DoFindPosn;

  table[kCmdLogMsg] = &DoLogMsg;
  table[kCmdLogMsgLF] = &DoLogMsgLF;
  table[kCmdLogDb] = &DoLogDb;
  table[kCmdShowNote] = &DoShowNote;
  table[kCmdOutput] = &DoOutput;
  table[kCmdOutEnd] = &DoOutEnd;
  table[kCmdOutruler] = &DoOutruler;
  table[kCmdOutNull] = &DoOutNull;
  table[kCmdOutFile] = &DoOutFile;
  table[kCmdOutCSV] = &DoOutCSV;
  table[kCmdSplitCSV] = &DoSplitCSV;

  table[kCmdCalc] = &DoCalc;
  table[kCmdCalcBinary] = &DoCalcBinary;
  table[kCmdCalcReal] = &DoCalcReal;
  table[kCmdNumeric] = &DoNumeric;
  table[kCmdInc] = &DoInc;
  table[kCmdDec] = &DoDec;
  table[kCmdRounding] = &DoRounding;

  table[kCmdChange] = &DoChange;
  table[kCmdChangeCase] = &DoChangeCase;
  table[kCmdKeepChar] = &DoKeepChar;
  // Insert and Overlay share a handler template, as do the two date commands further down; each
  // instantiation is a separate function with its own address.
  table[kCmdInsert] = &DoInsertOrOverlay<&Insert>;
  table[kCmdOverlay] = &DoInsertOrOverlay<&Overlay>;
  table[kCmdCols] = &DoCols;
  table[kCmdAlphaNumPatt] = &DoAlphaNumPatt;
  table[kCmdBookmark] = &DoBookmark;

  table[kCmdAddDays] = &DoAddDaysOrWeekDays<kCmdAddDays>;
  table[kCmdAddWeekDays] = &DoAddDaysOrWeekDays<kCmdAddWeekDays>;
  table[kCmdDayOfTheWeek] = &DoDayOfTheWeek;
  table[kCmdDateTimeFormat] = &DoDateTimeFormat;
  table[kCmdNow] = &DoNow;

  table[kCmdBinaryToText] = &DoBinaryToText;
  table[kCmdTextToBinary] = &DoTextToBinary;
  table[kCmdPadded] = &DoPadded;
  table[kCmdPlural] = &DoPlural;
  table[kCmdTrimChar] = &DoTrimChar;

  table[kCmdLookup] = &DoLookup;
  table[kCmdLookupFile] = &DoLookupFile;
  table[kCmdMassChange] = &DoMassChange;

  table[kCmdReadEOF] = &DoReadEOF;
  table[kCmdReadNext] = &DoReadNext;
  table[kCmdReadFor] = &DoReadFor;
  table[kCmdReadUntil] = &DoReadUntil;
  table[kCmdRewind] = &DoRewind;
  table[kCmdSetFromFile] = &DoSetFromFile;
  table[kCmdScanFollow] = &DoScanFollow;
  table[kCmdScanPosn] = &DoScanPosn;
  table[kCmdParseName] = &DoParseName;
  return table;
}

}  // namespace

// Defined outside the unnamed namespace, unlike the handlers, so code in other files can refer to
// it, for instance to test whether a slot has been wired.
void NotWired(CommandContext& c) { RaiseInternalError("SC-ES-NI", CommandName(c.Command())); }

// Filled once during static initialisation and read-only afterwards. Initialisers of globals in
// other source files must not rely on it, because the order between files is not fixed.
const std::array<CommandHandler, kCommandCount> CommandHandlers = MakeCommandHandlers();

}  // namespace loom
