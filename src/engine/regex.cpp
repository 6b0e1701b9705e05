// The regular-expression matcher: compiler, and an iterative search that keeps the set of live
// pattern states in priority order, so that it finds what a greedy backtracking matcher would
// find without its recursion or its quadratic rescans.
#include "engine/regex.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "common/numbers.h"
#include "platform/codepage.h"

namespace loom {

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One character of a class body; an escaped "-" never forms a range.
struct ClassItem {
  char Char;
  bool Escaped;
};

// The character a backslash at pattern[i] stands for; i moves to the last character used.
char ReadEscape(std::string_view pattern, size_t& i) {
  if (i + 1 >= pattern.size()) return '\\';
  ++i;
  return pattern[i] == 't' ? '\t' : pattern[i];
}

// Appends the class element whose body starts at pattern[i] (just after the "["). Returns the
// index of the closing "]", or the pattern's size when the class is never closed.
size_t CompileClass(std::string_view pattern, size_t i, std::string& out) {
  bool negated = i < pattern.size() && pattern[i] == '^';
  if (negated) ++i;
  std::vector<ClassItem> items;
  for (; i < pattern.size() && pattern[i] != ']'; ++i) {
    if (pattern[i] == '\\') {
      items.push_back({ReadEscape(pattern, i), true});
    } else {
      items.push_back({pattern[i], false});
    }
  }
  std::string chars;
  for (size_t j = 0; j < items.size();) {
    if (j + 2 < items.size() && items[j + 1].Char == '-' && !items[j + 1].Escaped && IsAsciiAlnum(items[j].Char) &&
        IsAsciiAlnum(items[j + 2].Char) && items[j].Char <= items[j + 2].Char) {
      for (char c = items[j].Char; c <= items[j + 2].Char; ++c) chars.push_back(c);
      j += 3;
    } else {
      chars.push_back(items[j].Char);
      ++j;
    }
  }
  if (chars.size() > 255) {
    // The count is one byte: keep each character once so that the element stays readable.
    std::bitset<256> seen;
    std::string unique;
    for (char c : chars) {
      auto b = static_cast<unsigned char>(c);
      if (!seen[b]) unique.push_back(c);
      seen[b] = true;
    }
    chars = std::move(unique);
    if (chars.size() == 256) {
      if (negated) {
        out.append("[", 1).push_back('\0');
      } else {
        out.push_back('.');
      }
      return i;
    }
  }
  out.push_back(negated ? '!' : '[');
  out.push_back(static_cast<char>(chars.size()));
  out.append(chars);
  return i;
}

// A decoded element: its kind ('@', '.', '[', '!', '^', '$'), whether it repeats, and for the
// kinds that take a character, the bytes it accepts.
struct Element {
  char Kind;
  bool Repeat;
  std::bitset<256> Accepts;
};

[[noreturn]] void RaiseMalformed(size_t position, char byte, std::string_view compiled) {
  std::string message = "Error RE-MO-" + IntegerText(static_cast<int64_t>(position)) + " (";
  message.push_back(byte);
  message.append(")\r\n").append(compiled);
  throw std::runtime_error(message);
}

void Accept(std::bitset<256>& accepts, char c, bool exact) {
  accepts.set(static_cast<unsigned char>(c));
  if (!exact) {
    if (c >= 'a' && c <= 'z') accepts.set(static_cast<unsigned char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') accepts.set(static_cast<unsigned char>(c - 'A' + 'a'));
  }
}

std::vector<Element> DecodePattern(std::string_view compiled, bool exact) {
  std::vector<Element> elements;
  size_t i = 0;
  while (i < compiled.size()) {
    Element element{0, false, {}};
    size_t position = i + 1;
    if (compiled[i] == '*') {
      element.Repeat = true;
      if (++i == compiled.size()) RaiseMalformed(position, '*', compiled);
      position = i + 1;
    }
    element.Kind = compiled[i];
    switch (element.Kind) {
      case '@':
        if (i + 1 >= compiled.size()) RaiseMalformed(position, element.Kind, compiled);
        Accept(element.Accepts, compiled[i + 1], exact);
        i += 2;
        break;
      case '.':
        element.Accepts.set();
        ++i;
        break;
      case '[':
      case '!': {
        if (i + 1 >= compiled.size()) RaiseMalformed(position, element.Kind, compiled);
        size_t count = static_cast<unsigned char>(compiled[i + 1]);
        if (i + 2 + count > compiled.size()) RaiseMalformed(position, element.Kind, compiled);
        for (size_t j = 0; j < count; ++j) Accept(element.Accepts, compiled[i + 2 + j], exact);
        if (element.Kind == '!') element.Accepts.flip();
        i += 2 + count;
        break;
      }
      case '^':
      case '$':
        if (element.Repeat) RaiseMalformed(position, element.Kind, compiled);
        ++i;
        break;
      default:
        RaiseMalformed(position, element.Kind, compiled);
    }
    elements.push_back(element);
  }
  return elements;
}

// The search proper. A state is an element index; the state equal to the element count means
// the whole pattern has matched. Threads are kept in the order a backtracking matcher would try
// them (earlier starts first, then more repetitions first); a state reached twice at the same
// position keeps only its first, higher-priority thread, since what follows from it is the same.
// Starts are tried from `first` (0-based) on; with everyStart false only `first` is tried.
class Matcher {
 public:
  Matcher(const std::vector<Element>& elements, std::string_view text)
      : elements_(elements), text_(text), marks_(elements.size() + 1, kNoMark) {}

  PatternMatch Run(size_t first, bool everyStart) {
    PatternMatch best;
    std::vector<Thread> current;
    std::vector<Thread> next;
    const size_t n = text_.size();
    for (size_t q = first; q <= n; ++q) {
      if (!best.Found() && q < n && (everyStart || q == first)) AddThread(current, 0, q, q);
      next.clear();
      for (const Thread& thread : current) {
        if (thread.State == elements_.size()) {
          // Lower-priority threads after this one can no longer win.
          best = {thread.Start + 1, q - thread.Start};
          break;
        }
        const Element& element = elements_[thread.State];
        if (q < n && element.Accepts[static_cast<unsigned char>(text_[q])]) {
          AddThread(next, element.Repeat ? thread.State : thread.State + 1, thread.Start, q + 1);
        }
      }
      current.swap(next);
      if (current.empty() && (best.Found() || !everyStart)) break;
    }
    return best;
  }

 private:
  struct Thread {
    size_t State;
    size_t Start;
  };
  static constexpr size_t kNoMark = SIZE_MAX;

  // Adds the thread at `state` for position q, following the moves that take no character:
  // anchors that hold, and the "none taken" branch of a repetition, which ranks after taking one.
  void AddThread(std::vector<Thread>& list, size_t state, size_t start, size_t q) {
    for (size_t s = state;; ++s) {
      if (marks_[s] == q) return;
      marks_[s] = q;
      if (s == elements_.size()) {
        list.push_back({s, start});
        return;
      }
      const Element& element = elements_[s];
      if (element.Kind == '^') {
        if (q != 0) return;
        continue;
      }
      if (element.Kind == '$') {
        if (q != text_.size()) return;
        continue;
      }
      list.push_back({s, start});
      if (!element.Repeat) return;
    }
  }

  const std::vector<Element>& elements_;
  std::string_view text_;
  std::vector<size_t> marks_;  // the position for which each state was last added
};

size_t FirstIndex(size_t from) { return from <= 1 ? 0 : from - 1; }

}  // namespace

std::string CompilePattern(std::string_view pattern) {
  std::string out;
  size_t previous = std::string::npos;  // offset of the previous element in out
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '*' && i > 0) {
      if (previous == std::string::npos) return {};
      char kind = out[previous];
      if (kind == '^' || kind == '$' || kind == '*') return {};
      out.insert(previous, 1, '*');
      continue;
    }
    previous = out.size();
    if (c == '.') {
      out.push_back('.');
    } else if (c == '^' && i == 0) {
      out.push_back('^');
    } else if (c == '$' && i + 1 == pattern.size()) {
      out.push_back('$');
    } else if (c == '[') {
      i = CompileClass(pattern, i + 1, out);
    } else {
      out.push_back('@');
      out.push_back(c == '\\' ? ReadEscape(pattern, i) : c);
    }
  }
  return out;
}

PatternMatch FindPatternFirst(std::string_view compiled, std::string_view text, size_t from, bool exact) {
  std::vector<Element> elements = DecodePattern(compiled, exact);
  return Matcher(elements, text).Run(FirstIndex(from), true);
}

PatternMatch FindPatternLast(std::string_view compiled, std::string_view text, size_t from, bool exact) {
  std::vector<Element> elements = DecodePattern(compiled, exact);
  const size_t n = text.size();
  const size_t k = elements.size();
  const size_t first = FirstIndex(from);
  if (first >= n) return {};
  // Walking back from the end, can[s] says whether the elements from s on match some text that
  // starts at position q; the first q found with can[0] is the largest start.
  std::vector<char> can(k + 1);
  std::vector<char> after(k + 1);  // can[] of position q + 1
  for (size_t q = n + 1; q-- > first;) {
    can[k] = 1;
    for (size_t s = k; s-- > 0;) {
      const Element& element = elements[s];
      if (element.Kind == '^') {
        can[s] = q == 0 && can[s + 1];
      } else if (element.Kind == '$') {
        can[s] = q == n && can[s + 1];
      } else {
        bool take = q < n && element.Accepts[static_cast<unsigned char>(text[q])] &&
                    after[element.Repeat ? s : s + 1];
        can[s] = take || (element.Repeat && can[s + 1]);
      }
    }
    if (q < n && can[0]) return Matcher(elements, text).Run(q, false);
    can.swap(after);
  }
  return {};
}

std::string UpperCaseCompiledPattern(std::string_view compiled) {
  std::string out(compiled);
  size_t i = 0;
  while (i < out.size()) {
    if (out[i] == '*') ++i;
    if (i >= out.size()) break;
    char kind = out[i];
    if (kind == '@' && i + 1 < out.size()) {
      out[i + 1] = ToUpper1252(out[i + 1]);
      i += 2;
    } else if ((kind == '[' || kind == '!') && i + 1 < out.size()) {
      size_t count = static_cast<unsigned char>(out[i + 1]);
      size_t end = std::min(out.size(), i + 2 + count);
      for (size_t j = i + 2; j < end; ++j) out[j] = ToUpper1252(out[j]);
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace loom
