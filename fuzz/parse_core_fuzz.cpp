// Fuzz target: the decapsulators and control texts of ParseCore, through Parse, FindPosn,
// Insert, Overlay and ParseCore as a sub-step. Input: texts separated by 0x1F: a selector (its
// first byte picks the command), the source, From, To, the control text, and the text that
// Insert and Overlay put in. What ParseCore reports must lie inside the source.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/parse.h"
#include "engine/text_edit.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what, const loom::TParseOutcome& outcome, size_t size) {
  std::fprintf(stderr, "%s: from %lld to %lld empty %d in a source of %zu bytes\n", what,
               static_cast<long long>(outcome.FromPosition), static_cast<long long>(outcome.ToPosition),
               outcome.EmptyResult ? 1 : 0, size);
  std::abort();
}

void CheckOutcome(const loom::TParseOutcome& outcome, size_t sourceSize, bool extracting) {
  const auto size = static_cast<int64_t>(sourceSize);
  if (outcome.FromPosition == 0) {
    if (!outcome.Piece.empty()) Fail("a piece without a position", outcome, sourceSize);
    return;
  }
  if (outcome.FromPosition < 1 || outcome.FromPosition > size + 1) Fail("From outside the source", outcome, sourceSize);
  if (!extracting || outcome.EmptyResult) return;
  if (outcome.ToPosition < outcome.FromPosition || outcome.ToPosition > size) {
    Fail("To outside the source", outcome, sourceSize);
  }
  if (outcome.Piece.size() != static_cast<size_t>(outcome.ToPosition - outcome.FromPosition + 1)) {
    Fail("the piece does not span From to To", outcome, sourceSize);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 6);
  const uint8_t selector = f[0].empty() ? 0 : static_cast<uint8_t>(f[0][0]);
  std::string source = f[1];
  const std::string original = source;
  try {
    switch (selector % 6) {
      case 0: {  // Parse, with Cut shortening the variable
        loom::TParseOutcome outcome = loom::ParseCore(source, f[2], f[3], f[4]);
        CheckOutcome(outcome, original.size(), true);
        if (source.size() > original.size()) Fail("Cut lengthened the source", outcome, original.size());
        break;
      }
      case 1: {  // the same on a text that is never changed
        loom::TParseOutcome outcome = loom::ParseCore(std::string_view(source), f[2], f[3], f[4]);
        CheckOutcome(outcome, original.size(), true);
        break;
      }
      case 2:
        loom::FindPosn(source, f[2], f[4]);
        break;
      case 3:
        loom::Insert(source, f[2], f[5], f[4]);
        if (source != original && source.size() != original.size() + f[5].size()) std::abort();
        break;
      case 4:
        loom::Overlay(source, f[2], f[5], f[4]);
        if (source.size() < original.size()) std::abort();
        break;
      case 5: {  // a locating sub-step of another command
        loom::EngineState.CurrentCommand = loom::kCmdInsert;
        loom::SetNested(true);
        loom::TParseOutcome outcome = loom::ParseCore(std::string_view(source), f[2], f[3], f[4]);
        loom::EngineState.Nested = false;
        CheckOutcome(outcome, original.size(), false);
        break;
      }
    }
  } catch (const loom::EParse&) {
    if (source != original) std::abort();  // an error leaves the variable unchanged
  }
  return 0;
}
