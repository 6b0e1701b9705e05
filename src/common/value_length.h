// The longest text a script value may hold. Positions in values are 32-bit numbers, so a longer
// value could not be addressed; and a script that doubles a value in a loop would otherwise run
// until the machine's memory is gone. A result that would pass the limit ends the command with
// an error before the memory for it is taken.
#pragma once

#include <cstddef>

namespace loom {

inline constexpr size_t kMaxValueLength = 2147483647;

size_t MaxValueLength();

// Tests and fuzzing lower the limit, so that its errors can be reached without gigabytes.
void SetMaxValueLength(size_t length);

// Throws std::length_error when a value of this length would pass the limit.
void CheckValueLength(size_t length);

}  // namespace loom
