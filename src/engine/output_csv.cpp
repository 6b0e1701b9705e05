// OutCSV's record builder and SplitCSV.
#include "engine/output_csv.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/output_commands.h"

namespace loom {

namespace {

constexpr int64_t kMaxNulls = 1000;

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A separator value with the words CR, CRLF, LF, LFCR, NONE, NULL, SPACE and TAB (whole
// value, any case) turned into what they name; any other value is used as written.
std::string SeparatorFromWords(std::string_view value) {
  const std::string word = UpperAscii(value);
  if (word == "CR") return "\r";
  if (word == "CRLF") return "\r\n";
  if (word == "LF") return "\n";
  if (word == "LFCR") return "\n\r";
  if (word == "NONE" || word == "NULL") return "";
  if (word == "SPACE") return " ";
  if (word == "TAB") return "\t";
  return std::string(value);
}

// The width a quoted field keeps once its two quotes are counted.
int64_t QuotedWidth(int64_t width) { return width > 2 ? width - 2 : 0; }

// An optional sign followed by decimal digits only (leading zeros allowed). Nothing when the
// text is not of that form or its value does not fit in 64 bits.
std::optional<int64_t> ReadSignedDigits(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c - '0', &value)) {
      return std::nullopt;
    }
  }
  return negative ? -value : value;
}

[[noreturn]] void RaiseSettingError(std::string_view reason, std::string_view data, std::string_view control) {
  std::string message = "Invalid parameter in OutCSV control\r\n";
  message.append(reason);
  RaiseCommandError(kCatParameter, message, {data, control});
}

// The data trimmed of blanks, with every run of blanks inside reduced to one.
std::string TidySetting(std::string_view data) {
  std::string tidy;
  for (char c : TrimBlanks(data)) {
    if (c == ' ' && !tidy.empty() && tidy.back() == ' ') continue;
    tidy.push_back(c);
  }
  return tidy;
}

void ApplySetting(std::string_view data, std::string_view control) {
  const std::string tidy = TidySetting(data);
  const size_t blank = tidy.find(' ');
  if (blank == std::string::npos) RaiseSettingError("Missing value", data, control);
  const std::string_view word = std::string_view(tidy).substr(0, blank);
  const std::string_view value = std::string_view(tidy).substr(blank + 1);
  const char setting = MatchSingleOption(word, kOutCsvControlOptions);
  if (setting == ',') {
    // The value is taken from the data as written, after "Separator" and one blank, so that
    // blanks in it survive the tidying above.
    std::string separator = SeparatorFromWords(data.size() > 10 ? data.substr(10) : std::string_view());
    EngineState.CsvFieldSeparator = separator;
    EngineState.CsvDefaultSeparator = std::move(separator);
    return;
  }
  if (setting == 'Q') {
    const std::string word = UpperAscii(value);
    if (word == "SPACE") {
      EngineState.CsvQuote = " ";
    } else if (word == "NONE" || word == "NULL") {
      EngineState.CsvQuote.clear();
    } else if (value.size() == 1) {
      EngineState.CsvQuote = std::string(value);
    } else {
      RaiseSettingError("QuoteChar must be one character long, or SPACE, or NONE", data, control);
    }
    return;
  }
  std::optional<int64_t> width = ReadSignedDigits(value);
  if (!width) RaiseSettingError("Parameter is not numeric", data, control);
  if (setting == 'A' || setting == 'S') EngineState.CsvMaxWidth = *width;
  if (setting == 'N' || setting == 'S') EngineState.CsvMinWidth = *width;
}

// The count of a Nulls field: blanks around it are ignored, leading zeros are dropped (so an
// empty text is 0), and it must be an optional sign followed by digits. A negative count is
// refused like a non-numeric one.
int64_t NullsCount(std::string_view data) {
  std::string_view digits = TrimBlanks(data);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
    if (digits.empty()) RaiseEngineError(kCatParameter, "Non-numeric setting in OutCSV Nulls command", data);
  }
  for (char c : digits) {
    if (c < '0' || c > '9') RaiseEngineError(kCatParameter, "Non-numeric setting in OutCSV Nulls command", data);
  }
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (negative && !digits.empty()) {
    RaiseEngineError(kCatParameter, "Non-numeric setting in OutCSV Nulls command", data);
  }
  int64_t count = 0;
  for (char c : digits) {
    count = count * 10 + (c - '0');
    if (count > kMaxNulls) {
      RaiseEngineError(kCatParameter, "Excessively large setting for OutCSV Nulls command", data);
    }
  }
  return count;
}

// Appends field to record between quotes, with every quote inside doubled. The quote is one
// character or none; a blank quote is not doubled.
void AppendQuoted(std::string& record, std::string_view field, const std::string& quote) {
  record.append(quote);
  if (quote.size() == 1 && quote[0] != ' ') {
    const char mark = quote[0];
    for (size_t at = field.find(mark); at != std::string_view::npos; at = field.find(mark)) {
      record.append(field.substr(0, at + 1)).push_back(mark);
      field.remove_prefix(at + 1);
    }
  }
  record.append(field).append(quote);
}

void AddField(char kind, std::string_view data) {
  if (!EngineState.CsvEnabled) return;
  const bool quoted = kind == 'Q';
  const bool hasQuote = !EngineState.CsvQuote.empty();
  int64_t count = 0;
  std::string_view field;
  if (kind == 'N') {
    count = NullsCount(data);
  } else {
    field = data;
  }

  std::string sized;  // the field when a width setting changes it
  if (EngineState.CsvMaxWidth != 0 || EngineState.CsvMinWidth != 0) {
    sized.assign(field);
    if (EngineState.CsvMaxWidth != 0) {
      int64_t limit = quoted && hasQuote ? QuotedWidth(EngineState.CsvMaxWidth) : EngineState.CsvMaxWidth;
      if (limit < 0) limit = 0;
      if (static_cast<int64_t>(sized.size()) > limit) sized.resize(static_cast<size_t>(limit));
    }
    if (EngineState.CsvMinWidth != 0) {
      if (!quoted) {
        sized = Pad(sized, 'L', ' ', EngineState.CsvMinWidth);
      } else {
        sized = Pad(sized, 'R', ' ', hasQuote ? QuotedWidth(EngineState.CsvMinWidth) : EngineState.CsvMinWidth);
      }
    }
    field = sized;
  }

  const bool first = EngineState.CsvFirstField;
  EngineState.CsvFirstField = false;
  const std::string& separator = EngineState.CsvFieldSeparator;
  std::string& record = EngineState.OutCSVRec;

  if (kind == 'N') {
    if (count == 0) return;
    if (first) {
      // The first of the empty fields is the start of the record itself.
      --count;
      if (!field.empty()) record = field;
    }
    for (int64_t i = 0; i < count; ++i) record.append(separator).append(field);
    return;
  }
  if (!first) record.append(separator);
  if (!quoted) {
    record.append(field);
    return;
  }
  AppendQuoted(record, field, EngineState.CsvQuote);
}

}  // namespace

void OutCSV(std::string_view data, std::string_view control) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdOutCSV;
  std::string_view setting = control;
  if (!setting.empty() && (setting.front() == '+' || setting.front() == '-')) {
    EngineState.CsvEnabled = setting.front() == '+';
    setting.remove_prefix(1);
  }
  std::string_view word = setting.empty() ? std::string_view(EngineState.CsvDefaultControl) : setting;
  std::string withoutEllipsis;
  bool becomesDefault = false;
  const size_t ellipsis = word.find("...");
  if (ellipsis == 0) {
    word = EngineState.CsvDefaultControl;
  } else if (ellipsis != std::string_view::npos) {
    withoutEllipsis.assign(word).erase(ellipsis, 3);
    word = withoutEllipsis;
    becomesDefault = true;
  }
  const char letter = MatchSingleOption(word, kOutCsvOptions);
  if (becomesDefault && letter == 'Q') EngineState.CsvDefaultControl = "Quoted";
  if (becomesDefault && letter == 'U') EngineState.CsvDefaultControl = "Unquoted";
  OutCSVByLetter(data, control, letter);
}

char PlainOutCSVLetter(std::string_view control) {
  if (control.empty() || control.front() == '+' || control.front() == '-' ||
      control.find("...") != std::string_view::npos || control.find(' ') != std::string_view::npos) {
    return 0;
  }
  const size_t index = kOutCsvOptions.IndexOf(control);
  return index == std::string_view::npos ? 0 : kOutCsvOptions.Letters[index];
}

void OutCSVByLetter(std::string_view data, std::string_view control, char letter) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdOutCSV;
  switch (letter) {
    case 'C':
      ApplySetting(data, control);
      break;
    case 'D':
      WriteOutputLine(EngineState.OutCSVRec);
      EngineState.CsvFirstField = true;
      break;
    case 'S':
      EngineState.CsvFirstField = true;
      break;
    case 'I':
      EngineState.CsvDefaultControl = "Quoted";
      EngineState.CsvFirstField = true;
      EngineState.OutCSVRec.clear();
      EngineState.CsvEnabled = true;
      EngineState.CsvFieldSeparator = data.empty() ? EngineState.CsvDefaultSeparator : SeparatorFromWords(data);
      break;
    default:
      AddField(letter, data);
      break;
  }
}

std::string SplitCSV(std::string_view text, std::string_view replacement, std::string_view separator) {
  std::string result;
  SplitCSVInto(result, text, replacement, separator);
  return result;
}

void SplitCSVInto(std::string& result, std::string_view text, std::string_view replacement,
                  std::string_view separator) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdSplitCSV;
  // A separator that is not exactly one character never matches.
  const bool separatorUsable = separator.size() == 1;
  const char separatorChar = separatorUsable ? separator.front() : '\0';
  result.clear();
  result.reserve(text.size());
  // Runs of ordinary bytes are copied whole: outside quotes up to the next quote or separator,
  // inside up to the next quote.
  size_t i = 0;
  bool inQuotes = false;
  while (i < text.size()) {
    if (inQuotes) {
      const size_t quote = text.find('"', i);
      if (quote == std::string_view::npos) {
        result.append(text.substr(i));
        break;
      }
      result.append(text.substr(i, quote - i));
      if (quote + 1 < text.size() && text[quote + 1] == '"') {
        result.push_back('"');  // a doubled quote inside quotes gives one
        i = quote + 2;
      } else {
        inQuotes = false;
        i = quote + 1;
      }
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != '"' && !(separatorUsable && text[end] == separatorChar)) ++end;
    result.append(text.substr(i, end - i));
    if (end == text.size()) break;
    if (text[end] == '"') {
      inQuotes = true;
    } else {
      result.append(replacement);
    }
    i = end + 1;
  }
}

void ResetCsvOnOpenEngine() {
  EngineState.CsvMaxWidth = 0;
  EngineState.CsvMinWidth = 0;
  EngineState.CsvQuote = "\"";
  EngineState.CsvDefaultSeparator = ",";
}

}  // namespace loom
