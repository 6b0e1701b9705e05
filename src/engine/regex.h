// The engine's small regular-expression matcher: patterns compiled into an element string, and
// searches for the first or the last match in a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loom {

// A compiled pattern is a byte string of elements, one after another:
//   "@" c          the literal character c
//   "."            any one character
//   "[" n c1..cn   any one of the n characters (n is one byte)
//   "!" n c1..cn   any one character not among the n
//   "^"            matches nothing, only at position 1 of the text
//   "$"            matches nothing, only after the last character
//   "*" element    zero or more of a literal, any, class or negated-class element (greedy)
// The empty compiled pattern matches the empty text at the first position tried.

// Where a match starts (counted from 1; 0 when there is none) and how many bytes it covers.
struct PatternMatch {
  size_t Start = 0;
  size_t Length = 0;
  bool Found() const { return Start != 0; }
};

// Compiles a pattern read from its first character: "." any; "^" first and "$" last are the
// anchors (literals elsewhere); "[...]" a class, "[^...]" a negated one, with "a-z" style ranges
// between ASCII letters or digits and backslash escapes, running to the rest of the pattern when
// never closed; "*" repeats the element before it ("*" first is a literal); a backslash escapes the
// next character ("\t" is a tab; a backslash at the very end is itself). Returns the empty
// compiled pattern when the pattern is invalid: "*" after an anchor or after another repetition
// ("a**", "^*").
// A class that would list more than 255 characters keeps each character once, since its count is
// one byte; a class that then holds all 256 bytes becomes the any element (negated: an empty
// class, which matches nothing).
std::string CompilePattern(std::string_view pattern);

// The match with the smallest start at or after from (below 1 counts as 1). At each start the
// pattern's repetitions take as much as they can while the rest still matches, as a backtracking
// matcher that tries the longest count first would. Starts run from `from` to the text's length:
// an empty text never matches, and nothing starts after the last character. Without exact, the
// ASCII letters a-z compare equal to A-Z (no other folding).
// Takes time proportional to the text's length times the number of elements, and uses no
// recursion. Raises std::runtime_error ("Error RE-MO-" + position + " (" + byte + ")" CR LF +
// the compiled pattern) for bytes that no compiler produces.
PatternMatch FindPatternFirst(std::string_view compiled, std::string_view text, size_t from, bool exact);

// The match with the largest start at or after from, with the length found at that start.
// Same cost and errors as FindPatternFirst.
PatternMatch FindPatternLast(std::string_view compiled, std::string_view text, size_t from, bool exact);

// The compiled pattern with the characters of its literal and class elements upper-cased by the
// Windows-1252 table; searching an upper-cased text with it ignores letter case. Upper-casing the
// pattern text before compiling would turn the tab escape "\t" into a literal "T".
std::string UpperCaseCompiledPattern(std::string_view compiled);

}  // namespace loom
