// Building CSV records field by field (OutCSV) and splitting them apart (SplitCSV).
#pragma once

#include <string>
#include <string_view>

namespace loom {

// OutCSV: one step of the CSV builder, whose state lives in EngineState (OutCSVRec and the
// Csv* fields) and survives from task to task. data is the stored value of parameter 1 (with
// parameters 3 onward appended by the executor); control is parameter 2, possibly empty.
//
// The control may start with "+" (enable field adding) or "-" (disable it); empty means the
// default control; "..." alone means the default control and "..." after Quoted or Unquoted
// makes that word the new default. The rest is a single option of "Control Done Init Nulls
// Quoted Stop Unquoted":
// - Init: default control Quoted, first field, record emptied, adding enabled; the separator
//   is data read through the separator words (CR, CRLF, LF, LFCR, NONE, NULL, SPACE, TAB),
//   or the default separator when data is empty.
// - Quoted, Unquoted, Nulls (data = the count of empty fields): only while adding is enabled;
//   fields are cut to MaxWidth and padded to MinWidth (2 less for a quoted field with a quote).
// - Done: writes OutCSVRec with the record end (WriteOutputLine; reports still name OutCSV)
//   and marks the first field; the record is kept. Stop marks the first field only.
// - Control: a setting "Separator x", "MaxWidth n", "MinWidth n", "SetWidth n", "QuoteChar c".
// Raises category 7: the option errors of the control and of the setting word; "Invalid
// parameter in OutCSV control" + CR LF + a reason (data and control reported) for a bad
// setting; "Non-numeric setting in OutCSV Nulls command" (a count that is not a whole number,
// or negative) and "Excessively large setting for OutCSV Nulls command" (above 1000), with
// the count as detail. Done passes on the file errors of the output writer. Sets
// CurrentCommand to OutCSV unless Nested.
void OutCSV(std::string_view data, std::string_view control);

// The letter of the option that control names when it is a plain word (no "+" or "-" before
// it, no "...", not empty), as OutCSV reads it; 0 for any other control, and for a word that
// names no option (OutCSV reports it). Raises nothing.
char PlainOutCSVLetter(std::string_view control);

// OutCSV with control a plain word already read: letter is PlainOutCSVLetter(control), not 0.
void OutCSVByLetter(std::string_view data, std::string_view control, char letter);

// SplitCSV: the text with every separator outside double quotes replaced by replacement.
// Quotes that open and close quoting are dropped and a doubled quote inside quotes gives one.
// Only a separator of exactly one character ever matches. Raises nothing.
std::string SplitCSV(std::string_view text, std::string_view replacement, std::string_view separator);
// The same written into result, reusing its storage; text and replacement must not view result.
void SplitCSVInto(std::string& result, std::string_view text, std::string_view replacement,
                  std::string_view separator);

// What OpenEngine resets of the CSV builder: no MaxWidth or MinWidth, the double quote as
// QuoteChar and "," as the default separator. The record, the flags, the separator and the
// default control are left as they are.
void ResetCsvOnOpenEngine();

}  // namespace loom
