// The lookup file reader and the LookupFile command.
#include "engine/lookup.h"

#include <algorithm>
#include <optional>

#include "common/file_helpers.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace loom {

namespace {

// Turns the text of a lookup file into a table of keys and data and puts it in the task's table
// set. LookupFile checks its parameters, settles which file is meant, splits the content into
// lines and passes each usable one to ReadLookupLine, which takes the fields in turn through
// ReadField; that hands character codes to DecodeCharacter. These readers raise nothing: they
// return the reason of a fault, or no value on success. LookupFile can therefore look for
// duplicates among the lines before a faulty one and then decide which error to raise.
struct LineProblem {
  std::string reason;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Decodes the code after a "#" or "$" (blanks already removed) into one character.
std::optional<LineProblem> DecodeCharacter(char kind, const std::string& digits, std::string& field) {
  if (digits.empty()) return LineProblem{"Incomplete $ (hex) or # (decimal) encoded data"};
  if (kind == '#') {
    if (digits.size() > 3) {
      return LineProblem{"Invalid decimal character #" + digits +
                         "\r\nDecimal characters may not exceed three digits in length"
                         "\r\nThey are in the range #0 to #255"};
    }
    // Scanned from the end, so the last wrong character is the one named: #ab1 reports 'b'.
    for (size_t i = digits.size(); i-- > 0;) {
      if (digits[i] < '0' || digits[i] > '9') {
        return LineProblem{"Inappropriate character '" + std::string(1, digits[i]) +
                           "' in decimal character string #" + digits};
      }
    }
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    if (value > 255) {
      return LineProblem{"Decimal characters must be in the range #0 to #255\r\nThe value #" + digits +
                         " falls outside this range"};
    }
    field.push_back(static_cast<char>(value));
    return std::nullopt;
  }
  if (digits.size() > 2) {
    return LineProblem{"Invalid hex character $" + digits +
                       "\r\nHex characters may not exceed two digits in length"
                       "\r\nThey are in the range $00 to $FF"};
  }
  for (size_t i = digits.size(); i-- > 0;) {
    if (!IsHexDigit(digits[i])) {
      return LineProblem{"Inappropriate character '" + std::string(1, digits[i]) + "' in hex character string $" +
                         digits};
    }
  }
  int value = 0;
  // $4a gives 4 * 16 + 10 = 74, a "J". Two digits reach at most 255, so no range check is needed.
  for (char c : digits) value = value * 16 + HexValue(c);
  field.push_back(static_cast<char>(value));
  return std::nullopt;
}

// Reads one field from position pos of the line; pos ends after the field's comma, or at the
// end of the line.
std::optional<LineProblem> ReadField(std::string_view line, size_t& pos, bool decode, std::string& field) {
  // Quotes may open and close several times within a field: "a"b" c" gives ab c. A quote still
  // open at the end of the line is accepted, and the rest of the line belongs to the field.
  bool inQuotes = false;
  while (pos < line.size()) {
    char c = line[pos];
    if (c == ' ') {
      if (inQuotes) field.push_back(c);
      ++pos;
    } else if (c == '"') {
      if (!inQuotes) {
        inQuotes = true;
        ++pos;
      } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
        field.push_back('"');
        pos += 2;
      } else {
        inQuotes = false;
        ++pos;
      }
    } else if (c == ',' && !inQuotes) {
      ++pos;
      return std::nullopt;
    } else if ((c == '#' || c == '$') && !inQuotes && decode) {
      // A code ends at the next marker, quote or comma, so in #65#66 the first one stops at
      // position 3 and its digits are 65.
      size_t end = line.find_first_of("$#\",", pos + 1);
      if (end == std::string_view::npos) end = line.size();
      std::string digits;
      for (char d : line.substr(pos + 1, end - pos - 1)) {
        if (d != ' ') digits.push_back(d);
      }
      if (auto problem = DecodeCharacter(c, digits, field)) return problem;
      // The character that ended the code stays unread, so the loop handles it as a new code, a
      // quote or the field's comma.
      pos = end;
    } else {
      field.push_back(c);
      ++pos;
    }
  }
  return std::nullopt;
}

// Reads the key and the data from a trimmed, non-empty line.
std::optional<LineProblem> ReadLookupLine(std::string_view line, int32_t keyField, int32_t dataField, bool decode,
                                          std::string& key, std::string& data) {
  // Fields after the larger of the two numbers are not read, so nothing in them can make the line
  // fail.
  const int32_t needed = std::max(keyField, dataField);
  size_t pos = 0;
  std::string field;
  for (int32_t number = 1; number <= needed; ++number) {
    // A field starts where the last one's comma left off; nothing left means no such field.
    if (number > 1 && pos >= line.size()) {
      // "key," with fields 1 and 2 ends here, since nothing follows the comma; an empty last field
      // has to be written as "".
      return LineProblem{"Not enough fields to fulfill LookupFile specification\r\nAt least " +
                         IntegerText(needed) + " fields were expected"};
    }
    field.clear();
    if (auto problem = ReadField(line, pos, decode, field)) return problem;
    if (number == keyField) key = field;
    if (number == dataField) data = field;
  }
  return std::nullopt;
}

// Splits at CR LF, LF or a lone CR; a last line without a line end counts.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The lines are views into text, which must outlive them. A line end at the very end adds no
  // empty line, and empty text gives no lines.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

void LookupFile(std::string_view shortName, std::string_view fileName, std::string_view keyFieldText,
                std::string_view dataFieldText, std::string_view decoding) {
  // Must come before the conversions: CheckIntegerValue can raise, and its message names the
  // current command.
  EnterLookupCommand(kCmdLookupFile);
  const int64_t keyField = CheckIntegerValue(keyFieldText);
  const int64_t dataField = CheckIntegerValue(dataFieldText);
  std::string file(fileName);
  // Holds file by reference, so once the path is found, Parm2 of a report shows that path. The
  // code below relies on fail not returning.
  auto fail = [&](uint8_t category, const std::string& message) {
    RaiseCommandError(category, message, {shortName, file, keyField, dataField});
  };
  if (shortName.empty()) fail(kCatParameter, "Short name cannot be null");
  if (fileName.empty()) fail(kCatParameter, "Filename cannot be null");

  std::shared_ptr<TLookupTables>& set = EngineState.LookupTables;
  if (!set) set = std::make_shared<TLookupTables>();
  TLuKeys* existing = set->Find(shortName);
  // The name given for the table's last load needs no new search: scripts call LookupFile in
  // every record, and a search that misses the exact name lists folders.
  if (existing != nullptr && existing->GivenName == fileName) {
    file = existing->FileName;
  } else {
    file = FindOnSearchPath(fileName);
    if (file.empty()) {
      file = std::string(fileName);
      fail(kCatFileProblem, "The Lookup file (" + file + ") was not found");
    }
  }
  if (keyField < 1 || dataField < 1) {
    fail(kCatParameter, "The key field and the data field must be integer numbers, 1 or higher");
  }
  if (keyField == dataField) fail(kCatParameter, "The key field cannot be the same as the data field");
  // Evaluated before the table can be kept as it is, so an unknown decoding word is reported in
  // that case too.
  const bool decode = decoding.empty() || MatchSingleOption(decoding, kLookupFileOptions) != 'N';

  // The decoding is not compared: the same file and fields with another decoding keep the loaded
  // data.
  if (existing != nullptr && existing->FileName == file && existing->KeyField == keyField &&
      existing->DataField == dataField) {
    existing->GivenName = std::string(fileName);
    return;
  }

  // The new table is built aside and put in place only when the whole file has loaded: a
  // table whose load failed is not defined.
  set->Remove(shortName);
  // existing may point to the table just removed, so it must not be used from here on.
  auto keys = std::make_unique<TLuKeys>();
  keys->FileName = file;
  keys->KeyField = static_cast<int32_t>(keyField);
  keys->DataField = static_cast<int32_t>(dataField);
  keys->GivenName = std::string(fileName);

  int code = 0;
  std::optional<std::string> content = ReadWholeFile(file, &code);
  if (!content) fail(kCatFileProblem, "Could not open Lookup file " + file + "\r\n" + IoErrorText(code));

  // The lines and problemText are views into content, which has to stay unchanged until the report
  // is made.
  std::vector<std::string_view> lines = SplitLines(*content);
  std::vector<TLuKeys::Entry> entries;
  entries.reserve(lines.size());
  std::optional<LineProblem> problem;
  size_t problemLine = 0;
  std::string_view problemText;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = TrimBlanksAndControls(lines[i]);
    if (line.empty() || line.front() == ';') continue;
    TLuKeys::Entry entry;
    problem = ReadLookupLine(line, keys->KeyField, keys->DataField, decode, entry.Key, entry.Data.Data);
    if (problem) {
      problemLine = i + 1;
      problemText = line;
      break;
    }
    entry.SortKey = LookupSortKey(entry.Key);
    entry.UpperKey = UpperCase1252(entry.Key);
    entries.push_back(std::move(entry));
  }

  // Every line before a faulty one has been read, so a duplicate among them comes first.
  const bool any = !entries.empty();
  int64_t earlier = -1;
  // Needs the sort keys filled in above. On a duplicate the entries are left in file order, so
  // both indexes can be used for the message.
  int64_t duplicate = keys->Assign(entries, earlier);
  if (duplicate >= 0) {
    fail(kCatParameter, "Duplicated key fields \r\n\r\n" + entries[static_cast<size_t>(earlier)].Key + "\r\n" +
                            entries[static_cast<size_t>(duplicate)].Key + "\r\n\r\nfor " + std::string(shortName) +
                            " lookup file");
  }
  if (problem) {
    fail(kCatLookupFileUnusable, problem->reason + "\r\n\r\nFile name:    " + file + "\r\nLine number:  " +
                                     IntegerText(static_cast<int64_t>(problemLine)) +
                                     "\r\nContents:     " + DescribeParmValue(problemText));
  }
  if (!any) fail(kCatLookupFileUnusable, "No usable data lines found in lookup file");
  // Reached when no line failed and at least one was usable, so Lookup and MassChange do not see a
  // half-read table.
  set->Put(shortName, std::move(keys));
}

}  // namespace loom
