// Binary and text conversions: machine numbers held in byte strings (little-endian) turned into
// readable text and back, and bytes shown as hexadecimal or binary digits.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// BinaryToText: the value held in bytes, written as text. type is a single option of
// "I1U I1S I2U I2S I4U I4S I8S R4S R6S R8S R10S R8$ HEX BIN BIC" (three letters decide, so R10
// means R10S); the caller passes "2" for places when the script gives none.
//   HEX: every byte as two hexadecimal digits, separated by blanks ("41 42"); BIN: eight binary
//   digits a byte, nibbles joined by "_" ("0100_0001 0100_0010"); BIC: the same digits with
//   nothing between them. Any length, the empty text included.
//   Integers (I1U .. I8S): the first bytes of the text, least significant first, in decimal.
//   R4S, R8S: IEEE single and double; R10S: the 80-bit extended format; R6S: the 48-bit real
//   (exponent byte biased by 129, then a 39-bit fraction and the sign in the top bit of the last
//   byte; exponent 0 is zero); R8$: a signed 64-bit count of ten-thousandths. These are written
//   as CalcReal writes its results (FormatReal with EngineState.Rounding and places, trimmed:
//   a count of decimals or a word starting with FLO); infinities and NaN as "INF", "-INF", "NAN".
// Only the first bytes of a longer text are used. Sets CurrentCommand to BinaryToText unless a
// sub-step is running. Raises category 7:
//   - a text shorter than the type: "The string being converted needs to be <n> bytes long",
//     CR LF, "It contains: <hex bytes>" or "It is null"; values bytes, type, places;
//   - for the real and currency types, a places text that is neither: the decimal places
//     message of CalcReal; values the bytes as hexadecimal, type, places.
std::string BinaryToText(std::string_view bytes, std::string_view type, std::string_view places = "2");
// BinaryToText with type already read: letter is what MatchSingleOption gives for it with
// kBinaryTypeOptions, for a line whose type text cannot change; reports still show type.
std::string BinaryToTextByLetter(std::string_view bytes, std::string_view type, std::string_view places, char letter);

// TextToBinary: the bytes of number in the machine type named by type (the options of
// BinaryToText), least significant first. One leading "+" is dropped. I1U, I1S, I2U, I2S and
// I4S read the number as a 32-bit whole number and I4U and I8S as a 64-bit one (decimal, or
// hexadecimal after "$", "x" or "0x"), keeping the low 8, 16 or 32 bits without further range
// checks (300 as I1U gives the byte 44). R4S, R6S, R8S and R10S read a decimal number (leading
// blanks, a sign, digits with "." as the point, an optional exponent) in extended precision and
// round it to nearest in the type; the R6S mantissa is rounded to 40 bits, half upward in
// magnitude, and a value below its range gives six zero bytes. Sets CurrentCommand to
// TextToBinary unless a sub-step is running. Raises, with the values number (without the "+"
// once it is dropped) and type:
//   - category 7 "Conversion to type code <type> is not currently supported" for R8$, HEX, BIN
//     and BIC; "Null data - nothing to convert" for an empty number or "+" alone;
//     "Type code <type> cannot represent negative numbers" for a negative number and an
//     unsigned type; "Type code <type> can only represent integers" for a number with a "."
//     and an integer type; "Type code <type> cannot convert the value <number>The value is
//     either invalid or outside the range for <type>" (no separator after the number) when the
//     number does not read or lies outside the reading's range;
//   - category 17 "Floating-point overflow: the value <number> is too large for type code
//     <type>" when a number rounds beyond the largest R4S, R6S or R8S.
std::string TextToBinary(std::string_view number, std::string_view type);

}  // namespace loom
