// Parse, FindPosn and the decapsulator machinery they share with Insert, Overlay and ParseName.
#include "engine/parse.h"

#include <array>
#include <cstring>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "platform/codepage.h"

namespace loom {

namespace {

constexpr int32_t kMaxOccurrence = 1000;

using Decapsulator = TDecapsulator;
using Controls = TParseControls;

// The four texts of one call, shown by every report.
struct ParseCall {
  std::string_view source;
  std::string_view fromText;
  std::string_view toText;
  std::string_view controlText;
};

[[noreturn]] void RaiseParseError(const ParseCall& call, uint8_t category, std::string message) {
  if (EngineState.CurrentCommand != kCmdParse) {
    message += "\r\n\r\nParameters shown are those passed to Parse routine";
  }
  RaiseCommandError(category, message, {call.source, call.fromText, call.toText, call.controlText});
}

[[noreturn]] void RaiseInvalidDecapsulator(const ParseCall& call, std::string_view text, std::string_view reason) {
  std::string message = "Invalid decapsulator: ";
  message.append(text).append("\r\n").append(reason);
  RaiseParseError(call, kCatParameter, std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Decapsulator ReadDecapsulator(const ParseCall& call, std::string_view text, bool isTo, bool& nextOccurrence) {
  Decapsulator d;
  if (text.empty()) return d;
  const char first = text[0];
  const bool marker = first == '<' || first == '>' || first == '@';
  if (!marker && first != '-' && !IsDigit(first)) {
    d.FindString = text;
    d.Occurrence = 1;
    return d;
  }

  const size_t star = text.find('*');
  if (star == std::string_view::npos) {
    if (marker) {
      RaiseInvalidDecapsulator(call, text,
                               "A decapsulator that starts with < or > or @ requires a * afterwards, then a find string");
    }
    if (std::optional<int32_t> position = ReadWholeNumber32(text)) {
      d.FindString = "?";
      d.Occurrence = *position;
      d.IsPositional = true;
    } else {
      d.FindString = text;  // '-abc', '12ab', '12 ' are find strings
      d.Occurrence = 1;
    }
    return d;
  }

  if (star + 1 == text.size()) {
    RaiseInvalidDecapsulator(call, text, "A find string must be specified after the * in a decapsulator");
  }
  // Only the first character of the prefix is replaced: '<3*x' is occurrence 13, '>3*x' is 3.
  std::string prefix(text.substr(0, star));
  switch (first) {
    case '-':
      RaiseInvalidDecapsulator(call, text, "A negative number cannot be used as an occurrence number");
    case '0':
      RaiseInvalidDecapsulator(call, text, "0 (zero) cannot be used as an occurrence number");
    case '<':
      prefix[0] = '1';
      break;
    case '>':
      prefix[0] = '0';
      break;
    case '@':
      if (!isTo) {
        RaiseInvalidDecapsulator(
            call, text, "The @ (next occurrence) symbol can only be used in the second (\"To\") decapsulator");
      }
      prefix[0] = '0';
      nextOccurrence = true;
      break;
    default:
      break;
  }
  std::optional<int32_t> count = ReadWholeNumber32(prefix);
  if (!count) {
    RaiseInvalidDecapsulator(call, text, "Non-numeric occurrence count \"From\" or \"To\" in decapsulator");
  }
  if (*count > kMaxOccurrence) {
    RaiseInvalidDecapsulator(call, text,
                             "Occurrence number exceeds maximum of " + IntegerText(kMaxOccurrence));
  }
  d.FindString = text.substr(star + 1);
  d.Occurrence = *count;
  return d;
}

// The letter of the Parse option that one setting word names, or 0.
char ParseOptionLetter(std::string_view word) {
  const size_t index = kParseOptions.IndexOf(word);
  return index == std::string_view::npos ? 0 : kParseOptions.Letters[index];
}

// The control letters present, one bit each.
class LetterSet {
 public:
  void Add(char letter) { bits_ |= Bit(letter); }
  bool Has(char letter) const { return (bits_ & Bit(letter)) != 0; }

 private:
  static uint32_t Bit(char letter) { return uint32_t{1} << (static_cast<unsigned char>(letter) & 31u); }
  uint32_t bits_ = 0;
};

Controls ReadControls(const ParseCall& call) {
  const uint8_t command = EngineState.CurrentCommand;
  const bool extracting = command == kCmdParse || command == kCmdParseName;
  LetterSet letters;
  if (call.controlText.empty()) {
    letters.Add(command == kCmdParse ? 'E' : 'I');
    letters.Add('M');
  } else {
    std::string_view rest = call.controlText;
    while (!rest.empty()) {
      const size_t start = rest.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      const std::string_view word = rest.substr(0, rest.find(' '));
      rest.remove_prefix(word.size());
      const char letter = ParseOptionLetter(word);
      if (letter == 0) MatchOptionWords(call.controlText, kParseOptions);  // raises the report for this word
      letters.Add(letter);
    }
    if (!letters.Has('I') && !letters.Has('E')) letters.Add(extracting ? 'E' : 'I');
    if (!letters.Has('G') && !letters.Has('M')) letters.Add('M');
  }
  // Every letter of the list is allowed for Parse and ParseName; the locating commands refuse
  // Cut and Relaxed.
  if (!extracting && (letters.Has('C') || letters.Has('R'))) {
    RaiseParseError(call, kCatParameter, "Unrecognized option: " + std::string(call.controlText));
  }
  if (letters.Has('E') && letters.Has('I')) {
    RaiseParseError(call, kCatParameter, "Ambiguous control setting\r\nYou must specify either Exclude or Include");
  }
  if (letters.Has('G') && letters.Has('M')) {
    RaiseParseError(call, kCatParameter,
                    "Ambiguous control setting\r\nYou must specify either IgnoreCase or MatchCase");
  }
  if (!letters.Has('I') && !letters.Has('E')) RaiseInternalError("QE-P-DPC-BEI", CurrentCommandName());
  if (!letters.Has('G') && !letters.Has('M')) RaiseInternalError("QE-P-DPC-BEG", CurrentCommandName());
  Controls controls;
  controls.Include = letters.Has('I');
  controls.IgnoreCase = letters.Has('G');
  controls.Cut = letters.Has('C');
  controls.Relaxed = letters.Has('R');
  return controls;
}

// Upper case of every byte by the Windows-1252 table, built once.
const std::array<unsigned char, 256>& UpperTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> built{};
    for (int i = 0; i < 256; ++i) {
      built[static_cast<size_t>(i)] = static_cast<unsigned char>(ToUpper1252(static_cast<char>(i)));
    }
    return built;
  }();
  return table;
}

// Whether needle matches hay at index at, both sides upper-cased.
bool FoldedMatchAt(const std::array<unsigned char, 256>& up, std::string_view hay, size_t at, std::string_view needle) {
  for (size_t j = 0; j < needle.size(); ++j) {
    if (up[static_cast<unsigned char>(hay[at + j])] != up[static_cast<unsigned char>(needle[j])]) return false;
  }
  return true;
}

// Whether the n bytes at a and b are equal; find strings are short, so an inline comparison
// beats a call.
bool SameBytes(const char* a, const char* b, size_t n) {
  return loom::SameBytes(std::string_view(a, n), std::string_view(b, n));
}

// First index at or after start where needle occurs byte for byte; npos when none. needle is
// not empty.
[[gnu::always_inline]] inline size_t FindBytes(std::string_view hay, std::string_view needle, size_t start) {
  const size_t n = needle.size();
  if (start > hay.size() || hay.size() - start < n) return std::string_view::npos;
  const char* at = hay.data() + start;
  const char* const last = hay.data() + (hay.size() - n);  // the last place a match can start
  while (at <= last) {
    // A find string often stands right where the search starts (a From at the start of the
    // record): that place is tested before a call.
    if (*at != needle[0]) {
      at = static_cast<const char*>(std::memchr(at + 1, needle[0], static_cast<size_t>(last - at)));
      if (at == nullptr) return std::string_view::npos;
    }
    if (SameBytes(at + 1, needle.data() + 1, n - 1)) return static_cast<size_t>(at - hay.data());
    ++at;
  }
  return std::string_view::npos;
}

// Start of the rightmost byte-for-byte occurrence; npos when none. needle is not empty.
[[gnu::always_inline]] inline size_t FindLastBytes(std::string_view hay, std::string_view needle) {
  const size_t n = needle.size();
  if (hay.size() < n) return std::string_view::npos;
  size_t span = hay.size() - n + 1;  // the places a match can start: 0 .. span - 1
  while (span > 0) {
    const void* at = memrchr(hay.data(), needle[0], span);
    if (at == nullptr) return std::string_view::npos;
    const size_t index = static_cast<size_t>(static_cast<const char*>(at) - hay.data());
    if (SameBytes(hay.data() + index + 1, needle.data() + 1, n - 1)) return index;
    span = index;
  }
  return std::string_view::npos;
}

// FindForward without regard to letter case; kept apart, so that the byte search of the usual
// case carries none of its registers.
[[gnu::noinline]] size_t FindFolded(std::string_view hay, std::string_view needle, size_t start) {
  if (needle.size() > hay.size()) return std::string_view::npos;
  const auto& up = UpperTable();
  const size_t last = hay.size() - needle.size();
  const unsigned char first = up[static_cast<unsigned char>(needle[0])];
  for (size_t i = start; i <= last; ++i) {
    if (up[static_cast<unsigned char>(hay[i])] == first && FoldedMatchAt(up, hay, i, needle)) return i;
  }
  return std::string_view::npos;
}

// First index at or after start where needle occurs; npos when none. needle is not empty.
// NUL bytes are ordinary data on both sides.
size_t FindForward(std::string_view hay, std::string_view needle, size_t start, bool ignoreCase) {
  return ignoreCase ? FindFolded(hay, needle, start) : FindBytes(hay, needle, start);
}

// FindLast without regard to letter case, kept apart as FindFolded is.
[[gnu::noinline]] size_t FindLastFolded(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return std::string_view::npos;
  const auto& up = UpperTable();
  for (size_t i = hay.size() - needle.size() + 1; i-- > 0;) {
    if (FoldedMatchAt(up, hay, i, needle)) return i;
  }
  return std::string_view::npos;
}

// Start of the rightmost occurrence (occurrences may overlap); npos when none.
size_t FindLast(std::string_view hay, std::string_view needle, bool ignoreCase) {
  return ignoreCase ? FindLastFolded(hay, needle) : FindLastBytes(hay, needle);
}

// The 1-based position a decapsulator with a find string (not a position) points at: the
// fallback for an empty find string (1 for a From, the source's length for a To), 0 when the
// find string is not found. nextStart is where a To with "@" starts searching (1-based).
inline int64_t LocateFindString(std::string_view source, const Decapsulator& d, bool isTo, bool ignoreCase,
                                bool nextOccurrence, int64_t nextStart) {
  const int64_t n = static_cast<int64_t>(source.size());
  if (d.FindString.empty()) return isTo ? n : 1;
  size_t found = std::string_view::npos;
  if (d.Occurrence == 0 && isTo && nextOccurrence) {
    if (nextStart <= n) found = FindForward(source, d.FindString, static_cast<size_t>(nextStart - 1), ignoreCase);
  } else if (d.Occurrence == 0) {
    found = FindLast(source, d.FindString, ignoreCase);
  } else {
    // The m-th occurrence: each search resumes after the end of the previous match.
    size_t start = 0;
    for (int32_t k = 0; k < d.Occurrence; ++k) {
      found = FindForward(source, d.FindString, start, ignoreCase);
      if (found == std::string_view::npos) break;
      start = found + d.FindString.size();
    }
  }
  return found == std::string_view::npos ? 0 : static_cast<int64_t>(found) + 1;
}

// The 1-based position a decapsulator points at, or 0 when its find string is not found.
// nextStart is where a To with "@" starts searching (1-based).
int64_t Locate(const ParseCall& call, const Decapsulator& d, bool isTo, const Controls& controls,
               bool nextOccurrence, int64_t nextStart) {
  const int64_t n = static_cast<int64_t>(call.source.size());
  const int64_t fallback = isTo ? n : 1;
  if (d.IsPositional) {
    const int64_t v = d.Occurrence;
    if (v > 0) {
      if (v <= n) return v;
      if (controls.Relaxed) return fallback;
      RaiseParseError(call, kCatParameter,
                      "The positional decapsulator (" + IntegerText(v) +
                          ") points to a position after the end of the source string. In some cases this can "
                          "be solved by using Relaxed mode.");
    }
    if (v < 0) {
      if (n + v + 1 >= 1) return n + v + 1;
      if (controls.Relaxed) return fallback;
      RaiseParseError(call, kCatParameter,
                      "The negative positional decapsulator (" + IntegerText(v) +
                          ") points back to before the beginning of the source string. In some cases this can "
                          "be solved by using Relaxed mode.");
    }
    if (controls.Relaxed) return fallback;
    RaiseParseError(call, kCatParameter, "A positional decapsulator of zero (0) is supported only in Relaxed mode");
  }
  return LocateFindString(call.source, d, isTo, controls.IgnoreCase, nextOccurrence, nextStart);
}

// The piece's first and last positions (1-based, both included) for the positions p1 and p2
// the two decapsulators found; hasTo is false when the To is the source's end.
struct PieceSpan {
  int64_t first = 0;
  int64_t last = 0;
  bool empty = false;  // legitimately empty: the delimiters stand next to each other
};

inline PieceSpan SpanOf(const Decapsulator& from, const Decapsulator& to, bool include, int64_t p1, int64_t p2,
                        bool hasTo) {
  const bool h1 = !from.FindString.empty();
  const int64_t l1 = static_cast<int64_t>(from.FindString.size());  // 1 for a position ("?")
  const int64_t l2 = static_cast<int64_t>(to.FindString.size());
  PieceSpan span;
  if (include) {
    span.first = p1;
    span.last = hasTo ? p2 + l2 - 1 : p2;
  } else {
    span.first = from.IsPositional ? p1 : (h1 ? p1 + l1 : 1);
    span.last = hasTo && !to.IsPositional ? p2 - 1 : p2;
    if (h1 && hasTo) {
      span.empty = p2 >= p1 && span.first > span.last;
    } else if (h1) {
      span.empty = span.first == p2 + 1;  // the From find string ends at the last character
    } else if (hasTo) {
      span.empty = span.last < span.first;  // the To find string starts at position 1
    }
  }
  return span;
}

bool IsLocatingCommand(uint8_t command) {
  return command == kCmdFindPosn || command == kCmdInsert || command == kCmdOverlay;
}

// source is what is searched; cutTarget, when given, is the variable that holds it and that Cut
// shortens. The piece goes to pieceOut when it is given (and outcome.Piece stays empty): it is
// written once nothing can fail any more, since the texts may view it.
TParseOutcome RunParseCore(std::string_view source, std::string* cutTarget, std::string_view fromText,
                           std::string_view toText, std::string_view controlText, std::string* pieceOut = nullptr,
                           TParseMemo* memo = nullptr) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdParse;
  TParseOutcome outcome;
  std::string& piece = pieceOut != nullptr ? *pieceOut : outcome.Piece;
  auto nothing = [&] {
    if (pieceOut != nullptr) pieceOut->clear();
    return outcome;
  };
  if (source.empty()) return nothing();  // even a malformed decapsulator passes

  const ParseCall call{source, fromText, toText, controlText};
  bool nextOccurrence = false;
  Decapsulator from;
  Decapsulator to;
  Controls controls;
  if (memo != nullptr && memo->Holds(fromText, toText, controlText, EngineState.CurrentCommand)) {
    from = memo->From();
    to = memo->To();
    nextOccurrence = memo->NextOccurrence();
    controls = memo->Controls();
  } else {
    from = ReadDecapsulator(call, fromText, false, nextOccurrence);
    to = ReadDecapsulator(call, toText, true, nextOccurrence);
    controls = ReadControls(call);
    if (memo != nullptr) {
      memo->Keep(fromText, toText, controlText, EngineState.CurrentCommand, from, to, nextOccurrence, controls);
    }
  }
  const int64_t n = static_cast<int64_t>(source.size());

  const int64_t p1 = Locate(call, from, false, controls, false, 0);
  if (p1 == 0) return nothing();
  const int64_t l1 = static_cast<int64_t>(from.FindString.size());  // 1 for a position ("?")
  int64_t p2 = Locate(call, to, true, controls, nextOccurrence, p1 + l1);
  bool h2 = !to.FindString.empty();
  const int64_t l2 = static_cast<int64_t>(to.FindString.size());
  if (p2 == 0) {
    if (!controls.Relaxed) return nothing();
    h2 = false;
    p2 = n;
  }

  const PieceSpan span = SpanOf(from, to, controls.Include, p1, p2, h2);
  const int64_t first = span.first;
  const int64_t last = span.last;
  const bool empty = span.empty;
  outcome.FromPosition = first;
  outcome.ToPosition = last;
  outcome.EmptyResult = empty;
  if (IsLocatingCommand(EngineState.CurrentCommand)) return nothing();

  if (!empty && first > last) {
    RaiseParseError(call, kCatReversedIndices,
                    "\"From\" position (" + IntegerText(first) + ") exceeds \"To\" position (" + IntegerText(last) + ")");
  }
  if (!empty) {
    piece.assign(source.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
  } else {
    piece.clear();
  }

  // Cut comes last, so that no error leaves the variable changed. It removes the delimiters with
  // the piece, in Include and Exclude mode alike, and also when the piece is empty.
  if (controls.Cut && cutTarget != nullptr) {
    const int64_t end = h2 ? p2 + l2 - 1 : p2;  // l2 is 1 for a positional To
    if (end >= p1 && end <= n) cutTarget->erase(static_cast<size_t>(p1 - 1), static_cast<size_t>(end - p1 + 1));
  }
  return outcome;
}

// Gives piece the n bytes at from, which lie outside it. A short piece that fits in the storage
// the target already has is copied there by words, without the checks and the call of a general
// assign.
inline void AssignPiece(std::string& piece, const char* from, size_t n) {
  if (n > 16 || n > piece.capacity()) {
    piece.assign(from, n);
    return;
  }
  if (n <= piece.size()) {
    piece.resize(n);
    CopyShortBytes(piece.data(), std::string_view(from, n));
    return;
  }
  // Growing within the storage: an append copies without first filling the new bytes.
  piece.clear();
  piece.append(from, n);
}

// Parse in the memo's Simple shape, as the steps of RunParseCore would take it: the source's
// start or the first or last From, then the source's end or the first To of the source or (with
// "@") the next one after the From, and the piece between them. Nothing can fail here but a
// reversed span, for which it does nothing and gives false. Kept apart from the other shapes so
// that the usual Parse line runs through a small function.
inline bool ParseSimple(std::string& piece, std::string_view source, const TParseMemo& memo) {
  const Decapsulator& from = memo.From();
  const Decapsulator& to = memo.To();
  size_t f = 0;  // where the From starts (0-based)
  if (!from.FindString.empty()) {
    f = from.Occurrence == 1 ? FindBytes(source, from.FindString, 0) : FindLastBytes(source, from.FindString);
    if (f == std::string_view::npos) {
      piece.clear();
      return true;
    }
  }
  const size_t first = f + from.FindString.size();  // where the piece starts
  size_t g = source.size();                          // where the To starts
  if (!to.FindString.empty()) {
    g = FindBytes(source, to.FindString, memo.NextOccurrence() ? first : 0);
    if (g == std::string_view::npos) {
      piece.clear();
      return true;
    }
  }
  if (g >= first) {
    AssignPiece(piece, source.data() + first, g - first);
  } else if (g >= f) {
    piece.clear();  // the To starts inside the From: the delimiters touch
  } else {
    return false;  // the To comes before the From: reversed
  }
  return true;
}

// Parse on texts the memo holds decoded in a Plain shape other than Simple: the same steps as
// RunParseCore without decoding anything or building an outcome. Nothing can fail here but a
// reversed span, for which it does nothing and gives false.
[[gnu::noinline]] bool ParseByOtherPlainMemo(std::string& piece, std::string_view source, const TParseMemo& memo) {
  const Decapsulator& from = memo.From();
  const Decapsulator& to = memo.To();
  const bool ignoreCase = memo.Controls().IgnoreCase;
  const int64_t p1 = LocateFindString(source, from, false, ignoreCase, false, 0);
  const int64_t p2 =
      p1 == 0 ? 0
              : LocateFindString(source, to, true, ignoreCase, memo.NextOccurrence(),
                                 p1 + static_cast<int64_t>(from.FindString.size()));
  if (p2 == 0) {
    piece.clear();
    return true;
  }
  const PieceSpan span = SpanOf(from, to, memo.Controls().Include, p1, p2, !to.FindString.empty());
  if (span.empty) {
    piece.clear();
  } else if (span.first > span.last) {
    return false;
  } else {
    piece.assign(source.data() + (span.first - 1), static_cast<size_t>(span.last - span.first + 1));
  }
  return true;
}

// Parse on texts the memo holds decoded, when they are find strings (or the source's ends)
// without Cut or Relaxed, as most Parse lines are. Gives false, having done nothing, for a
// reversed span (RunParseCore then raises the report).
inline bool ParseByPlainMemo(std::string& piece, std::string_view source, const TParseMemo& memo) {
  if (source.empty()) {
    piece.clear();
    return true;
  }
  return memo.Simple() ? ParseSimple(piece, source, memo) : ParseByOtherPlainMemo(piece, source, memo);
}

// Sets Nested for the life of a sub-step and clears it again, also when the sub-step raises, so
// that a failed sub-step does not leave the next command unnamed.
class NestedStep {
 public:
  NestedStep() { SetNested(true); }
  ~NestedStep() { EngineState.Nested = false; }
  NestedStep(const NestedStep&) = delete;
  NestedStep& operator=(const NestedStep&) = delete;
};

}  // namespace

TParseOutcome ParseCore(std::string& source, std::string_view fromText, std::string_view toText,
                        std::string_view controlText) {
  return RunParseCore(source, &source, fromText, toText, controlText);
}

TParseOutcome ParseCore(std::string_view source, std::string_view fromText, std::string_view toText,
                        std::string_view controlText) {
  return RunParseCore(source, nullptr, fromText, toText, controlText);
}

std::string Parse(std::string& source, std::string_view fromText, std::string_view toText,
                  std::string_view controlText) {
  return std::move(ParseCore(source, fromText, toText, controlText).Piece);
}

void ParseInto(std::string& piece, std::string& source, std::string_view fromText, std::string_view toText,
               std::string_view controlText, TParseMemo* memo) {
  if (memo != nullptr && !EngineState.Nested && memo->Plain() && &piece != &source &&
      memo->Holds(fromText, toText, controlText, kCmdParse)) {
    EngineState.CurrentCommand = kCmdParse;
    if (ParseByPlainMemo(piece, source, *memo)) return;
  }
  if (&piece == &source) {
    std::string separate = RunParseCore(source, &source, fromText, toText, controlText, nullptr, memo).Piece;
    piece.swap(separate);
    return;
  }
  RunParseCore(source, &source, fromText, toText, controlText, &piece, memo);
}

bool ParseByKeptTexts(std::string& piece, const std::string& source, const TParseMemo& memo) {
  if (!memo.PlainParse() || EngineState.Nested || &piece == &source) return false;
  EngineState.CurrentCommand = kCmdParse;
  return ParseByPlainMemo(piece, source, memo);
}

void TParseMemo::Keep(std::string_view fromText, std::string_view toText, std::string_view controlText, uint8_t command,
                      const TDecapsulator& from, const TDecapsulator& to, bool nextOccurrence,
                      const TParseControls& controls) {
  fromText_.assign(fromText);
  toText_.assign(toText);
  controlText_.assign(controlText);
  command_ = command;
  // A find string is a tail of its text (or the literal "?", or empty), so it views the same tail
  // of the kept copy.
  auto rebased = [](const TDecapsulator& d, std::string_view text, const std::string& kept) {
    TDecapsulator copy = d;
    if (!d.IsPositional && !d.FindString.empty()) {
      copy.FindString = std::string_view(kept).substr(text.size() - d.FindString.size());
    }
    return copy;
  };
  from_ = rebased(from, fromText, fromText_);
  to_ = rebased(to, toText, toText_);
  nextOccurrence_ = nextOccurrence;
  controls_ = controls;
  plain_ = !from.IsPositional && !to.IsPositional && !controls.Cut && !controls.Relaxed;
  plainParse_ = plain_ && command == kCmdParse;
  simple_ = plain_ && !controls.Include && !controls.IgnoreCase &&
            (from.FindString.empty() || from.Occurrence <= 1) &&
            (to.FindString.empty() || to.Occurrence == 1 || (to.Occurrence == 0 && nextOccurrence));
  valid_ = true;
}

std::string FindPosn(std::string_view source, std::string_view decapsulator, std::string_view controlText) {
  if (EngineState.Nested) {
    // Already a sub-step of another command, which stays the one named.
    if (source.empty()) return "0";
    return IntegerText(ParseCore(source, decapsulator, std::string_view(), controlText).FromPosition);
  }
  EngineState.CurrentCommand = kCmdFindPosn;
  if (source.empty()) return "0";
  NestedStep nested;
  return IntegerText(ParseCore(source, decapsulator, std::string_view(), controlText).FromPosition);
}

}  // namespace loom
