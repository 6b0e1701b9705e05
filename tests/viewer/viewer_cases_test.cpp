// Golden cases of the viewer model. Each file cases/*.cases holds cases of this form:
//
//   # a comment
//   case <name>
//   file <name> "<bytes>"      a file of the scratch folder; more lines for the same name append
//   run <arguments>            loomview's arguments: words split at blanks, "..." groups a word
//   status <n>                 the exit status expected (default 0)
//   expect                     the listing expected, line by line, up to the line "end"
//   ...
//   end
//
// "$DIR" stands for the scratch folder (ending in "/") in arguments and expected lines. Bytes
// are written as loomview writes them (\xHH, \", \\); in file contents and expected lines
// "{*N}" after a byte or an escape repeats it to N in all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "viewer/links.h"
#include "viewer/loomview.h"

namespace loom {
namespace {

struct TViewerCase {
  std::string name;
  std::string source;  // file:line of the case
  std::vector<std::pair<std::string, std::string>> files;
  std::string run;
  int status = 0;
  std::vector<std::string> expected;
};

void PrintTo(const TViewerCase& c, std::ostream* os) { *os << c.source; }

void ReplaceAllText(std::string& text, std::string_view find, std::string_view with) {
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with.size())) {
    text.replace(at, find.size(), with);
  }
}

// Expands "{*N}" after a unit (one byte or an escape) of text, written in the quoted form.
std::string ExpandRepeats(std::string_view text) {
  std::string out;
  size_t unitStart = 0;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "{*") == 0) {
      size_t close = text.find('}', i);
      int count = std::stoi(std::string(text.substr(i + 2, close - i - 2)));
      std::string unit = out.substr(unitStart);
      for (int k = 1; k < count; ++k) out += unit;
      i = close + 1;
      continue;
    }
    unitStart = out.size();
    size_t length = 1;
    if (text[i] == '\\') length = i + 1 < text.size() && text[i + 1] == 'x' ? 4 : 2;
    out += text.substr(i, length);
    i += length;
  }
  return out;
}

// The bytes of a quoted text (with its quotes).
std::string Unquote(std::string_view quoted) {
  std::string text = ExpandRepeats(quoted.substr(1, quoted.size() - 2));
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (text[i] == '\\') {
      bytes += text[++i];
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

std::vector<TViewerCase> LoadCases() {
  std::vector<TViewerCase> cases;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(LOOM_VIEWER_CASES)) {
    if (entry.path().extension() == ".cases") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    std::string line;
    int number = 0;
    bool inExpect = false;
    while (std::getline(in, line)) {
      ++number;
      if (inExpect) {
        if (line == "end") {
          inExpect = false;
        } else {
          cases.back().expected.push_back(ExpandRepeats(line));
        }
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      std::string word = line.substr(0, line.find(' '));
      std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
      if (word == "case") {
        TViewerCase c;
        c.name = rest;
        for (char& ch : c.name) {
          if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        c.source = path.filename().string() + ":" + std::to_string(number);
        cases.push_back(std::move(c));
      } else if (word == "file") {
        std::string name = rest.substr(0, rest.find(' '));
        std::string content = Unquote(rest.substr(name.size() + 1));
        auto& list = cases.back().files;
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& f) { return f.first == name; });
        if (found == list.end()) {
          list.emplace_back(name, content);
        } else {
          found->second += content;
        }
      } else if (word == "run") {
        cases.back().run = rest;
      } else if (word == "status") {
        cases.back().status = std::stoi(rest);
      } else if (word == "expect") {
        inExpect = true;
      } else {
        ADD_FAILURE() << path << ":" << number << ": unknown line " << line;
      }
    }
  }
  return cases;
}

class ViewerCaseTest : public testing::TestWithParam<TViewerCase> {};

TEST_P(ViewerCaseTest, ListingAsExpected) {
  const TViewerCase& c = GetParam();
  SCOPED_TRACE(c.source);
  TempFolder scratch;
  for (const auto& [name, content] : c.files) scratch.Write(name, content);
  std::string run = c.run;
  ReplaceAllText(run, "$DIR", scratch.Path());
  std::ostringstream out, err;
  int status = RunLoomView(SplitCommandWords(run), out, err);
  EXPECT_EQ(status, c.status) << err.str();
  std::string expected;
  for (std::string line : c.expected) {
    ReplaceAllText(line, "$DIR", scratch.Path());
    expected += line + "\n";
  }
  EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerCaseTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<TViewerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace loom
