// The command table of the executor: one handler per command code, and the view of a script
// line that a handler works with.
//
// Wiring a command family. Every command code has exactly one slot in the table built by
// MakeCommandHandlers in dispatch.cpp; a slot holds a function `void (CommandContext&)`. To wire
// a command, write its handler next to the others of its family in dispatch.cpp and set its slot
// there (one line: `table[kCmdName] = &DoName;`). The handler does what the command table's "what
// the executor passes" column says: it reads the parameters through the context, applies the
// defaults for missing ones (and the rule for a line whose count is none of the counts named),
// calls the engine function, and stores the result. A command that is not wired keeps the slot
// NotWired, which raises the internal error "SC-ES-NI" naming the command, so an unwired command
// never passes silently. The flow-control commands (Begin, Else, End, Again, Break, Continue,
// Done, Call, Procedure, Exit and the section commands) are carried out by the executor itself;
// their slots are never called.
//
// What a handler receives (CommandContext), for the four ways of evaluating a parameter:
//   - Parm(n), Parm(n, fallback): parameter n (from 1) as the line writes it, range and increment
//     applied; Trimmed(n), Trimmed(n, fallback): the same without blanks at both ends. A missing
//     parameter without a fallback is the internal error "SC-ES-PD-NP" (the compiler's minimum
//     count keeps scripts from reaching it).
//   - Stored(n): the whole text held by parameter n's variable or literal, suffixes not applied.
//   - Joined(from), JoinInto(out, from): the parameters from `from` to the last, concatenated.
//     Joining and SetTarget refuse a text longer than MaxValueLength() (common/value_length.h).
//   - Variable(n): parameter n's variable (a literal's own value when the parameter is a literal),
//     to change in place or to receive a result; Target(): the variable left of the command.
//     SetTarget(text) assigns it.
// The views returned by Parm, Trimmed and Stored point into the variables: they stay valid until
// a variable is written. A handler that writes a variable while it still reads other parameters
// passes them through Detached(view, variable), which copies a view that lies inside that
// variable. Handlers also get SetSuccess (the success flag and $Success) and ScriptError (the
// script error of the line, category 8).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/value_length.h"
#include "engine/command_table.h"
#include "script/model.h"

namespace loom {

class CommandContext {
 public:
  CommandContext() = default;
  CommandContext(const CommandContext&) = delete;
  CommandContext& operator=(const CommandContext&) = delete;

  // Points the context at the line about to run.
  void Bind(TScriptLine& line) {
    line_ = &line;
    detachedUsed_ = 0;
  }

  TScriptLine& Line() const { return *line_; }
  uint8_t Command() const { return line_->Command; }
  int Count() const { return line_->ParmCount; }
  bool Has(int n) const { return n >= 1 && n <= line_->ParmCount; }

  std::string_view Parm(int n) {
    // A parameter without a suffix is its variable's text (most are): no call for it.
    if (Has(n)) {
      const TParm& parm = *line_->Parms[static_cast<size_t>(n - 1)];
      if (parm.HasNoSuffix()) return *parm.Value->ValueRef;
    }
    return ParmWithSuffix(n);
  }
  std::string_view Parm(int n, std::string_view fallback) { return Has(n) ? Parm(n) : fallback; }
  std::string_view Trimmed(int n);
  std::string_view Trimmed(int n, std::string_view fallback);
  const std::string& Stored(int n);

  void JoinInto(std::string& out, int from = 1);
  // The same joined into a work area of the context, for a handler that only reads the text
  // (the output commands): one parameter is its own view, several are copied without the
  // bookkeeping of a std::string. The view is valid until the next join.
  std::string_view JoinedView(int from = 1);
  std::string Joined(int from = 1) {
    std::string out;
    JoinInto(out, from);
    return out;
  }

  std::string& Variable(int n);
  std::string& Target() { return *line_->Target->Value->ValueRef; }
  void SetTarget(std::string_view text) {
    CheckValueLength(text.size());
    Target().assign(text);
  }
  // Gives the target the text's buffer (the text gets the target's old one).
  void SwapTarget(std::string& text) {
    CheckValueLength(text.size());
    Target().swap(text);
  }

  // view, copied into a scratch text of its own when it lies inside `changing`.
  std::string_view Detached(std::string_view view, const std::string& changing) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(changing.data());
    const uintptr_t at = reinterpret_cast<uintptr_t>(view.data());
    if (view.empty()) return {};
    if (at < begin || at > begin + changing.size()) return view;
    return DetachedCopy(view);
  }

  void SetSuccess(bool success);
  [[noreturn]] void ScriptError(std::string_view message);

  // A text that handlers may use as a work buffer; it keeps its capacity between lines.
  std::string& Buffer() { return buffer_; }
  // The executor's work texts for the two sides of a condition (an increment's result).
  std::string& LeftScratch() { return leftScratch_; }
  std::string& RightScratch() { return rightScratch_; }

  // The line's memo of kind T (a TLineMemo), made on the first call. A handler uses one kind only.
  template <typename T>
  T& Memo() {
    std::unique_ptr<TLineMemo>& memo = line_->Memo;
    if (!memo) memo = std::make_unique<T>();
    return static_cast<T&>(*memo);
  }

 private:
  [[noreturn]] void MissingParm(int n) const;
  std::string_view ParmWithSuffix(int n);
  std::string_view DetachedCopy(std::string_view view);
  void GrowJoinArea(size_t used, size_t needed);
  std::string& Scratch(int n);

  // Nothing here allocates until a line needs it: a step run that finds no idle context makes one.
  static constexpr int kInlineScratch = 8;
  TScriptLine* line_ = nullptr;
  std::array<std::string, kInlineScratch> scratch_;     // increment results of parameters 1 to 8
  std::vector<std::unique_ptr<std::string>> moreScratch_;  // and of the parameters after them
  std::vector<std::unique_ptr<std::string>> detached_;     // copies made by Detached
  size_t detachedUsed_ = 0;
  std::string buffer_;
  std::string leftScratch_;
  std::string rightScratch_;
  std::unique_ptr<char[]> joinArea_;
  size_t joinCapacity_ = 0;
};

using CommandHandler = void (*)(CommandContext&);

// The handler of every command code; see the top of this file.
extern const std::array<CommandHandler, kCommandCount> CommandHandlers;

// The handler of commands that are not wired yet: the internal error "SC-ES-NI" with the
// command's name.
void NotWired(CommandContext& context);

// Raises the script error of the line being run (category 8): "Script error", "Line " + its
// number + " of " + the script's full name, and the message as detail. With no line running it
// is the internal error "SC-ES-EC-Nil".
[[noreturn]] void RaiseScriptError(std::string_view message);

}  // namespace loom
