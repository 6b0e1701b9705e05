// ParseName: a fixed recipe of list searches, cuts and trims over a personal name.
#include "engine/name_parse.h"

#include <optional>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/compare.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/pad_trim.h"
#include "engine/parse.h"
#include "engine/scan.h"
#include "engine/text_edit.h"
#include "platform/codepage.h"

namespace loom {

namespace {

// Marks the sub-steps for the whole command; the mark is cleared however the command ends.
class SubSteps {
 public:
  SubSteps() { SetNested(true); }
  ~SubSteps() { EngineState.Nested = false; }
  SubSteps(const SubSteps&) = delete;
  SubSteps& operator=(const SubSteps&) = delete;
};

struct TNameParts {
  std::string title;
  std::string first;
  std::string middle;
  std::string last;
  std::string suffix;
};

// A position written by ScanPosn, as a number.
int64_t PositionOf(const std::string& text) { return ReadWholeNumber(text).value_or(0); }

bool IsLength(const std::string& position, const std::string& text) {
  return PositionOf(position) == static_cast<int64_t>(text.size());
}

// The one character at position (decimal text) of text; empty outside it.
std::string CharacterAt(const std::string& text, const std::string& position) {
  return Cols(text, position, position);
}

void SplitName(const std::string& fullName, bool detectCompany, TNameParts& parts) {
  std::string start;
  std::string end;

  if (detectCompany) {
    bool company = ScanPosn(start, end, fullName, kCompanyWords, "Any IgnoreCase");
    // " Inc" counts only when its first occurrence ends the name, untrimmed as it came.
    if (!company) company = ScanPosn(start, end, fullName, kCompanyEndWords, "Any IgnoreCase") && IsLength(end, fullName);
    if (company) {
      parts.first = fullName;
      return;
    }
  }
  if (fullName.empty()) return;

  std::string name(TrimBlanksAndControls(fullName));
  TrimChar(name, "M ");
  if (name.empty()) return;

  // A stop at the very end belongs to the suffix, if there is one.
  std::string stop;
  std::string lastPosition = IntegerText(static_cast<int64_t>(name.size()));
  if (CharacterAt(name, lastPosition) == ".") {
    if (name.size() == 1) return;
    name.pop_back();
    stop = ".";
  }

  if (ScanPosn(start, end, name, kNameSuffixes, "Last") && IsLength(end, name)) {
    parts.suffix = ParseCore(name, start, end, "Cut").Piece + stop;
    TrimChar(parts.suffix, "L ");
    TrimChar(name, "R ");
  }

  parts.last = ParseCore(name, ">* ", "", "Cut IgnoreCase").Piece;
  TrimChar(parts.last, "R,");

  // A particle must end what is left and follow a blank; one at the very start is a first name.
  if (ScanPosn(start, end, name, kNameParticles, "Last") && IsLength(end, name) && PositionOf(start) > 1 &&
      CharacterAt(name, AddIntegerTexts(start, '-', "1")) == " ") {
    std::string particle = ParseCore(name, start, end, "Cut").Piece;
    TrimChar(name, "R ");
    parts.last = particle + " " + parts.last;
  }

  // "The " is kept only in front of a title.
  std::string leadingThe = Cols(name, "1", "4");
  if (UpperCase1252(leadingThe) == "THE ") {
    name.erase(0, 4);
  } else {
    leadingThe.clear();
  }

  // A title must start the name and be followed by a stop or a blank; nothing after it (a title
  // alone) does not count, since ". " does not contain the empty text.
  if (ScanPosn(start, end, name, kNameTitles, "First") && PositionOf(start) == 1 &&
      EvaluateComparison(". ", "^", CharacterAt(name, AddIntegerTexts(end, '+', "1")), "IgnoreCase")) {
    parts.title = leadingThe + ParseCore(name, start, end, "Cut").Piece;
    TrimChar(name, "L ");
    if (CharacterAt(name, "1") == ".") {
      TrimChar(name, "L.");
      TrimChar(name, "L ");
      parts.title += ".";
    }
  }

  parts.first = ParseCore(name, "", " ", "Cut").Piece;
  if (parts.first.empty()) {
    parts.first = name;
    name.clear();
  }

  parts.middle = name;
  TrimChar(parts.middle, "B ");
}

}  // namespace

void ParseName(std::string_view fullName, std::string_view companyDetection, std::string& title,
               std::string& first, std::string& middle, std::string& last, std::string& suffix) {
  EngineState.CurrentCommand = kCmdParseName;
  char detection = MatchSingleOption(companyDetection, kParseNameOptions);
  TNameParts parts;
  {
    std::string name(fullName);
    SubSteps nested;
    SplitName(name, detection == 'Y', parts);
  }
  title = std::move(parts.title);
  first = std::move(parts.first);
  middle = std::move(parts.middle);
  last = std::move(parts.last);
  suffix = std::move(parts.suffix);
}

}  // namespace loom
