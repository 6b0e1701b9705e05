// List searches: ScanPosn, which finds the first, last or any match of a list of alternatives in
// a text, and ScanFollow, which returns the list item after a given one.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// A list is a text whose first character is the separator: "/Mon/Tue/Wed". Each item runs from
// one separator to the next or to the end; empty items are never searched for.

// ScanPosn: writes "0" to startPosition and endPosition, then looks for the items of list in
// text and writes the winning match's first and last positions (1-based, decimal). Returns
// whether anything matched (false for an empty text or list). controls holds words of
// "Any First Last IgnoreCase MatchCase RegExp" (empty: Any, IgnoreCase):
//   Any: the first item in list order that occurs anywhere wins;
//   First: each item at its first occurrence; the smallest start wins, the larger end on equal
//     starts;
//   Last: each item at its last (rightmost) occurrence; the largest end wins, the smaller start
//     on equal ends.
// A later item wins only when strictly better. Unless MatchCase is given, text and list are
// upper-cased by the Windows-1252 table (the separator too, so items are cut from the
// upper-cased list). With RegExp every item is a pattern (engine/regex.h); under IgnoreCase the
// compiled pattern is upper-cased, so escapes keep their meaning. A pattern that matches the empty
// text gives an end one before its start.
// Raises category 7 "Ambiguous or redundant control setting (" + controls + ")." when more than
// one of Any, First, Last or of IgnoreCase, MatchCase is given (the report shows the two
// variables as being set, the text, the list and the controls; both variables then hold "0"), and
// the option-word errors of controls. Sets CurrentCommand to ScanPosn unless Nested (ParseName
// runs it as a sub-step).
bool ScanPosn(std::string& startPosition, std::string& endPosition, std::string_view text, std::string_view list,
              std::string_view controls);

// ScanFollow: the item of list that follows item, or defaultValue when item is empty, the list
// is shorter than two characters, item is not in the list or is its last item. Two separators
// in a row after item give the empty text. caseControl holds words of "IgnoreCase MatchCase";
// with IgnoreCase among them the search ignores Windows-1252 letter case, and the result keeps
// the letter case of the list. Raises only the option-word errors of caseControl. Sets
// CurrentCommand to ScanFollow unless Nested.
std::string ScanFollow(std::string_view item, std::string_view list, std::string_view defaultValue,
                       std::string_view caseControl);

}  // namespace loom
