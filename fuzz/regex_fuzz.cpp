// Fuzz target: the regular-expression compiler and matcher. Input: texts separated by 0x1F: a
// selector (first byte: exact or not, and where the search starts), the pattern and the text.
// Every compiled pattern must decode; the matches of FindPatternFirst and FindPatternLast are
// compared with a plain backtracking matcher that tries the longest repetition first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/regex.h"
#include "fuzz_support.h"

namespace {

struct RefElement {
  char kind;  // '^', '$', or 'c' for one character of a set
  bool repeat;
  bool accepts[256];
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

unsigned char OtherCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  return c;
}

// Decodes the element string independently of the matcher; aborts when it is malformed.
std::vector<RefElement> Decode(std::string_view compiled, bool exact) {
  std::vector<RefElement> elements;
  size_t i = 0;
  while (i < compiled.size()) {
    RefElement e{};
    if (compiled[i] == '*') {
      e.repeat = true;
      if (++i == compiled.size()) Fail("compiled pattern ends with *");
    }
    const char kind = compiled[i];
    // Without exact matching a letter also accepts its other case (ASCII letters only).
    auto acceptChar = [&](unsigned char c) {
      e.accepts[c] = true;
      if (!exact) e.accepts[OtherCase(c)] = true;
    };
    if (kind == '@') {
      if (i + 1 >= compiled.size()) Fail("literal without its character");
      e.kind = 'c';
      acceptChar(static_cast<unsigned char>(compiled[i + 1]));
      i += 2;
    } else if (kind == '.') {
      e.kind = 'c';
      for (bool& a : e.accepts) a = true;
      ++i;
    } else if (kind == '[' || kind == '!') {
      if (i + 1 >= compiled.size()) Fail("class without its count");
      size_t count = static_cast<unsigned char>(compiled[i + 1]);
      if (i + 2 + count > compiled.size()) Fail("class shorter than its count");
      e.kind = 'c';
      for (size_t j = 0; j < count; ++j) acceptChar(static_cast<unsigned char>(compiled[i + 2 + j]));
      if (kind == '!') {
        for (bool& a : e.accepts) a = !a;
      }
      i += 2 + count;
    } else if (kind == '^' || kind == '$') {
      if (e.repeat) Fail("repeated anchor");
      e.kind = kind;
      ++i;
    } else {
      Fail("unknown element");
    }
    elements.push_back(e);
  }
  return elements;
}

// Greedy backtracking with memory: the end of the first match found from (element, position),
// or -1. The first match from a state does not depend on how it was reached.
class Reference {
 public:
  Reference(const std::vector<RefElement>& elements, std::string_view text)
      : elements_(elements), text_(text), memo_((elements.size() + 1) * (text.size() + 1), -2) {}

  int32_t MatchFrom(size_t index, size_t pos) {
    int32_t& memo = memo_[index * (text_.size() + 1) + pos];
    if (memo != -2) return memo;
    memo = Compute(index, pos);
    return memo;
  }

 private:
  int32_t Compute(size_t index, size_t pos) {
    if (index == elements_.size()) return static_cast<int32_t>(pos);
    const RefElement& e = elements_[index];
    if (e.kind == '^') return pos == 0 ? MatchFrom(index + 1, pos) : -1;
    if (e.kind == '$') return pos == text_.size() ? MatchFrom(index + 1, pos) : -1;
    if (e.repeat) {
      size_t count = 0;
      while (pos + count < text_.size() && e.accepts[static_cast<unsigned char>(text_[pos + count])]) ++count;
      for (size_t k = count + 1; k-- > 0;) {
        int32_t end = MatchFrom(index + 1, pos + k);
        if (end >= 0) return end;
      }
      return -1;
    }
    if (pos < text_.size() && e.accepts[static_cast<unsigned char>(text_[pos])]) return MatchFrom(index + 1, pos + 1);
    return -1;
  }

  const std::vector<RefElement>& elements_;
  std::string_view text_;
  std::vector<int32_t> memo_;
};

loom::PatternMatch ReferenceSearch(Reference& reference, std::string_view text, size_t from, bool last) {
  loom::PatternMatch result;
  const size_t first = from <= 1 ? 0 : from - 1;
  for (size_t start = first; start < text.size(); ++start) {
    int32_t end = reference.MatchFrom(0, start);
    if (end < 0) continue;
    result = {start + 1, static_cast<size_t>(end) - start};
    if (!last) break;
  }
  return result;
}

void Compare(const char* which, const loom::PatternMatch& got, const loom::PatternMatch& expected) {
  if (got.Start == expected.Start && (got.Start == 0 || got.Length == expected.Length)) return;
  std::fprintf(stderr, "%s: matcher %zu+%zu, reference %zu+%zu\n", which, got.Start, got.Length, expected.Start,
               expected.Length);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 3);
  const uint8_t selector = f[0].empty() ? 0 : static_cast<uint8_t>(f[0][0]);
  const bool exact = (selector & 1) != 0;
  const size_t from = (selector >> 1) % 8;
  const std::string compiled = loom::CompilePattern(f[1]);
  const std::string upper = loom::UpperCaseCompiledPattern(compiled);
  Decode(upper, exact);  // upper-casing keeps the element string well formed

  std::string_view text = f[2];
  loom::PatternMatch first = loom::FindPatternFirst(compiled, text, from, exact);
  loom::PatternMatch last = loom::FindPatternLast(compiled, text, from, exact);
  if (first.Found() && (first.Start < std::max<size_t>(from, 1) || first.Start + first.Length - 1 > text.size())) {
    Fail("match outside the text");
  }
  if (first.Found() != last.Found() || (first.Found() && last.Start < first.Start)) Fail("first and last disagree");
  if (text.size() <= 200 && compiled.size() <= 400) {
    std::vector<RefElement> elements = Decode(compiled, exact);
    Reference reference(elements, text);  // its memory serves both searches
    Compare("first", first, ReferenceSearch(reference, text, from, false));
    Compare("last", last, ReferenceSearch(reference, text, from, true));
  }
  return 0;
}
