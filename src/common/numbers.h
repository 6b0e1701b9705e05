// Reading whole numbers from texts: the one rule every command uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Reads a whole number: optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x". Nothing may follow the digits. A value outside
// the signed 64-bit range is not a whole number. Returns nothing when the text is not one.
std::optional<int64_t> ReadWholeNumber(std::string_view text);

// The same rule, limited to the signed 32-bit range.
std::optional<int32_t> ReadWholeNumber32(std::string_view text);

// Decimal text of a whole number.
std::string IntegerText(int64_t value);
// The same text written into text, reusing its storage (for counters kept as text).
void AssignIntegerText(std::string& text, int64_t value);

}  // namespace loom
