// The script readers: logical lines out of the file's text, items out of a logical line.
#include "script/reader.h"

#include <array>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/compare.h"
#include "platform/codepage.h"
#include "script/scramble.h"

namespace loom {

// ---------------------------------------------------------------------------------------------
// Logical lines

LogicalLineReader::LogicalLineReader(std::string_view text, std::string_view code, size_t headerLength)
    : text_(text), code_(code), headerLength_(headerLength) {
  // The cipher keeps Ctrl-Z out of scrambled lines, so in a scrambled script a Ctrl-Z is the
  // end-of-file mark that some editors and copy tools append: descrambled, it would be a garbage line.
  if (!code_.empty()) text_ = text_.substr(0, text_.find('\x1A'));
}

bool LogicalLineReader::NextPhysical(std::string_view& line) {
  if (position_ >= text_.size()) return false;
  size_t end = text_.find_first_of("\r\n", position_);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(position_, end - position_);
  position_ = end;
  if (position_ < text_.size()) {
    // CR LF is one break, and a lone CR or LF is one too. Counting CR LF twice would shift the
    // line number, which the descrambling below depends on.
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') ++position_;
    ++position_;
  }
  ++physicalNumber_;
  if (!code_.empty()) {
    // The first line begins with headerLength_ bytes that are skipped before descrambling; the min
    // keeps substr from throwing when the line is shorter.
    if (physicalNumber_ == 1) line = line.substr(std::min(headerLength_, line.size()));
    descrambled_ = ScrambleText(line, physicalNumber_, code_);
    // The view now points into descrambled_, which the next call overwrites, so Next copies each
    // piece before it reads on.
    line = descrambled_;
  }
  return true;
}

bool LogicalLineReader::Next(int& lineNumber, std::string& line) {
  line.clear();
  bool building = false;
  auto add = [&](std::string_view piece) {
    if (!building) lineNumber = physicalNumber_;
    building = true;
    if (!line.empty()) line.push_back(' ');
    line.append(piece);
  };
  std::string_view physical;
  while (NextPhysical(physical)) {
    std::string_view text = TrimBlanksAndControls(physical);
    if (text.empty() || text.front() == ';') {
      // A blank or comment line ends a continued line. If only a bare ">>" came before, there is
      // no text yet, and building is reset so that the number is taken from the line where the
      // text starts.
      if (!line.empty()) break;
      building = false;
      continue;
    }
    // The first ">>" alone is tested, and it continues the line only when nothing or a comment
    // follows; in "A >> B" it is plain text.
    size_t continuation = text.find(">>");
    if (continuation != std::string_view::npos) {
      std::string_view after = TrimBlanksAndControls(text.substr(continuation + 2));
      if (after.empty() || after.front() == ';') {
        add(TrimBlanksAndControls(text.substr(0, continuation)));
        continue;
      }
    }
    add(text);
    break;
  }
  // The loop ends with an empty line only at the end of the text.
  if (line.empty()) return false;
  // ItemReader splits at the blank character alone, so tabs and no-break spaces must become blanks
  // here; this reaches into quoted literals too.
  for (char& c : line) {
    if (c == '\t' || c == '\xA0') c = ' ';
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Items

const char* ItemKindWord(char kind) {
  switch (kind) {
    case kParmElement: return "array";
    case kItemCommand: return "command";
    case kParmLiteral: return "literal";
    case kParmVariable: return "variable";
    default: return "undefined";
  }
}

// Gives 0 for a word that is no command, which ReadWord relies on; entry 0 and the last entry of
// the table are never matched.
uint8_t FindCommandCode(std::string_view word) {
  // Names are short ASCII words; a linear pass over 77 of them costs less than building keys.
  for (int code = 1; code < kCommandCount - 1; ++code) {
    std::string_view name = CommandTable[code].Name;
    if (name.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) same = ToUpper1252(name[i]) == ToUpper1252(word[i]);
    if (same) return static_cast<uint8_t>(code);
  }
  return 0;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
// The characters that end the digits of a "#" or "$" piece.
bool EndsCodeDigits(char c) { return c == ' ' || c == '#' || c == '$' || c == '\''; }

// The operation words of Calc and CalcReal: the four signs, "^" (CalcReal's power), and the
// words that Calc and CalcReal themselves accept for highest and lowest (HIGHEST, Higher, hig,
// LOWEST...: three letters or more beginning with HIG or LOW).
bool IsArithmeticOperatorWord(std::string_view word) {
  if (word == "+" || word == "-" || word == "*" || word == "/" || word == "^") return true;
  if (word.size() < 3) return false;
  std::string start;
  for (char c : word.substr(0, 3)) start.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return start == "HIG" || start == "LOW";
}

std::string_view Trimmed(std::string_view text) { return TrimBlanksAndControls(text); }

}  // namespace

bool ItemReader::Next(ItemContext context, TItem& item) {
  while (position_ < line_.size() && line_[position_] == ' ') ++position_;
  if (position_ >= line_.size()) return false;
  // Starts from a fresh item, since ReadReference sets Step, the range and HasRange only when it
  // meets them and older ones would linger.
  item = TItem{};
  const size_t start = position_;
  const char first = line_[start];
  if (first == ';') {
    position_ = line_.size();
    return false;
  }
  if (first == '$') {
    size_t end = line_.find(' ', start);
    std::string_view word = line_.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A "$" begins both special variables and hex codes, and a known variable wins; one not yet
    // registered would be read as hex. FindVariable cuts at "[", so a range on the name does not
    // hide it.
    if (script_.FindVariable(word) != nullptr) {
      ReadWord(context, item);
    } else {
      ReadLiteral(item);
    }
  } else if (first == '\'' || (first == '#' && start + 1 < line_.size() && IsDigit(line_[start + 1]))) {
    ReadLiteral(item);
  } else {
    ReadWord(context, item);
  }
  item.Text = line_.substr(start, position_ - start);
  return true;
}

void ItemReader::ReadDecimalPiece(std::string& text) {
  size_t p = position_ + 1;
  std::string digits;
  while (p < line_.size() && !EndsCodeDigits(line_[p])) {
    char c = line_[p];
    if (!IsDigit(c)) Fail("Invalid decimal character '" + std::string(1, ToUpper1252(c)) + "' in literal");
    digits.push_back(c);
    ++p;
  }
  if (digits.empty()) Fail("Stand-alone '#' in literal could not be interpreted");
  // Tested before stoi, which throws on a number too long for an int; at most 999 gets through.
  if (digits.size() > 3) {
    Fail("Invalid decimal #" + digits + "  in literal\r\nIt must be between 2 and 4 characters long (e.g. #032)");
  }
  int value = std::stoi(digits);
  if (value > 255) {
    Fail("Invalid decimal specification #" + digits + "\r\nThe value must be in the range from 0 to 255");
  }
  text.push_back(static_cast<char>(value));
  // The ending character is left for ReadLiteral: a quote, "#" or "$" starts another piece and a
  // blank ends the literal.
  position_ = p;
}

void ItemReader::ReadHexPiece(std::string& text) {
  size_t p = position_ + 1;
  std::string digits;
  while (p < line_.size() && !EndsCodeDigits(line_[p])) {
    char c = line_[p];
    if (HexDigitValue(c) < 0) {
      Fail("Urecognized special variable, or invalid hex character (" + std::string(1, ToUpper1252(c)) +
           ") in literal");
    }
    digits.push_back(c);
    ++p;
  }
  if (digits.empty()) Fail("Stand-alone '$' in literal could not be interpreted");
  if (digits.size() > 2) {
    Fail("Invalid hex $" + UpperCase1252(digits) +
         "  in literal\r\nIt must be either 2 or 3 characters long (e.g. $A or $0A)");
  }
  int value = 0;
  // For $4a this is 4 * 16 + 10 = 74, the letter J. Two digits give at most 255, so no range check
  // is needed.
  for (char c : digits) value = value * 16 + HexDigitValue(c);
  text.push_back(static_cast<char>(value));
  position_ = p;
}

// Pieces written without a blank between them make one text: 'It''s'#33 gives It's from the quoted
// piece and then character 33, so It's! in all.
void ItemReader::ReadLiteral(TItem& item) {
  if (position_ + 1 == line_.size()) Fail("Line ends with an incomplete literal");
  std::string text;
  bool firstPiece = true;
  while (position_ < line_.size()) {
    const char c = line_[position_];
    if (c == '\'') {
      size_t p = position_ + 1;
      for (;;) {
        size_t quote = line_.find('\'', p);
        if (quote == std::string_view::npos) Fail("Incomplete quoted literal");
        text.append(line_.substr(p, quote - p));
        if (quote + 1 < line_.size() && line_[quote + 1] == '\'') {
          text.push_back('\'');
          p = quote + 2;
          continue;
        }
        position_ = quote + 1;
        break;
      }
    } else if (c == '#') {
      ReadDecimalPiece(text);
    } else if (c == '$') {
      ReadHexPiece(text);
    } else if (firstPiece) {
      Fail("Improperly formatted literal\r\nA character was found in an unexpected place.\r\n" + std::string(1, c));
    } else {
      // A character that starts no piece ends the literal even without a blank, so 'ab'X is the
      // literal ab followed by the item X.
      break;
    }
    firstPiece = false;
  }
  item.Kind = kParmLiteral;
  item.Parm.Kind = kParmLiteral;
  item.Parm.Value = script_.GetVariable("", text, false);
}

void ItemReader::ReadWord(ItemContext context, TItem& item) {
  const size_t start = position_;
  size_t end = line_.find(' ', start);
  if (end == std::string_view::npos) end = line_.size();
  const std::string_view word = line_.substr(start, end - start);

  if (context == ItemContext::kCalcOperator) {
    if (IsArithmeticOperatorWord(word)) {
      item.Kind = kParmLiteral;
      item.Parm.Kind = kParmLiteral;
      item.Parm.Value = script_.GetVariable("", word, false);
      position_ = end;
      return;
    }
    Fail("An arithmetic operator was expected for the second parm\r\nFound '" + std::string(word) + "' instead");
  }

  if (uint8_t code = FindCommandCode(word); code != 0) {
    // The word of kCmdAssign can also be a comparator, so where a comparator is due it goes on to
    // the comparison test.
    if (!(context == ItemContext::kComparator && code == kCmdAssign)) {
      item.Kind = kItemCommand;
      item.Command = code;
      position_ = end;
      return;
    }
  }
  if (FindComparison(word) != nullptr) {
    item.Kind = kParmComparator;
    item.Parm.Kind = kParmComparator;
    item.Parm.Value = script_.GetVariable("", word, false);
    position_ = end;
    return;
  }
  const char first = word.front();
  // The first character decides, so a word such as 12ab also becomes a literal. Leading plus signs
  // are dropped: +5 is stored as 5 and a lone + as 0, while -5 stays as it is.
  if (first == '+' || first == '-' || first == '.' || IsDigit(first)) {
    std::string_view number = word;
    while (!number.empty() && number.front() == '+') number.remove_prefix(1);
    item.Kind = kParmLiteral;
    item.Parm.Kind = kParmLiteral;
    item.Parm.Value = script_.GetVariable("", number.empty() ? std::string_view("0") : number, false);
    position_ = end;
    return;
  }
  // The position is still at the start of the word here. The reference may run past the word's
  // end, since blanks are allowed before and inside its brackets.
  ReadReference(item);
}

void ItemReader::ReadReference(TItem& item) {
  const size_t start = position_;
  const size_t size = line_.size();
  if (!IsAsciiLetter(line_[start]) && line_[start] != '$') {
    Fail("Variables must start with A to Z (or $ for special variables)\r\n" +
         std::string(line_.substr(start, 999)));
  }
  size_t nameEnd = line_.find_first_of(" (+-[", start);
  if (nameEnd == std::string_view::npos) nameEnd = size;
  const std::string name(line_.substr(start, nameEnd - start));

  bool hasIndex = false;
  bool hasRange = false;
  std::string_view indexText;
  TParm& parm = item.Parm;
  size_t p = nameEnd;
  // Here p is the end of what has been accepted and q looks ahead over blanks, so X (3) reads like
  // X(3), but blanks before an unrelated item are not consumed. Index and range may come in either
  // order.
  for (;;) {
    size_t q = p;
    while (q < size && line_[q] == ' ') ++q;
    if (q >= size) break;
    const char c = line_[q];
    if (c == '(') {
      if (hasIndex) Fail("Redundant ( array ) index for " + name + " variable");
      size_t close = line_.find(')', q + 1);
      if (close == std::string_view::npos) {
        Fail("Unmatched array index parentheses:  \"(\" without corresponding \")\"");
      }
      indexText = Trimmed(line_.substr(q + 1, close - q - 1));
      if (indexText.empty()) Fail("Empty array index: \"(\" and \")\" with nothing inside");
      hasIndex = true;
      p = close + 1;
    } else if (c == '[') {
      if (hasRange) Fail("Redundant [ range ] specification for " + name + " variable");
      size_t close = line_.find(']', q + 1);
      if (close == std::string_view::npos) Fail("Unmatched range brackets:  \"[\" without corresponding \"]\"");
      std::string_view inside = Trimmed(line_.substr(q + 1, close - q - 1));
      if (inside.empty()) Fail("Empty range brackets: \"[\" and \"]\" with nothing inside");
      // A single number serves as both ends: [3] gives 3 and 3, [2 5] gives 2 and 5.
      std::string_view fromText = inside;
      std::string_view toText = inside;
      size_t blank = inside.find(' ');
      if (blank != std::string_view::npos) {
        fromText = inside.substr(0, blank);
        toText = Trimmed(inside.substr(blank + 1));
      }
      std::optional<int32_t> from = ReadWholeNumber32(fromText);
      std::optional<int32_t> to = ReadWholeNumber32(toText);
      if (!from || !to) Fail("Range brackets contain non-numeric data:  " + std::string(inside));
      parm.RangeFrom = *from;
      parm.RangeTo = *to;
      hasRange = true;
      // Recorded apart from RangeFrom, because [0] leaves that at 0, which reads as no range.
      item.HasRange = true;
      p = close + 1;
    } else if (c == '+' || c == '-') {
      // A blank before the sign makes it the next item (X -1 is X and the number -1).
      if (q != p) break;
      if (hasRange) Fail("Increment and decrement (+ and -) may not be combined with a [ range ] specification");
      if (parm.Step != 0) Fail("Redundant or ambiguous + (increment) or - (decrement) for " + name + " variable");
      parm.Step = c == '+' ? 1 : -1;
      p = q + 1;
      // X+1 is therefore refused, while "X+ 1" is X raised by one and then the number 1.
      if (p < size && line_[p] != ' ') Fail("Increment and decrement must be the last item in variable " + name);
      break;
    } else {
      break;
    }
  }
  position_ = p;

  // A letter or "$" makes the index a variable, so the element is known only at run time: Value
  // stays null until ResolveElement sets it. X(A) goes this way, X('A') and X(3) do not. The
  // emptiness test above keeps front() valid.
  if (hasIndex && (IsAsciiLetter(indexText.front()) || indexText.front() == '$')) {
    parm.Kind = kParmElement;
    parm.ArrayBase = script_.GetVariable(name, "", true);
    parm.ArrayIndex = script_.GetVariable(indexText, "", true);
    item.Kind = kParmElement;
    return;
  }
  parm.Kind = kParmVariable;
  item.Kind = kParmVariable;
  if (hasIndex) {
    if (indexText.front() == '\'') indexText.remove_prefix(1);
    if (!indexText.empty() && indexText.back() == '\'') indexText.remove_suffix(1);
    if (indexText.empty()) Fail("Null array index");
    // X('a[b') twice must be one element: its name is looked up whole, "[" included.
    parm.Value = script_.GetVariable(name + "(" + std::string(indexText) + ")", "", false, true);
    return;
  }
  // Suffixes live in the parameter, not in the variable, so X, X+ and X[1 3] share one value and
  // each raises its count.
  parm.Value = script_.GetVariable(name, "", true);
}

}  // namespace loom
