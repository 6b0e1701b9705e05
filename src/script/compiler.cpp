// The script compiler: pass 1 builds and checks the lines and links blocks with a stack; pass 2
// links Break and Continue to their Again and checks Calls; then the referenced-once warning.
#include "script/compiler.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/messages.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/compare.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "script/reader.h"
#include "script/scramble.h"
#include "script/script_state.h"
#include "script/special_variables.h"

namespace loom {

namespace {

// Turns script text into the linked lines and parameters that the steps later run. PrepareScript
// settles which script is meant, CompileScript fetches its text, and CompileScriptText hands it to
// a Compiler that fills ScriptState.Script. Each logical line is read item by item, given its
// command and parameters, and then checked against the blocks open at that point. The first error
// ends the compilation as an exception, and PrepareScript reports the EParse kind.
// EngineState.Phase and CurrentScriptLine are kept up to date along the way, because they locate
// such an error.
constexpr int kMaxBlockDepth = 50;

bool IsBlockOpener(uint8_t code) {
  switch (code) {
    case kCmdBegin: case kCmdConfig: case kCmdTaskInit: case kCmdFileInit: case kCmdFileDone:
    case kCmdTaskDone: case kCmdProcedure:
      return true;
    default:
      return false;
  }
}

bool IsSectionCommand(uint8_t code) { return code != kCmdBegin && IsBlockOpener(code); }

// Refused as the action of an If or Otherwise. Break and Continue are not in the set, so a
// conditional Break is accepted.
bool IsBlockCommand(uint8_t code) {
  return IsBlockOpener(code) || code == kCmdAgain || code == kCmdElse || code == kCmdEnd;
}

bool NeedsManualRead(uint8_t code) {
  switch (code) {
    case kCmdBookmark: case kCmdNextRecord: case kCmdReadEOF: case kCmdReadFor: case kCmdReadNext:
    case kCmdReadUntil: case kCmdRewind:
      return true;
    default:
      return false;
  }
}

// If and Otherwise need no entry, as they become a line's Condition and not its Command. A
// function does count: X = Len Y has Len as its command by the time this is asked, so Config
// refuses it.
bool AllowedInConfig(uint8_t code) {
  switch (code) {
    case kCmdAssign: case kCmdBegin: case kCmdConfig: case kCmdElse: case kCmdEnd: case kCmdNextStep:
    case kCmdStop:
      return true;
    default:
      return false;
  }
}

bool IsValueItem(char kind) { return kind == kParmLiteral || kind == kParmVariable || kind == kParmElement; }

// Only text is folded to upper case; the second argument must already be in upper case or nothing
// will match.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ToUpper1252(text[i]) != upper[i]) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
  return text.size() >= upperPrefix.size() && EqualsIgnoringCase(text.substr(0, upperPrefix.size()), upperPrefix);
}

std::string BlockCombinationMessage(std::string_view clause) {
  return "The " + std::string(clause) +
         " command cannot be combined with block commands\r\n(e.g. Begin, Else, End, Again, FileInit, Procedure etc.)";
}

// Releases the compiled script without touching Phase, so that an error keeps its location.
void ReleaseForError() {
  ScriptState.Script.Clear();
  ScriptState.Present = false;
}

// One compilation. The compiled script lives in ScriptState; this object holds what only the
// compilation needs.
class Compiler final : public CompileErrorSink {
 public:
  // Takes the name for messages from ScriptState.FileName, which must therefore be set before a
  // compilation starts.
  explicit Compiler(TScriptModel& script) : script_(script), shortName_(NamePart(ScriptState.FileName)) {}

  void Run(std::string_view text, std::string_view code);

  // Both texts are built before the release, so the report does not depend on anything the script
  // owned. CurrentScriptLine and lineText_ must still belong to the line being compiled.
  [[noreturn]] void Fail(std::string_view message) override {
    std::string headline = "Script compilation error\r\n\r\nLine " + IntegerText(EngineState.CurrentScriptLine) +
                           " of " + shortName_ + ":\r\n" + lineText_;
    std::string detail(message);
    ReleaseForError();
    RaiseEngineError(kCatCompilation, headline, detail);
  }

 private:
  // Names the script line by number only, because lineText_ no longer holds the line that failed
  // once pass 1 is over.
  [[noreturn]] void FailPass2(std::string_view message, int lineNumber) {
    std::string headline = "Script compilation error\r\n\r\n" + std::string(message);
    ReleaseForError();
    RaiseEngineError(kCatCompilation, headline, "See script line " + IntegerText(lineNumber));
  }
  [[noreturn]] void FailAfterLastLine(std::string_view headline) {
    std::string text(headline);
    ReleaseForError();
    RaiseEngineError(kCatCompilation, text, "");
  }

  void CompileLine();
  void CompileTarget(TScriptLine& line, const TItem& item, ItemReader& items);
  void SetCommand(TScriptLine& line, uint8_t code);
  void ReadParameters(TScriptLine& line, ItemReader& items);
  void ApplyBlockRules(TScriptLine& line);
  void Pass2();
  void LinkBreak(TScriptLine& line);
  void WarnReferencedOnce();
  TParm* NewParm(const TItem& item);
  std::string TargetNameUpper(const TParm& target) const;

  TScriptModel& script_;
  std::string shortName_;
  std::string lineText_;
  // The blocks still open, outermost first; the innermost is stack_[depth_ - 1].
  std::array<TScriptLine*, kMaxBlockDepth> stack_{};
  int depth_ = 0;
  // Set by the Config line and cleared by the End that brings depth_ back to 0, so it also holds
  // within Begin blocks nested in the section. inProcedure_ works the same way.
  bool inConfig_ = false;
  bool inProcedure_ = false;
  // The value of $Compare, which may stand where a comparator is expected and is recognised by
  // this pointer.
  TValue* compare_ = nullptr;
  // The marker stored as the Condition of an Otherwise line; such a line has no Left or Right.
  TValue* otherwise_ = nullptr;
};

TParm* Compiler::NewParm(const TItem& item) {
  TParm* parm = script_.NewParm();
  *parm = item.Parm;
  // The copy above also brings over the item's own Next, which must not lead into another chain;
  // ReadParameters links parameters afterwards.
  parm->Next = nullptr;
  return parm;
}

// For messages only: an element with base Total and index i gives TOTAL(I).
std::string Compiler::TargetNameUpper(const TParm& target) const {
  if (target.Kind == kParmElement) {
    return UpperCase1252(target.ArrayBase->Name + "(" + target.ArrayIndex->Name + ")");
  }
  return UpperCase1252(target.Value->Name);
}

void Compiler::Run(std::string_view text, std::string_view code) {
  script_.GetVariable("IF", "[IF]", false);
  script_.GetVariable("THEN", "[THEN]", false);
  otherwise_ = script_.GetVariable("Otherwise", "[OTHERWISE]", false);
  script_.SetOtherwiseMarker(otherwise_);
  RegisterSpecialVariables(script_);
  // Looked up only after the special variables have been registered, $Compare among them.
  compare_ = script_.FindVariable("$Compare");

  depth_ = 0;
  ResetCompareControl();
  EngineState.CurrentScriptLine = 0;
  inConfig_ = inProcedure_ = false;
  SetSuccess(false);

  // An empty code stands for a plain text, which has no scramble header to account for.
  LogicalLineReader reader(text, code, code.empty() ? 0 : ScrambleHeaderLength(code.size()));
  int lineNumber = 0;
  size_t compiled = 0;
  while (reader.Next(lineNumber, lineText_)) {
    // Set before the line is compiled, because both AppendLine and Fail take the number from here.
    EngineState.CurrentScriptLine = lineNumber;
    CompileLine();
    ++compiled;
  }
  // The checks after the loop concern the script as a whole, so their errors are placed at its
  // last physical line.
  EngineState.CurrentScriptLine = reader.PhysicalLineCount();
  if (compiled == 0) FailAfterLastLine("Script is empty");
  // Only unclosed blocks are found here; an End or Again too many has already failed in
  // ApplyBlockRules, so depth_ cannot be negative.
  if (depth_ != 0) {
    FailAfterLastLine("The number of block commands (e.g. Begin) does not correspond \r\n"
                      "the total number of End and Again commands");
  }
  // Runs once all lines are built, so that a Call may name a Procedure defined further down and a
  // Break can look ahead for its Again.
  Pass2();
  WarnReferencedOnce();
}

// Reads an optional condition, then the action. In "If A $Compare B Then X = Len Y", A becomes
// Left, $Compare the Condition and B the Right; Then is skipped, X becomes the Target, and the
// command is first "=" and then Len, with Y as its one parameter. The line joins the script before
// it is checked, which gives it the Prev that Otherwise needs; a failure clears it with the rest.
void Compiler::CompileLine() {
  TScriptLine& line = *script_.AppendLine(EngineState.CurrentScriptLine);
  ItemReader items(script_, lineText_, *this);
  TItem item;
  if (!items.Next(ItemContext::kNormal, item)) Fail("No first element");

  if (EqualsIgnoringCase(item.Text, "IF")) {
    if (!items.Next(ItemContext::kNormal, item)) Fail("No value after If command");
    if (!IsValueItem(item.Kind)) Fail(std::string("The If command is followed by ") + ItemKindWord(item.Kind));
    line.Left = NewParm(item);
    if (!items.Next(ItemContext::kComparator, item)) Fail("No comparator for If command");
    if (item.Kind == kParmComparator) {
      line.Condition = item.Parm.Value;
    } else if (item.Kind == kParmVariable && item.Parm.Value == compare_ && EqualsIgnoringCase(item.Text, "$COMPARE")) {
      line.Condition = compare_;
    } else {
      Fail("The If command does not use a valid comparator");
    }
    if (!items.Next(ItemContext::kNormal, item)) Fail("No second value for If command");
    if (!IsValueItem(item.Kind)) Fail(std::string("If comparator is followed by ") + ItemKindWord(item.Kind));
    line.Right = NewParm(item);
    if (!items.Next(ItemContext::kNormal, item)) Fail("The If command does not specify any action");
    // Then is optional and arrives as a variable, as Run registered it; an action must still
    // follow it.
    if (item.Kind == kParmVariable && EqualsIgnoringCase(item.Text, "THEN")) {
      if (!items.Next(ItemContext::kNormal, item)) Fail("The If command does not specify any action");
    }
    if (item.Kind == kItemCommand && IsBlockCommand(item.Command)) Fail(BlockCombinationMessage("If"));
  }

  if (EqualsIgnoringCase(item.Text, "OTHERWISE")) {
    // The line before must be an If line; an Otherwise after an Otherwise would always run.
    const TScriptLine* before = line.Prev;
    if (before == nullptr || before->Condition == nullptr || before->Condition == otherwise_) {
      Fail("The Otherwise command can appear only a line that immediately follows an If command");
    }
    if (!items.Next(ItemContext::kNormal, item)) Fail("No action specified after an Otherwise");
    if (item.Kind == kItemCommand && IsBlockCommand(item.Command)) Fail(BlockCombinationMessage("Otherwise"));
    // Marks the line so that an Otherwise directly after it is refused by the check above.
    line.Condition = otherwise_;
  }

  switch (item.Kind) {
    case kParmLiteral:
      Fail("Literal out of context; expected a variable or command");
    case kParmComparator:
      // This error does not go through Fail, so the partial script has to be released here.
      ReleaseForError();
      RaiseInternalError("SC-CL-C-NE-T", std::string(1, item.Kind));
    case kParmVariable:
    case kParmElement:
      CompileTarget(line, item, items);
      break;
    default:
      SetCommand(line, item.Command);
      break;
  }
  ReadParameters(line, items);

  // Looked up only after ReadParameters, which may replace "=" by a function: X = Len Y is checked
  // against the minimum of Len, not of the assignment.
  const TCommandInfo& info = CommandTable[line.Command];
  if (line.ParmCount < info.MinParms) {
    Fail("The " + std::string(info.Name) + " command requires at least " + IntegerText(info.MinParms) +
         " parameters\r\nOnly " + IntegerText(line.ParmCount) + " parameters were found");
  }
  // The opposite case, a target before a command without a value, has already been refused in
  // CompileTarget.
  if (info.ReturnsValue && line.Target == nullptr) {
    Fail("The " + std::string(info.Name) +
         " command is a function and should be preceded \r\nby a variable -- functions return a value");
  }

  ApplyBlockRules(line);

  if (line.Command == kCmdProcedure) {
    // Relies on the command table demanding at least one parameter for Procedure; without one
    // FirstParm would be null.
    TParm& name = *line.FirstParm;
    if (name.Kind != kParmVariable) {
      Fail("A Procedure must be named with a simple variable\r\nYou cannot use a literal or an array");
    }
    if (name.Value->ProcedureLine != nullptr) Fail("The procedure " + name.Value->Name + " is defined more than once");
    // The link on the name's value serves twice: a second definition is detected by it, and Pass2
    // accepts a Call only when it is set.
    name.Value->ProcedureLine = &line;
  }

  // Must follow ReadParameters, since an element may also stand among the parameters, as in X =
  // A(I).
  line.HasElements = (line.Target != nullptr && line.Target->Kind == kParmElement) ||
                     (line.Left != nullptr && line.Left->Kind == kParmElement) ||
                     (line.Right != nullptr && line.Right->Kind == kParmElement);
  for (const TParm* parm : line.Parms) line.HasElements = line.HasElements || parm->Kind == kParmElement;
}

// Handles a line that starts with a variable or element: stores it as the target, then takes the
// one item after it as the command. The command must return a value, and that includes "=", which
// therefore has to be marked so in the command table.
void Compiler::CompileTarget(TScriptLine& line, const TItem& item, ItemReader& items) {
  if (item.Parm.Step != 0 || item.HasRange) {
    Fail("Increments (+), decrements (-) and [ ranges ] are not permitted on the left side of an equals sign");
  }
  // For an element the name of its array decides, so the $Cfg rules cover elements too.
  const std::string& name = item.Kind == kParmElement ? item.Parm.ArrayBase->Name : item.Parm.Value->Name;
  if (StartsWithIgnoringCase(name, "$CFG")) {
    // The flag comes from the Config line, compiled earlier; the target's own line reaches
    // ApplyBlockRules only after this check.
    if (!inConfig_) Fail("You can assign values to $Cfg variables only in the Config section");
    const std::string& settable = EngineInfo.ConfigSettable;
    // An empty list puts no limit on the $Cfg variables, as the message for it says.
    if (!settable.empty() && UpperCase1252(settable).find(UpperCase1252(name)) == std::string::npos) {
      // The list starts with its own separator, whatever that is: "/$CfgA/$CfgB" is shown as "
      // $CfgA $CfgB".
      std::string list = settable;
      for (char& c : list) {
        if (c == settable.front()) c = ' ';
      }
      Fail("The " + EngineInfo.ProjectName + " application does not permit you to assign a value to " + name +
           "\r\n\r\nYou can set the following variables in Config: " + list);
    }
  }
  line.Target = NewParm(item);

  TItem next;
  if (!items.Next(ItemContext::kNormal, next)) Fail("Line contains only a variable (or possibly a mistyped command name)");
  if (next.Kind != kItemCommand) {
    // Builds the suggestion in the message: a line "Total Sum" is answered with TOTAL = Sum.
    const std::string target = TargetNameUpper(*line.Target);
    const std::string text(next.Text);
    Fail("Initial variable is followed by something other than a command or assigment\r\n" + target +
         " is followed by the " + ItemKindWord(next.Kind) + " " + text + "\r\n\r\nPerhaps you meant the following:\r\n" +
         target + " = " + text);
  }
  if (!CommandTable[next.Command].ReturnsValue) {
    Fail("Variable is followed by a command that does not return a value:\r\n" + std::string(next.Text));
  }
  SetCommand(line, next.Command);
}

// Called again when a function takes the place of "=", so the Manual Read check covers X =
// ReadNext as well as a command that opens the line.
void Compiler::SetCommand(TScriptLine& line, uint8_t code) {
  if (!EngineInfo.ManualReadSupported && NeedsManualRead(code)) {
    Fail("The " + std::string(CommandName(code)) + " command requires Manual Read Mode\r\n\r\n" +
         "That feature is not supported by " + EngineInfo.ProjectName);
  }
  line.Command = code;
}

// Reads the rest of the line. What the next item may be depends on the command and on how many
// parameters there are so far, so the context is worked out anew on each turn.
void Compiler::ReadParameters(TScriptLine& line, ItemReader& items) {
  TItem item;
  TParm* last = nullptr;
  for (;;) {
    ItemContext context = ItemContext::kNormal;
    // True while the second parameter is awaited. In "Begin A $Compare B", A is read with no
    // parameters yet, $Compare with one and so in comparator context, and B with two in the normal
    // context again.
    const bool second = line.Parms.size() == 1;
    if (second && (line.Command == kCmdBegin || line.Command == kCmdAgain || line.Command == kCmdQue)) {
      context = ItemContext::kComparator;
    } else if (second && (line.Command == kCmdCalc || line.Command == kCmdCalcReal)) {
      context = ItemContext::kCalcOperator;
    }
    if (!items.Next(context, item)) break;
    if (context == ItemContext::kComparator && item.Kind != kParmComparator &&
        !(item.Kind == kParmVariable && item.Parm.Value == compare_ && EqualsIgnoringCase(item.Text, "$COMPARE"))) {
      Fail("Expected a comparator, but did not find one");
    }
    if (item.Kind == kItemCommand) {
      // X = Len Y: a function named as the first parameter of "=" becomes the line's command.
      if (line.Parms.empty() && line.Command == kCmdAssign && CommandTable[item.Command].ReturnsValue) {
        // Can happen once per line: afterwards the command is no longer "=", so a second function
        // in a row fails below.
        SetCommand(line, item.Command);
        continue;
      }
      Fail("Expected a variable, literal or function, but found a " + std::string(CommandName(item.Command)) +
           " command");
    }
    // Each parameter is reachable in two ways, through the FirstParm and Next chain and through
    // Parms; both must keep the same order.
    TParm* parm = NewParm(item);
    if (last != nullptr) {
      last->Next = parm;
    } else {
      line.FirstParm = parm;
    }
    last = parm;
    line.Parms.push_back(parm);
  }
  line.ParmCount = static_cast<int>(line.Parms.size());
}

// Applies the nesting rules and links each block's opener, Else and closer. Openers are pushed on
// stack_, End and Again pop it, and commands that have nothing to do with blocks leave early.
void Compiler::ApplyBlockRules(TScriptLine& line) {
  const uint8_t code = line.Command;
  const std::string name(CommandName(code));
  // Sections stand only at the outermost level; Begin is the one opener that may be nested.
  if (IsSectionCommand(code) && depth_ != 0) {
    Fail("The " + name + " command may not be nested inside another block\r\n(e.g. you cannot put " + name +
         " in a Begin/End block)");
  }
  // The Config line itself takes the other branch, as the flag is still false when it arrives.
  if (inConfig_) {
    if (!AllowedInConfig(code)) {
      Fail("In the Config section, you may only perform assignments \r\n(e.g. $CfgEnableOptionX = 'Y')\r\n"
           "plus the following commands:  Begin, Else, End, If, Otherwise, Stop, NextStep");
    }
  } else {
    if (code == kCmdConfig) inConfig_ = true;
    if (code == kCmdProcedure) inProcedure_ = true;
    if (code == kCmdExit && !inProcedure_) Fail("The Exit command may only be used inside a Procedure");
  }

  if (IsBlockOpener(code)) {
    // Tested before the push: stack_ has entries 0 to 49, so the 51st open block fails here
    // instead of being written past the end.
    if (depth_ == kMaxBlockDepth) Fail("Nesting of blocks exceeds maximum of 50 levels deep");
    stack_[depth_++] = &line;
    return;
  }
  if (code != kCmdElse && code != kCmdEnd && code != kCmdAgain && code != kCmdBreak && code != kCmdContinue) return;
  // Guarantees an open block, so that depth_ - 1 below is a valid index.
  if (depth_ == 0) Fail(name + " found out of context");
  TScriptLine& opener = *stack_[depth_ - 1];
  switch (code) {
    case kCmdElse:
      // A second Else takes over the block's else-part; the earlier one passes on to it, so the
      // then-part still ends at the End instead of ending the whole step.
      if (opener.ElseLink != nullptr) opener.ElseLink->EndLink = &line;
      // With Begin, Else, Else, End, the first Else ends at the second, the second at the End, and
      // the Begin points to the second.
      opener.ElseLink = &line;
      break;
    case kCmdAgain:
      // A loop is linked both ways, from the Again back to its opener and from the opener on to
      // the Again.
      line.BeginLink = &opener;
      opener.EndLink = &line;
      if (opener.ElseLink != nullptr) {
        Fail("An Else command (script line " + IntegerText(opener.ElseLink->LineNumber) +
             ") may not be matched with an Again command");
      }
      --depth_;
      break;
    case kCmdEnd:
      opener.EndLink = &line;
      if (opener.ElseLink != nullptr) opener.ElseLink->EndLink = &line;
      --depth_;
      // An End that closes a nested Begin leaves depth_ at 1 or more, so the section around it
      // stays in force.
      if (depth_ == 0) inConfig_ = inProcedure_ = false;
      break;
    default:
      break;  // Break and Continue are linked in pass 2
  }
}

// Gives each line its Depth, the number of blocks open around it. An opener gets the depth outside
// its block and a closer the depth inside: Begin 0, its content 1, its End 1, the line after it 0.
void Compiler::Pass2() {
  EngineState.Phase = "Compile Pass 2";
  int depth = 0;
  for (TScriptLine* line = script_.FirstLine(); line != nullptr; line = line->Next) {
    EngineState.CurrentScriptLine = line->LineNumber;
    // Must be set before LinkBreak is called, which starts counting from it.
    line->Depth = depth;
    const uint8_t code = line->Command;
    if (code == kCmdAgain || code == kCmdEnd) --depth;
    if (IsBlockOpener(code)) ++depth;
    if (code == kCmdBreak || code == kCmdContinue) LinkBreak(*line);
    if (code == kCmdCall) {
      const TParm& name = *line->FirstParm;
      // The kind is tested first because an element is held by its array and index, and its Value
      // is not to be read here.
      if (name.Kind == kParmElement || name.Value->ProcedureLine == nullptr) {
        FailPass2("Call refers to non-existent Procedure", line->LineNumber);
      }
    }
  }
}

// Walks forward to the Again of the innermost loop around the line. Take Begin, Begin, Break, End,
// Begin, Again, Again: the Break has depth 2, and the End brings counter and level to 1. The next
// Begin and Again go to 2 and back to 1, which is not below level and so only closes a sibling.
// The last Again reaches 0, below 1, and becomes the EndLink.
void Compiler::LinkBreak(TScriptLine& line) {
  int counter = line.Depth;
  // The lowest level the walk has come down to: an End below it closes a block around the line,
  // and only an Again below it closes one too (the loop). An Again of a block opened after that End
  // only closes a later sibling, never the loop the line stands in.
  int level = counter;
  const std::string message = std::string(CommandName(line.Command)) + " command cannot be matched with an Again command";
  for (TScriptLine* next = line.Next; next != nullptr; next = next->Next) {
    const uint8_t code = next->Command;
    if (code == kCmdEnd) {
      // An End that reaches 0 closes the outermost block, so no loop around the line is left. For
      // an Again 0 is still valid, since that Again may close the loop being looked for.
      if (--counter == 0) FailPass2(message, line.LineNumber);
      level = std::min(level, counter);
    } else if (code == kCmdAgain) {
      if (--counter < 0) FailPass2(message, line.LineNumber);
      if (counter < level) {
        line.EndLink = next;
        return;
      }
    } else if (IsBlockOpener(code)) {
      ++counter;
    }
  }
  FailPass2(message, line.LineNumber);
}

// Only warns, the compilation still succeeds. Values with a count of 0 are passed over as well.
void Compiler::WarnReferencedOnce() {
  std::string names;
  for (const TValue* value = script_.FirstValue(); value != nullptr; value = value->Next) {
    if (value->RefCount != 1) continue;
    if (!names.empty()) names.push_back(' ');
    names.append(value->Name);
  }
  if (names.empty()) return;
  ShowPlainMessage("Warning: The following variables are referenced only once in " + shortName_ + ":\r\n\r\n" +
                   names + "\r\n\r\nThis typically means that a variable name has been typed incorrectly");
}

}  // namespace

// Compiles a text already in memory, replacing the script held before. ScriptState.Present stays
// false; PrepareScript sets it after success.
void CompileScriptText(std::string_view text) {
  ReleaseScript();
  // Must come after ReleaseScript, which sets the phase to "None" when no error has been raised.
  EngineState.Phase = "Compile Pass 1";
  std::string code;
  const bool scrambled = DetectScramblingInText(text, code);
  ScriptState.Scrambled = scrambled ? "Y" : "N";
  try {
    Compiler compiler(ScriptState.Script);
    compiler.Run(text, code);
  } catch (...) {
    // The descrambling code must not outlive the compilation, and a failed compilation leaves
    // no partial script behind.
    WipeString(code);
    // Fail has already done this for its own errors; here it covers exceptions that come from
    // elsewhere during the compilation.
    ReleaseForError();
    throw;
  }
  WipeString(code);
}

namespace {
// Without a value when no script was given on the command line; an empty text still counts as
// given.
std::optional<std::string> CommandLineScript;
}  // namespace

void SetCommandLineScript(std::optional<std::string> text) { CommandLineScript = std::move(text); }

void CompileScript() {
  // Released before the file is read, so that a failed read does not leave the earlier script in
  // place.
  ReleaseScript();
  EngineState.Phase = "Compile Pass 1";
  if (CommandLineScript && ScriptState.FileName == kCommandLineScriptName) {
    CompileScriptText(*CommandLineScript);
    return;
  }
  int ioCode = 0;
  std::optional<std::string> text = ReadWholeFile(ScriptState.FileName, &ioCode);
  if (!text) {
    // CompileScriptText, which otherwise sets this, is not reached when the file cannot be read.
    ScriptState.Scrambled = "N";
    RaiseEngineError(kCatFileProblem, "Could not open script file " + ScriptState.FileName, IoErrorText(ioCode));
  }
  CompileScriptText(*text);
}

// Returns true with ScriptState.Present still false when no script is wanted; the task then runs
// without script steps. Present becomes true only after CompileScript has returned. An EParse is
// shown here and gives false, while any other exception goes on to the caller.
bool PrepareScript(const std::string& name) {
  EngineState.Phase = "file validation";
  ScriptState.Present = false;
  // Cleared so that an error found before the first line, such as a missing file, does not carry
  // the line of an earlier script.
  EngineState.CurrentScriptLine = 0;
  if (name.empty() || name == "None" || name == "(Not used by this application)") {
    ScriptState.FileName = "None";
    return true;
  }
  try {
    if (CommandLineScript && name == kCommandLineScriptName) {
      // The script given on the command line: nothing to look for.
      ScriptState.FileName = name;
      CompileScript();
      ScriptState.Present = true;
      return true;
    }
    if (HasWildcardOrList(name)) {
      RaiseEngineError(kCatCompilation, "You cannot use the wildcard characters ? * ; in the script file name", name);
    }
    // LocateFile works on a copy, which keeps the name as given for the error message.
    std::string located = name;
    if (!LocateFile(located, false, false)) RaiseEngineError(kCatCompilation, "Script file not found", name);
    ScriptState.FileName = located;
    CompileScript();
    ScriptState.Present = true;
    return true;
  } catch (const EParse& error) {
    ShowErrorReport(error.Message(), true);
    return false;
  }
}

void ReleaseScript() {
  // Once an error is raised the phase stays as it was. RunTask releases the script before it shows
  // the report, and "Close" would hide where the failure happened.
  const bool tracked = !EngineState.ErrorRaised;
  if (tracked) EngineState.Phase = "Close";
  ScriptState.Script.Clear();
  ScriptState.Present = false;
  if (tracked) EngineState.Phase = "None";
}

bool ScriptPresent() { return ScriptState.Present; }

const std::string& ScriptFileName() { return ScriptState.FileName; }

void SetScriptFileName(std::string_view name) { ScriptState.FileName.assign(name); }

}  // namespace loom
