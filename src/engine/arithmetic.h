// Arithmetic commands: whole numbers (Calc, Inc, Dec), extended-precision decimals (CalcReal,
// Rounding), bit operations on byte strings (CalcBinary) and the Numeric test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Calc: a op b on signed 64-bit whole numbers. a and b are first reduced to their digits and
// "-" (KeepChar "/09/-", so 1,234 reads as 1234 and 1.5 as 15); an empty one counts as 0. op,
// trimmed, is "+", "-", "*", "/" (truncating toward zero) or a word starting with HIG or LOW
// (any case): HIGHEST returns a's reduced text when a > b, else b's; LOWEST a's when a < b, else
// b's, so on a tie the second text wins and the texts are returned as reduced (007 stays 007).
// Sets CurrentCommand to Calc. Raises category 7 with the values a and b as reduced and op:
// "Non-numeric or non-integer value for first number" (or second), "Operation may not be null",
// "Unrecognized operation (op)" (one character), "Unrecognized operation: op" (two),
// "Unknown operation: op" (longer), "Division by zero". A result outside the signed 64-bit
// range raises category 17 ("Integer overflow ...") with the same values; nothing overflows.
std::string Calc(std::string_view a, std::string_view op, std::string_view b);

// How many digits CalcReal and BinaryToText keep after the point: a count, or Float (no fixed
// count: trailing zeros removed, at least one digit kept).
struct RealPlaces {
  bool Float = false;
  int Digits = 2;
};

// Reads a places text (the caller trims it): a word whose first three letters are FLO in any
// case is Float; otherwise a whole number from 0 to 2147483647. Nothing when it is neither.
std::optional<RealPlaces> ReadRealPlaces(std::string_view places);

// The message of a places text that ReadRealPlaces refuses: "Incorrect decimal places value:
// '<places>'" and three lines of explanation. Callers raise it with their own values.
std::string DecimalPlacesMessage(std::string_view places);

// The decimal text of value as CalcReal writes it. With rounding and a count d, 5 / 10^(d+1) is
// first added to a value of 0 or more and subtracted from a negative one (half away from zero).
// The value is written in fixed-point notation with 20 digits after the point, of which only
// the first 18 significant digits carry the value (extended precision) and the rest are zeros.
// Float then drops trailing zeros and keeps one after a bare point (3 gives 3.0); a count d cuts
// the text d characters after the point, keeping the point itself when d is 0 (2.5 rounded gives
// "3."), and pads with zeros past the 20th digit. Infinities and NaN come back as "INF", "-INF"
// and "NAN". Raises nothing.
std::string FormatReal(long double value, RealPlaces places, bool rounding);

// The two ways FormatReal writes a value in fixed-point notation (20 digits after the point, the
// first 18 significant digits from the value, rounded half to even, a "-" before a value that
// shows a digit other than 0). FixedTextByLibrary goes through the C library's conversion and
// takes any finite value; FixedTextByIntegers works on the value's binary digits in 128-bit
// integers and takes values from 0.1 up to 10^18 (it returns 0 for others and for NaN and the
// infinities), writing at most kFixedTextMax bytes and returning how many. The two give the
// same bytes wherever the second applies; FormatReal uses the second when it can.
inline constexpr size_t kFixedTextMax = 48;
std::string FixedTextByLibrary(long double value);
size_t FixedTextByIntegers(long double value, char* text);

// A CalcReal operand of the form [-]digits[.digits] with at most 19 digits in all, read with
// one exact division, which gives the same value as the library's reading of it (correctly
// rounded, as both operands of the division are exact). False for any other text.
bool ReadShortDecimal(std::string_view text, long double& value);

// CalcReal: a op b in extended precision, written by FormatReal with EngineState.Rounding.
// places is trimmed and read first (the DecimalPlacesMessage error, category 7, showing a, op
// and b as given). a and b are reduced to digits, "-" and "." (KeepChar "/09/-/."); an empty
// one counts as 0. op is as for Calc, with "^" (a to the power b) among the one-character
// operations; HIGHEST gives b when a <= b, else a; LOWEST a when a < b, else b. Sets
// CurrentCommand to CalcReal. Raises category 7 with the reduced values: "Non-numeric value for
// first number" (or second), the operation errors of Calc, "Division by zero". A result (or an
// operand) too large for extended precision, or an undefined result (a negative number to a
// fractional power), raises category 17 with the reduced values; nothing runs on.
std::string CalcReal(std::string_view a, std::string_view op, std::string_view b, std::string_view places);

// CalcBinary: bit operations on byte strings, the first byte the most significant. op is a
// single option of "AND NAND OR SHL SHR XOR ROL ROR". An empty a gives an empty result. AND,
// NAND, OR and XOR combine byte by byte and need a and b of the same length, else category 7
// "The two binary values must be the same length" showing a and b as "$"-hexadecimal bytes with
// op between them. The shifts and rotations move the whole string b bits (b a whole number of 0
// or more, else category 7 "For shift commands, the second value must be a positive integer",
// showing a in hexadecimal, op and b); SHL and SHR fill with zeros. The result has a's length.
// Sets CurrentCommand to CalcBinary.
std::string CalcBinary(std::string_view a, std::string_view op, std::string_view b);

// Numeric: "Y" when text, without one leading "-" (or else one leading "+"), is not empty and
// holds only digits and at most one "."; with allowDecimal No it must hold no "." at all.
// Blanks, exponents and group separators make it "N". An empty allowDecimal is category 7
// "Missing "allow decimal" specification" (showing text and the setting); otherwise it is a
// single option of "Yes No". Sets CurrentCommand to Numeric.
std::string Numeric(std::string_view text, std::string_view allowDecimal);

// Inc and Dec: variable := variable + amount (Inc) or - amount (Dec) by AddIntegerTexts, so an
// empty variable or amount counts as 0, nothing is removed first (1,000 is an error) and an
// overflow is the "Integer overflow" report. Set CurrentCommand to themselves unconditionally.
// The variable is left unchanged when they raise.
void Inc(std::string& variable, std::string_view amount);
void Dec(std::string& variable, std::string_view amount);

// Rounding: EngineState.Rounding := the setting is Yes (a single option of "Yes No"). Sets
// CurrentCommand to Rounding. The executor turns Rounding on again at the start of every run.
void Rounding(std::string_view setting);

}  // namespace loom
