// How the guide's examples are read from the lines the viewer shows.
#include "help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace loom {
namespace {

// Feeds short in-memory texts to ReadExamples and checks both what it returns and what it adds to
// the caller's problems vector. Numbered pairs each line with its position counted from one, so
// the line numbers in examples and problem texts are one-based too. One test follows a single
// example through its sections; the other runs a table of small texts, most of them wrongly
// marked.
std::vector<std::pair<size_t, std::string>> Numbered(const std::vector<std::string>& lines) {
  std::vector<std::pair<size_t, std::string>> numbered;
  for (size_t i = 0; i < lines.size(); ++i) numbered.emplace_back(i + 1, lines[i]);
  return numbered;
}

TEST(HelpTextTest, AnExampleRunsFromScriptToTheFirstLineThatIsNeitherAHeadingNorIndented) {
  std::vector<std::string> problems;
  const std::vector<THelpExample> examples = ReadExamples(
      Numbered({"Some prose.", "Script:", "    A = 1", "      OutEnd A  ", "Input:", "    x", "File codes.txt:",
                "    a, b", "Options: /XAnna /T", "Output:", "    1", "    ", "Log:", "    line", "Message:", "    m",
                "Error:", "    e", "More prose.", "    not part of it"}),
      problems);
  EXPECT_TRUE(problems.empty());
  // Stops the test here on a wrong count, since examples[0] below needs an element.
  ASSERT_EQ(examples.size(), 1u);
  const THelpExample& example = examples[0];
  EXPECT_EQ(example.line, 2u);
  // Four columns of indentation and the trailing blanks go, but deeper indentation stays: six
  // spaces before OutEnd leave two.
  EXPECT_EQ(example.script, (std::vector<std::string>{"A = 1", "  OutEnd A"}));
  ASSERT_EQ(example.files.size(), 2u);
  EXPECT_EQ(example.files[0], (std::pair<std::string, std::vector<std::string>>{"input.txt", {"x"}}));
  EXPECT_EQ(example.files[1], (std::pair<std::string, std::vector<std::string>>{"codes.txt", {"a, b"}}));
  EXPECT_EQ(example.options, (std::vector<std::string>{"/XAnna", "/T"}));
  EXPECT_TRUE(example.hasOutput && example.hasLog && example.hasMessage && example.hasError);
  // The line of four blanks counts as an empty output line and does not end the example.
  EXPECT_EQ(example.output, (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(example.log, std::vector<std::string>{"line"});
  EXPECT_EQ(example.message, std::vector<std::string>{"m"});
  EXPECT_EQ(example.error, std::vector<std::string>{"e"});
}

TEST(HelpTextTest, MistakesInTheMarkingOfExamplesAreProblems) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    size_t examples;
    const char* problem;  // a fragment of the one problem expected, or nullptr
  } kCases[] = {
      {"two examples, one after the other", {"Script:", "    A", "Output:", "Script:", "    B", "Output:", "    b"}, 2,
       nullptr},
      {"an empty output is allowed", {"Script:", "    A", "Output:", ""}, 1, nullptr},
      {"an output heading with no example", {"Prose.", "Output:", "    1"}, 0, "line 2: Output: outside an example"},
      {"a script without lines", {"Script:", "Output:", "    1"}, 1, "line 2: the section Script: has no lines"},
      {"an empty error section", {"Script:", "    A", "Error:", "prose"}, 1, "line 4: the section Error: has no lines"},
      {"lines after Options", {"Script:", "    A", "Options: /T", "    1"}, 1, "line 4: an indented line after Options"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> problems;
    EXPECT_EQ(ReadExamples(Numbered(test.lines), problems).size(), test.examples);
    if (test.problem == nullptr) {
      // The message is evaluated only on failure, so front() is never called on an empty vector.
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(test.problem), std::string::npos) << problems[0];
    }
  }
}

}  // namespace
}  // namespace loom
