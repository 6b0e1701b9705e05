/*
 * Holds the one limit on value length for the whole process and throws when a length passes it; a
 * length equal to the limit is accepted.
 */
#include "common/value_length.h"

#include <stdexcept>
#include <string>

namespace loom {

namespace {

size_t g_maxValueLength = kMaxValueLength;

}  // namespace

size_t MaxValueLength() { return g_maxValueLength; }

void SetMaxValueLength(size_t length) { g_maxValueLength = length; }

void CheckValueLength(size_t length) {
  if (length > g_maxValueLength) {
    throw std::length_error("the result would be longer than " + std::to_string(g_maxValueLength) + " characters");
  }
}

}  // namespace loom
