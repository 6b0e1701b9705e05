// The scramble tool behind Ctrl and a click on the script label: questions, the code, the
// backup copy and the rewritten script file.
#include "script/scramble_tool.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/messages.h"
#include "common/text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/host.h"
#include "script/scramble.h"

namespace loom {

namespace {

constexpr const char* kScrambling = "Scrambling";
constexpr const char* kUnscrambling = "Unscrambling";

// Wipes the codes it was given when the operation ends, however it ends.
class CodeWiper {
 public:
  explicit CodeWiper(std::initializer_list<std::string*> codes) : codes_(codes) {}
  ~CodeWiper() {
    for (std::string* code : codes_) WipeString(*code);
  }
  CodeWiper(const CodeWiper&) = delete;
  CodeWiper& operator=(const CodeWiper&) = delete;

 private:
  std::vector<std::string*> codes_;
};

// Asks for a code with hidden echo. The answer is moved into code (emptied first); false when
// the box was cancelled. Only the first kMaxScrambleCode characters are kept, and the rest is
// overwritten before the text is shortened.
bool AskCode(std::string_view caption, std::string_view prompt, std::string& code) {
  WipeString(code);
  std::optional<std::string> answer = CurrentHost().InputBox(caption, prompt, "", true);
  if (!answer) return false;
  code = std::move(*answer);
  if (code.size() > kMaxScrambleCode) {
    std::string tail = code.substr(kMaxScrambleCode);
    WipeString(tail);
    std::fill(code.begin() + kMaxScrambleCode, code.end(), '\0');
    code.resize(kMaxScrambleCode);
  }
  return true;
}

// One physical line of a script and the line end that followed it (empty for an unterminated
// last line). Lines end at CR LF, LF or a lone CR, as the compiler reads them.
struct PhysicalLine {
  std::string_view text;
  std::string_view end;
};

std::vector<PhysicalLine> SplitLines(std::string_view content) {
  std::vector<PhysicalLine> lines;
  size_t position = 0;
  while (position < content.size()) {
    size_t stop = content.find_first_of("\r\n", position);
    if (stop == std::string_view::npos) stop = content.size();
    size_t endLength = 0;
    if (stop < content.size()) {
      endLength = content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n' ? 2 : 1;
    }
    lines.push_back({content.substr(position, stop - position), content.substr(stop, endLength)});
    position = stop + endLength;
  }
  return lines;
}

// Renames the script to its ".bak" name, reads the backup and writes the script's name anew with
// each line transformed (line numbers from 1). Shows the failure message and returns false when
// a step fails.
bool ReplaceScript(const std::string& name, const std::function<std::string(std::string_view, int)>& transform,
                   std::string_view emptyFile) {
  std::string backup = name;
  if (!MakeBackupCopy(backup)) {
    ShowPlainMessage("Could not prepare " + NamePart(name) + "\r\n\r\n" + IoErrorText());
    return false;
  }
  int code = 0;
  std::optional<std::string> content = ReadWholeFile(backup, &code);
  if (!content) {
    ShowPlainMessage("Could not open script\r\n" + IoErrorText(code) + "\r\n\r\nWill attempt to restore from .bak file");
    RenameFile(backup, name);
    return false;
  }

  std::string result;
  const std::vector<PhysicalLine> lines = SplitLines(*content);
  for (size_t i = 0; i < lines.size(); ++i) {
    result += transform(lines[i].text, static_cast<int>(i + 1));
    result.append(lines[i].end);
  }
  if (lines.empty()) result = emptyFile;

  File file;
  code = file.Open(name, File::Mode::kWrite);
  if (code == 0) code = file.Write(result);
  if (code == 0) code = file.Close();
  if (code != 0) {
    ShowPlainMessage("Could not create new " + name + "\r\n" + IoErrorText(code) +
                     "\r\n\r\nYou can find the original in " + backup);
    return false;
  }
  return true;
}

// The extension after the last dot of the name part.
bool IsBackupName(std::string_view name) {
  std::string part = NamePart(name);
  size_t dot = part.rfind('.');
  if (dot == std::string::npos) return false;
  return UpperCase1252(std::string_view(part).substr(dot + 1)) == "BAK";
}

}  // namespace

void ScrambleTool::ScrambleOrUnscramble(std::string_view fileName) {
  if (IsBackupName(fileName)) {
    ShowPlainMessage("This operation cannot be performed with a .bak file");
    return;
  }
  // The rewritten file keeps the name the script has on disk, whatever case it was typed in.
  const std::string name = fileName.empty() ? std::string() : ResolveExistingName(fileName);
  std::string headerCode;
  CodeWiper wiper{&headerCode};
  if (!name.empty() && DetectScrambling(name, headerCode)) {
    Unscramble(name, headerCode);
  } else {
    Scramble(name);
  }
}

void ScrambleTool::Scramble(const std::string& name) {
  if (name.empty()) {
    ShowPlainMessage("Please enter a complete file name, including the file extension");
    return;
  }
  const std::string question = std::string("\r\nAbout to scramble ") + name +
                               "\r\n\r\n"
                               "You will be asked to type the scrambling code two times to ensure\r\n"
                               "that you have done so correctly.  (The code is case-sensitive.)\r\n\r\n"
                               "If you forget the code, you will not be able to unscramble the script.  \r\n\r\n"
                               "If you were not trying to scramble the script, press Cancel.\r\n\r\n";
  if (!CurrentHost().AskOkCancel(std::string("Dataloom Script ") + kScrambling, question, MessageIcon::kNone,
                                 DefaultButton::kAccept)) {
    return;
  }

  std::string code;
  std::string again;
  CodeWiper wiper{&code, &again};
  const std::string cancelled = std::string(kScrambling) + " cancelled";
  if (!AskCode(std::string("Script ") + kScrambling + " - Step 1", "Scrambling code (mininum 6 characters)", code)) {
    ShowPlainMessage(cancelled);
    return;
  }
  if (code.size() < kMinScrambleCode) {
    ShowPlainMessage("The scrambling code must be at least 6 characters long    \r\n\r\n" + cancelled);
    return;
  }
  if (!AskCode(std::string("Script ") + kScrambling + " - Step 2", "Please enter the code again", again)) {
    ShowPlainMessage(cancelled);
    return;
  }
  if (again != code) {
    ShowPlainMessage("The two codes do not match    \r\n\r\n" + cancelled);
    return;
  }

  const std::string header = MakeScrambleHeader(code);
  auto scramble = [&](std::string_view line, int number) {
    std::string scrambled = ScrambleText(line, number, code);
    return number == 1 ? header + scrambled : scrambled;
  };
  if (!ReplaceScript(name, scramble, header)) return;
  ShowPlainMessage("Script scrambling complete");
}

void ScrambleTool::Unscramble(const std::string& name, const std::string& headerCode) {
  if (wrongCodes_ > kWrongCodeLimit) return;
  if (name.empty()) {
    ShowPlainMessage("Please enter a complete file name, including the file extension");
    return;
  }
  std::string code;
  CodeWiper wiper{&code};
  const std::string cancelled = std::string(kUnscrambling) + " cancelled";
  if (!AskCode(std::string("Script ") + kUnscrambling, "Please enter the code", code)) {
    ShowPlainMessage(cancelled);
    return;
  }
  if (code.size() < kMinScrambleCode) {
    ShowPlainMessage("Incomplete code - " + cancelled);
    return;
  }
  int ioCode = 0;
  std::optional<std::string> content = ReadWholeFile(name, &ioCode);
  if (!content) {
    ShowPlainMessage(cancelled + "\r\n\r\n" + IoErrorText(ioCode));
    return;
  }
  const bool empty = content->empty();
  content.reset();
  if (empty) {
    ShowPlainMessage(cancelled + "\r\n\r\nFile is empty");
    return;
  }
  if (code != headerCode) {
    wrongCodes_ = std::min(wrongCodes_ + 1, kWrongCodeCeiling);
    ShowPlainMessage("The code is incorrect");
    return;
  }

  const size_t headerLength = ScrambleHeaderLength(headerCode.size());
  auto unscramble = [&](std::string_view line, int number) {
    if (number == 1) line.remove_prefix(std::min(headerLength, line.size()));
    return ScrambleText(line, number, code);
  };
  if (!ReplaceScript(name, unscramble, "")) return;
  ShowPlainMessage("Script unscrambling complete");
}

}  // namespace loom
