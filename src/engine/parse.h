// Parse and FindPosn, and ParseCore: the decapsulator machinery that locates a piece of a text
// by find strings or positions and takes it out (Insert, Overlay and ParseName use it too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace loom {

// What ParseCore found. Positions are 1-based byte positions in the source; a span includes
// both ends.
struct TParseOutcome {
  std::string Piece;          // the piece (empty unless the current command is Parse/ParseName)
  int64_t FromPosition = 0;   // first position of the piece; 0 when nothing was found
  int64_t ToPosition = 0;     // last position of the piece
  bool EmptyResult = false;   // the piece is legitimately empty (delimiters next to each other)
};

// One decapsulator as read from its text. FindString views the text it was read from (or the
// literal "?" for a position), so reading one allocates nothing.
struct TDecapsulator {
  std::string_view FindString;  // empty: start or end of the source; "?": positional
  int32_t Occurrence = 0;       // find string: 1..1000, 0 = last (or next, with "@")
  bool IsPositional = false;    // Occurrence is then the position as written
};

// The control words of one call.
struct TParseControls {
  bool Include = false;
  bool IgnoreCase = false;
  bool Cut = false;
  bool Relaxed = false;
};

// The decapsulator and control texts of one Parse line as last decoded, kept by the line from
// one record to the next so that texts that do not change are read once. A call with the
// memo decodes again when a text or the current command differs from the last; the texts are
// compared, never trusted. Only texts that decoded without an error are kept.
class TParseMemo {
 public:
  TParseMemo() = default;
  TParseMemo(const TParseMemo&) = delete;
  TParseMemo& operator=(const TParseMemo&) = delete;

  // Whether the memo holds these texts decoded for this command.
  bool Holds(std::string_view fromText, std::string_view toText, std::string_view controlText, uint8_t command) const {
    return valid_ && command == command_ && SameBytes(fromText, fromText_) && SameBytes(toText, toText_) &&
           SameBytes(controlText, controlText_);
  }
  // Keeps the texts and their decoded form; the find strings are made to view the kept texts.
  void Keep(std::string_view fromText, std::string_view toText, std::string_view controlText, uint8_t command,
            const TDecapsulator& from, const TDecapsulator& to, bool nextOccurrence, const TParseControls& controls);

  const TDecapsulator& From() const { return from_; }
  const TDecapsulator& To() const { return to_; }
  bool NextOccurrence() const { return nextOccurrence_; }
  const TParseControls& Controls() const { return controls_; }
  // Whether both decapsulators are find strings (or empty) and neither Cut nor Relaxed is on:
  // the shape that a Parse can follow without decoding or raising anything but a reversed span.
  bool Plain() const { return plain_; }
  // Plain, and more: Exclude, MatchCase, a From that is empty or the first or last occurrence of
  // its find string, a To that is empty or the first (or, with "@", the next) occurrence of its.
  bool Simple() const { return simple_; }
  // Valid and Plain, and kept for Parse itself: the memos that ParseByKeptTexts serves.
  bool PlainParse() const { return plainParse_; }
  // Whether texts are kept, and for which command.
  bool Valid() const { return valid_; }
  uint8_t Command() const { return command_; }

 private:
  bool valid_ = false;
  bool plain_ = false;
  bool simple_ = false;
  bool plainParse_ = false;
  uint8_t command_ = 0;
  std::string fromText_;
  std::string toText_;
  std::string controlText_;
  TDecapsulator from_;
  TDecapsulator to_;
  bool nextOccurrence_ = false;
  TParseControls controls_;
};

// The decapsulator machinery behind Parse, FindPosn, Insert, Overlay and ParseName.
//
// source is the variable the piece is taken from; fromText and toText are the From and To
// decapsulators exactly as the script gave them (a find string such as "Name: ", "2*,", ">*,",
// "@*]", or a position such as "5", "-3", "0x0A"; empty means the start or the end);
// controlText holds the words Include Exclude IgnoreCase MatchCase Cut Relaxed.
//
// Unless EngineState.Nested is set, the current command becomes Parse. A command that runs
// ParseCore as a sub-step sets CurrentCommand to itself and Nested before the call (so its
// errors name it), and clears Nested afterwards. The current command decides the defaults:
// an empty control text means Exclude MatchCase for Parse and Include MatchCase otherwise;
// without Include or Exclude, Parse and ParseName take Exclude and the others Include; Cut
// and Relaxed are refused unless the current command is Parse or ParseName. For FindPosn,
// Insert and Overlay only FromPosition is computed (no piece, no reversed-position check).
//
// An empty source gives an empty outcome without looking at anything else. A From that is not
// found, or a To that is not found outside Relaxed mode, is no error: empty piece,
// FromPosition 0. With Cut the matched span, delimiters included, is removed from source;
// nothing is changed when an error is raised.
//
// Raises EParse: category 7 for a malformed decapsulator ("Invalid decapsulator: ..."), a
// position outside the source, a zero position outside Relaxed mode and a bad control text
// (also the option-word errors of MatchOptionWords); category 3 when the From position lies
// after the To position. The reports name the current command and show the four texts.
TParseOutcome ParseCore(std::string& source, std::string_view fromText, std::string_view toText,
                        std::string_view controlText);

// The same on a text that is never changed: Cut, where the current command allows it, is
// ignored. For callers that only locate.
TParseOutcome ParseCore(std::string_view source, std::string_view fromText, std::string_view toText,
                        std::string_view controlText);

// The Parse command: the piece of source between the two decapsulators (Cut shortens source).
// The executor supplies the defaults (an empty To and "Exclude MatchCase"). Raises as ParseCore.
std::string Parse(std::string& source, std::string_view fromText, std::string_view toText,
                  std::string_view controlText);

// Parse with the piece written into `piece`, reusing its storage (a script line's target); the
// texts may view piece. On an error piece is left as it was. piece may be source itself. With a
// memo, texts decoded by an earlier call of the same line are not read again.
void ParseInto(std::string& piece, std::string& source, std::string_view fromText, std::string_view toText,
               std::string_view controlText, TParseMemo* memo = nullptr);

// Parse by the texts the memo already holds decoded, without comparing them with the line's
// own: for a Parse line whose decapsulator and control texts are literals, which no command
// changes (a literal is written only through its own parameter, and Parse writes only its
// source). Returns false, having done nothing, when the memo cannot serve that way (nothing
// kept yet, another shape than Plain, a sub-step, piece being source, or a reversed span whose
// report ParseInto raises); the caller then calls ParseInto.
bool ParseByKeptTexts(std::string& piece, const std::string& source, const TParseMemo& memo);

// The FindPosn command: the position (in decimal) where the decapsulator finds its text, or "0"
// when the source is empty or nothing is found. The executor supplies "Include MatchCase" when
// the control text is left out; Cut and Relaxed are refused ("Unrecognized option: ...").
// Sets CurrentCommand to FindPosn unless Nested is set. Raises as ParseCore.
std::string FindPosn(std::string_view source, std::string_view decapsulator, std::string_view controlText);

}  // namespace loom
