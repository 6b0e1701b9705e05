// The executor: the line loop of one step run, conditions, blocks, loops, Procedure calls, and
// the hand-over of every other command to its handler.
#include "script/executor.h"

#include <array>
#include <memory>
#include <string>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/compare.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/host.h"
#include "script/config.h"
#include "script/dispatch.h"
#include "script/script_state.h"

namespace loom {

namespace {

constexpr int kMaxCallDepth = 50;

// How the line loop runs a line (TScriptLine::RunPlan). The plan is made when the line first runs,
// from what the compiler fixed for good: the command, the parameter count, the array elements and
// the condition. The checks a plan leaves out are the ones that can never fire for such a line.
enum LinePlan : uint8_t {
  kPlanUnmade = 0,  // the line has not run yet
  kPlanGeneral,     // every step of the loop, every time (flow control, elements, a short count)
  // A command run by its handler, with parameters enough and no element to resolve; the run goes
  // on at FlowNext. Without a condition; with a comparator written in the line (its row found
  // with the plan: that value belongs to the line alone, no command can write it); or with
  // Otherwise or $Compare.
  kPlanHandler,
  kPlanHandlerWrittenIf,
  kPlanHandlerOtherCondition,
  kPlanSection,     // a section reached in the flow, without condition: the run goes on at FlowNext
};

bool IsSectionCommand(uint8_t code) {
  return code == kCmdConfig || code == kCmdTaskInit || code == kCmdFileInit || code == kCmdFileDone ||
         code == kCmdTaskDone;
}

// The commands that Execute carries out itself (its cases); every other one runs by its handler.
bool CarriedOutByExecutor(uint8_t code) {
  switch (code) {
    case kCmdBegin: case kCmdElse: case kCmdEnd: case kCmdAgain: case kCmdBreak: case kCmdContinue:
    case kCmdDone: case kCmdCall: case kCmdProcedure: case kCmdExit:
      return true;
    default:
      return IsSectionCommand(code);
  }
}

// Where the run goes on after a section line reached in the flow, when nothing of the line has to
// be looked at: no condition, no element, and a line after its End. nullptr otherwise (the last
// section of a script is still visited, so the current script line number ends as it would).
TScriptLine* SkippedSectionExit(const TScriptLine& line) {
  if (!IsSectionCommand(line.Command) || line.Condition != nullptr || line.HasElements ||
      line.ParmCount < CommandTable[line.Command].MinParms || line.EndLink == nullptr) {
    return nullptr;
  }
  return line.EndLink->Next;
}

// line, or the first line after the sections that start at it and are skipped in the flow.
TScriptLine* PastSkippedSections(TScriptLine* line) {
  while (line != nullptr) {
    TScriptLine* exit = SkippedSectionExit(*line);
    if (exit == nullptr) break;
    line = exit;
  }
  return line;
}

void MakePlan(TScriptLine& line) {
  line.RunPlan = kPlanGeneral;
  if (line.HasElements || line.ParmCount < CommandTable[line.Command].MinParms) return;
  if (!CarriedOutByExecutor(line.Command)) {
    line.RunPlan = kPlanHandler;
    if (line.Condition != nullptr) {
      const bool written = line.Condition->Name.empty();  // not Otherwise, not $Compare
      line.ConditionRow = written ? FindComparison(*line.Condition->ValueRef) : nullptr;
      line.RunPlan = line.ConditionRow != nullptr ? kPlanHandlerWrittenIf : kPlanHandlerOtherCondition;
    }
    line.FlowNext = PastSkippedSections(line.Next);
  } else if (TScriptLine* exit = SkippedSectionExit(line)) {
    line.RunPlan = kPlanSection;
    line.FlowNext = PastSkippedSections(exit);
  }
}

}  // namespace

// The state of a step run. A MainStep keeps one executor for all its records: Run starts every
// run afresh, so nothing of one run reaches the next.
class Executor {
 public:
  explicit Executor(uint8_t stepCode) : stepCode_(stepCode), script_(ScriptState.Script), host_(CurrentHost()) {}
  ~Executor() { ScriptState.IdleContext = std::move(ownContext_); }
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  void Run();

 private:
  void RunHandler(TScriptLine& line);
  bool WrittenConditionHolds(TScriptLine& line);
  void RunOtherLine(TScriptLine& line);
  void ResolveElements(TScriptLine& line);
  bool ConditionHolds(TScriptLine& line);
  void Execute(TScriptLine& line);
  bool LoopTest(TScriptLine& line, const char* message);
  bool ReturnsFromCall();

  struct CallFrame {
    TScriptLine* Call;
    int Depth;
  };

  const uint8_t stepCode_;
  TScriptModel& script_;
  Host& host_;
  TScriptLine* current_ = nullptr;
  TScriptLine* stepEnd_ = nullptr;
  bool skipAdvance_ = false;
  int depth_ = 0;
  std::array<CallFrame, kMaxCallDepth> calls_;  // written before read: left uninitialised, as a Main step runs per record
  int callDepth_ = 0;
  // The context kept between step runs, or a new one when another run holds it.
  std::unique_ptr<CommandContext> ownContext_ =
      ScriptState.IdleContext ? std::move(ScriptState.IdleContext) : std::make_unique<CommandContext>();
  CommandContext& context_ = *ownContext_;
};

void Executor::Run() {
  EngineState.Rounding = true;
  // The same text for every record of the Main step: copied only when it differs.
  if (!SameBytes(EngineState.Phase, EngineState.StepName)) EngineState.Phase = EngineState.StepName;
  EngineState.CurrentScriptLine = 0;
  current_ = script_.FirstLine();
  stepEnd_ = nullptr;
  skipAdvance_ = false;
  depth_ = 0;
  callDepth_ = 0;
  if (stepCode_ != 0) {
    while (current_ != nullptr && current_->Command != stepCode_) current_ = current_->Next;
    if (current_ == nullptr) return;  // a script need not have every section
    stepEnd_ = current_->EndLink;
    depth_ = 1;
    current_ = current_->Next;
  } else if (current_ != nullptr) {
    // The sections at the top of the script are skipped by every record: start past them.
    if (current_->RunPlan == kPlanUnmade) MakePlan(*current_);
    if (current_->RunPlan == kPlanSection) current_ = current_->FlowNext;
  }

  // The line in a local: handlers cannot move the run, only RunOtherLine does (through current_).
  TScriptLine* next = current_;
  while (next != nullptr) {
    host_.ProcessMessages();
    if (EngineState.StopRequested) break;
    TScriptLine& line = *next;
    EngineState.CurrentScriptLine = line.LineNumber;
    if (line.RunPlan == kPlanHandler) {
      RunHandler(line);
      next = line.FlowNext;
    } else if (line.RunPlan == kPlanHandlerWrittenIf) {
      if (WrittenConditionHolds(line)) RunHandler(line);
      next = line.FlowNext;
    } else {
      current_ = &line;
      RunOtherLine(line);
      next = current_;
    }
  }
  if (EngineState.StopRequested) ReportCancelled();
}

inline void Executor::RunHandler(TScriptLine& line) {
  context_.Bind(line);
  CommandHandlers[line.Command](context_);
}

// The lines of the other plans: a line's first run, a section jump, or each step of the loop.
void Executor::RunOtherLine(TScriptLine& line) {
  if (line.RunPlan == kPlanUnmade) MakePlan(line);
  switch (line.RunPlan) {
    case kPlanHandler:
    case kPlanHandlerWrittenIf:
    case kPlanHandlerOtherCondition:
      if (line.Condition == nullptr || ConditionHolds(line)) RunHandler(line);
      current_ = line.FlowNext;
      return;
    case kPlanSection:
      current_ = line.FlowNext;
      return;
    default:
      break;
  }
  const TCommandInfo& info = CommandTable[line.Command];
  if (line.ParmCount < info.MinParms) {
    RaiseInternalError("Parm Count: " + IntegerText(line.ParmCount) + " < " + IntegerText(info.MinParms),
                       "[" + IntegerText(line.LineNumber) + "] " + std::string(info.Name));
  }
  if (line.HasElements) ResolveElements(line);
  if (line.Condition == nullptr || ConditionHolds(line)) Execute(line);
  if (current_ == nullptr) return;
  if (skipAdvance_) {
    skipAdvance_ = false;
  } else {
    current_ = current_->Next;
  }
}

void Executor::ResolveElements(TScriptLine& line) {
  const std::string& notDefined = ScriptState.NotDefined;
  if (line.Target != nullptr) script_.ResolveElement(*line.Target, notDefined);
  if (line.Left != nullptr) script_.ResolveElement(*line.Left, notDefined);
  if (line.Right != nullptr) script_.ResolveElement(*line.Right, notDefined);
  for (TParm* parm : line.Parms) script_.ResolveElement(*parm, notDefined);
}

inline bool Executor::WrittenConditionHolds(TScriptLine& line) {
  const std::string_view left = ItemValue(*line.Left, context_.LeftScratch());
  const std::string_view right = ItemValue(*line.Right, context_.RightScratch());
  line.LastResult = EvaluateCondition(left, *line.ConditionRow, *line.Condition->ValueRef, right);
  return line.LastResult;
}

bool Executor::ConditionHolds(TScriptLine& line) {
  // An Otherwise line runs when the If line before it did not; it records no outcome itself.
  if (line.Condition == script_.OtherwiseMarker()) return !line.Prev->LastResult;
  // The comparator is looked up once when it is written in the line (that value belongs to the
  // line alone), and again whenever the text of $Compare changed.
  const std::string& comparator = *line.Condition->ValueRef;
  const bool written = line.Condition->Name.empty();
  if (line.ConditionRow == nullptr || (!written && !SameBytes(comparator, line.ConditionWord))) {
    line.ConditionRow = FindComparison(comparator);
    line.ConditionWord = comparator;
  }
  const std::string_view left = ItemValue(*line.Left, context_.LeftScratch());
  const std::string_view right = ItemValue(*line.Right, context_.RightScratch());
  line.LastResult = line.ConditionRow != nullptr
                        ? EvaluateCondition(left, *line.ConditionRow, comparator, right)
                        : EvaluateComparison(left, comparator, right, CompareControl());
  return line.LastResult;
}

bool Executor::LoopTest(TScriptLine& line, const char* message) {
  if (line.ParmCount == 0) return true;
  if (line.ParmCount != 3) RaiseScriptError(message);
  context_.Bind(line);
  return EvaluateComparison(context_.Parm(1), context_.Parm(2), context_.Parm(3), CompareControl());
}

// At the End (or the closing Again) of a Procedure that was called: back to the Call line.
bool Executor::ReturnsFromCall() {
  if (callDepth_ == 0 || depth_ != calls_[callDepth_ - 1].Depth) return false;
  current_ = calls_[--callDepth_].Call;
  return true;
}

void Executor::Execute(TScriptLine& line) {
  switch (line.Command) {
    case kCmdBegin:
      if (line.EndLink == nullptr) RaiseScriptError("ES-DB-ELN");
      ++depth_;
      if (!LoopTest(line, "The Begin command must have either three parameters or none")) {
        if (line.ElseLink != nullptr) {
          current_ = line.ElseLink;
        } else {
          current_ = line.EndLink;
          --depth_;
        }
      }
      return;

    case kCmdElse:
      current_ = line.EndLink;
      skipAdvance_ = true;
      return;

    case kCmdEnd:
      if (--depth_ < 0) RaiseInternalError("SC-ES-SB", CommandName(line.Command));
      if (&line == stepEnd_) {
        if (stepCode_ == kCmdConfig) CheckConfigAtEndOfConfigStep();
        current_ = nullptr;
        return;
      }
      ReturnsFromCall();
      return;

    case kCmdAgain: {
      --depth_;
      const bool again = LoopTest(line, "The Again command must have either three parameters or none");
      if (&line == stepEnd_) {
        // A section closed by Again: repeat its lines or end the step, never run past it.
        if (again) {
          current_ = line.BeginLink;
          depth_ = 1;
        } else {
          current_ = nullptr;
        }
        return;
      }
      if (again) {
        current_ = line.BeginLink;
        skipAdvance_ = true;
        return;
      }
      ReturnsFromCall();
      return;
    }

    case kCmdBreak:
      // Back to the depth outside the loop, also from inside blocks nested in it.
      depth_ -= line.Depth - line.EndLink->Depth + 1;
      current_ = line.EndLink;
      return;

    case kCmdContinue:
      depth_ -= line.Depth - line.EndLink->Depth;
      current_ = line.EndLink;
      skipAdvance_ = true;
      return;

    case kCmdDone:
      current_ = nullptr;
      return;

    case kCmdCall: {
      if (callDepth_ == kMaxCallDepth) RaiseScriptError("Exceeded maximum nesting of 50 Calls");
      TValue& procedure = *line.FirstParm->Value;
      if (line.ParmCount == 1) {
        procedure.ValueRef->clear();
      } else {
        context_.Bind(line);
        std::string& joined = context_.Buffer();
        context_.JoinInto(joined, 2);
        procedure.ValueRef->swap(joined);
      }
      calls_[callDepth_++] = CallFrame{&line, depth_};
      current_ = procedure.ProcedureLine;
      skipAdvance_ = true;
      return;
    }

    case kCmdProcedure:
      if (callDepth_ > 0) {
        ++depth_;
      } else {
        current_ = line.EndLink;  // reached in the flow: skipped
      }
      return;

    case kCmdExit: {
      if (callDepth_ == 0) RaiseInternalError("SC-ES-DE-CL", IntegerText(callDepth_));
      const CallFrame& frame = calls_[--callDepth_];
      current_ = frame.Call;
      depth_ = frame.Depth;
      return;
    }

    case kCmdConfig:
    case kCmdTaskInit:
    case kCmdFileInit:
    case kCmdFileDone:
    case kCmdTaskDone:
      current_ = line.EndLink;  // a section reached in the flow is skipped
      return;

    default:
      context_.Bind(line);
      CommandHandlers[line.Command](context_);
      return;
  }
}

void RunStep(uint8_t stepCode) {
  Executor executor(stepCode);
  executor.Run();
}

MainStep::MainStep() : executor_(std::make_unique<Executor>(0)) {}

MainStep::~MainStep() = default;

void MainStep::Run() { executor_->Run(); }

}  // namespace loom
