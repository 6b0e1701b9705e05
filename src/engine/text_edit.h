// Text editing commands: Change, ChangeCase, KeepChar, Insert, Overlay, Cols, AlphaNumPatt, and
// Bookmark, which saves and restores the reading position of the input file.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// Change: replaces every occurrence of find in variable (case-sensitive, non-overlapping, left to
// right). mode is a single option of "MultiPass OnePass": MultiPass repeats passes until find no
// longer occurs, unless the replacement itself contains find, when one pass is made. An empty
// find changes nothing and decodes nothing. Sets CurrentCommand to Change unless Nested.
void Change(std::string& variable, std::string_view find, std::string_view replacement, std::string_view mode);

// ChangeCase: text in the case an option of "HardCaps Uppercase Lowercase Capitalize NoChange"
// names, by the Windows-1252 case tables. Capitalize puts the first character and every one that
// follows a non-letter (a character whose upper and lower case are equal, so the apostrophe too:
// it's gives It'S) in upper case and leaves the rest alone; HardCaps lower-cases first. An empty
// option is category 7 "Option list is empty" (showing text and option). An empty text gives an
// empty result. Sets CurrentCommand to ChangeCase unless Nested.
std::string ChangeCase(std::string_view text, std::string_view option);

// KeepChar: variable keeps only the bytes the specification names. The specification's first
// character is the separator of its items: an item of one character names that byte, one of two
// characters the inclusive range between them in either order; empty items are ignored. A
// specification of the separator alone empties the variable; an empty variable or specification
// changes nothing. An item of three or more characters is category 7 "The keep specification
// (item) is not valid ..." showing the variable marker and the specification; the variable is
// then unchanged. Sets CurrentCommand to KeepChar unless Nested (Calc and CalcReal use it).
void KeepChar(std::string& variable, std::string_view specification);

// Insert and Overlay: put text into variable at the position that ParseCore finds for the
// decapsulator (an empty To, the control text as given; Include, the default, means the first
// character of the found text, Exclude the character after it). Insert puts text before that
// character, or appends it when the position is past the end; Overlay writes text over the
// characters from there on, lengthening the variable as needed. An empty variable takes text
// when the decapsulator is empty too (true), and is left alone otherwise (false). False, with the
// variable unchanged, when nothing is found or text is empty. ParseCore runs as a sub-step, so
// its errors (decapsulator, control words; Cut and Relaxed are refused) name Insert or Overlay.
// The executor stores the result as the success flag.
bool Insert(std::string& variable, std::string_view decapsulator, std::string_view text, std::string_view controls);
bool Overlay(std::string& variable, std::string_view decapsulator, std::string_view text, std::string_view controls);

// Cols: characters from..to of text (ColumnSlice: from below 1 counts as 1, to past the end as
// the end; empty when to < from or the text is shorter than from). from and to are whole numbers,
// an empty one 0; otherwise category 7 "Non-integer or non-numeric parameter" showing the three
// values. The executor passes from twice for a line with one column. Sets CurrentCommand to Cols
// unless Nested.
std::string Cols(std::string_view text, std::string_view from, std::string_view to);

// AlphaNumPatt: the letter/digit pattern of text: upper-cased, every digit becomes "N", every
// letter A to Z and accented capital (bytes 8A, 8E, 9F, C0-D6, D8-DE) "A", anything else stays;
// then, with a trim specification, TrimChar runs on the pattern as a sub-step (its errors name
// AlphaNumPatt). ab-12 Cé gives AA-NN AA. Sets CurrentCommand to AlphaNumPatt unless Nested.
std::string AlphaNumPatt(std::string_view text, std::string_view trim);

// Bookmark: setting is a single option of "Save Goto". Save stores BytesIn (the offset of the
// next unread input byte), Data and PrevData under name (letter case ignored), creating the
// bookmark when there is none. Goto, when the input is a file, positions it at the saved offset
// (BytesIn and BytesRead become it, the read buffer is emptied) and restores Data and PrevData;
// EndOfData, ReadLines and the output stay as they are. With no input file Goto does nothing.
// Goto of a name never saved is category 9 "Could not find bookmark '<name>'" showing setting and
// name. Bookmarks live in EngineState.Bookmarks until the engine closes. Sets CurrentCommand to
// Bookmark unless Nested.
void Bookmark(std::string_view setting, std::string_view name);

// Forgets every bookmark; CloseEngine calls it, so bookmarks never outlive a task.
void FreeBookmarks();

}  // namespace loom
