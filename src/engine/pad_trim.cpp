// Padded, Plural and TrimChar.
#include "engine/pad_trim.h"

#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/text.h"
#include "common/value_length.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"

namespace loom {

namespace {

// Widens a text to a fixed width, adds a plural suffix to a word and strips characters from a
// value by a list of pairs. The three commands first pass their code to EnterCommand, which stores
// it in the shared EngineState only while Nested is off, so an error raised in a sub-step is
// reported under the outer command. That call has to precede the checks, since they can raise.
// Padded and Plural return a new string, while TrimChar rewrites its argument, and only once the
// whole specification has been accepted.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

}  // namespace

std::string Padded(std::string_view text, std::string_view size, std::string_view edge, std::string_view padding) {
  EnterCommand(kCmdPadded);
  // One chain of tests, so a call with several bad parameters reports the first fault only.
  // Testing for a missing width first also makes reading *width valid in the next branch.
  const char* problem = nullptr;
  std::optional<int32_t> width = ReadWholeNumber32(size);
  if (!width) {
    problem = "Size is not numeric";
  } else if (*width <= 0) {
    problem = "Size must be 1 or more";
  } else if (padding.empty()) {
    problem = "No padding character specified";
  } else if (edge.empty()) {
    problem = "Edge specification is null";
  }
  if (problem) RaiseCommandError(kCatParameter, problem, {text, size, edge, padding});
  char side = MatchSingleOption(edge, kPaddedOptions);
  // The width is at least 1 here, so the cast cannot wrap, and the length is checked before Pad
  // builds the result.
  CheckValueLength(static_cast<size_t>(*width));
  return Pad(text, side, padding.front(), *width);
}

std::string Plural(std::string_view word, std::string_view count, std::optional<std::string_view> keepWidth) {
  EnterCommand(kCmdPlural);
  std::string result(word);
  if (TrimBlanks(count) != "1") {
    result.push_back('s');
  } else if (keepWidth) {
    std::string_view flag = TrimBlanks(*keepWidth);
    if (!flag.empty() && (flag.front() == 'Y' || flag.front() == 'y')) result.push_back(' ');
  }
  return result;
}

void TrimChar(std::string& value, std::string_view specification) {
  EnterCommand(kCmdTrimChar);
  if (value.empty() || specification.empty()) return;
  // An even length is what keeps specification[pair + 1] in range in the loops below.
  if (specification.size() % 2 != 0) {
    RaiseCommandError(kCatParameter,
                      "The remove list should have one or more pairs of characters\r\n"
                      "Example:  'B A,' means \"Spaces on both sides, and all commas\"",
                      {value, specification});
  }
  const size_t length = value.size();
  // Only end runs to remove (L, R and B pairs, the usual case): the union of the leading runs
  // is the longest of them, and the same at the right, so what stays is one stretch of the value,
  // cut out in place.
  bool endsOnly = true;
  for (size_t pair = 0; pair < specification.size() && endsOnly; pair += 2) {
    const char letter = specification[pair];
    // An unknown letter also ends this scan; the switch further down then reports it.
    endsOnly = letter == 'L' || letter == 'R' || letter == 'B' || letter == 'l' || letter == 'r' || letter == 'b';
  }
  if (endsOnly) {
    size_t left = 0;
    size_t right = 0;
    for (size_t pair = 0; pair < specification.size(); pair += 2) {
      const char letter = specification[pair];
      const char target = specification[pair + 1];
      if (letter != 'R' && letter != 'r') {
        size_t run = 0;
        while (run < length && value[run] == target) ++run;
        if (run > left) left = run;
      }
      if (letter != 'L' && letter != 'l') {
        size_t run = 0;
        while (run < length && value[length - 1 - run] == target) ++run;
        if (run > right) right = run;
      }
    }
    // One character can fill the whole value: "aaaa" with "LaRa" gives left 4 and right 4,
    // together more than the length.
    if (left + right >= length) {
      value.clear();
    } else {
      // The tail goes first because length - right is an index into the uncut value: "..x.." with
      // left 2 and right 2 is cut at 3 to "..x", then to "x".
      value.erase(length - right);
      value.erase(0, left);
    }
    return;
  }
  // Marks are set against the untouched value; the kept characters are gathered only at the
  // end, so every pair sees the value as it was before the command.
  std::vector<bool> removed(length, false);
  for (size_t pair = 0; pair < specification.size(); pair += 2) {
    char letter = specification[pair];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const char target = specification[pair + 1];
    const bool left = letter == 'L' || letter == 'B';
    const bool right = letter == 'R' || letter == 'B';
    switch (letter) {
      case 'A':
        for (size_t i = 0; i < length; ++i) {
          if (value[i] == target) removed[i] = true;
        }
        break;
      case 'M':
        // Starting at 1 keeps the first character of a run: "aaa" marks 1 and 2 and leaves one a.
        for (size_t i = 1; i < length; ++i) {
          if (value[i] == target && value[i - 1] == target) removed[i] = true;
        }
        break;
      case 'L':
      case 'R':
      case 'B':
        break;
      default:
        RaiseCommandError(kCatParameter, "Unrecognized TrimChar specification\r\nValid options are: ABLRM",
                          {value, specification.substr(pair)});
    }
    if (left) {
      for (size_t i = 0; i < length && value[i] == target; ++i) removed[i] = true;
    }
    if (right) {
      for (size_t i = length; i > 0 && value[i - 1] == target; --i) removed[i - 1] = true;
    }
  }
  std::string kept;
  kept.reserve(length);
  // Marks of several pairs add up: for "  a  b  " with "B M ", B marks 0, 1, 6 and 7, M marks 1, 4
  // and 7, and "a b" remains.
  for (size_t i = 0; i < length; ++i) {
    if (!removed[i]) kept.push_back(value[i]);
  }
  value = std::move(kept);
}

}  // namespace loom
