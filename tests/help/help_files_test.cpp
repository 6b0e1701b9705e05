// Every help file shipped in samples/ (Help-*.txt), as the viewer shows it with markup: it is
// Windows-1252 text, no tag or entity is left as text, every "#" link has its anchor (AUTABOUT,
// the generated About section, excepted), and a line wider than the display width is prose
// that word wrap breaks cleanly (never a line indented by four blanks, as examples are).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "help_text.h"
#include "viewer/help_title.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

constexpr size_t kDisplayWidth = 80;

std::vector<fs::path> ShippedHelpFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(LOOM_SAMPLES_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Help-") && name.ends_with(".txt")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Word wrap cuts a line after a blank or one of these within the last 30 characters before the
// display width; a longer stretch without one is cut inside a word.
bool WrapsCleanly(const std::string& line) {
  size_t stretch = 0;
  for (char c : line) {
    stretch = std::string_view(" .,:;!?-)]}>").find(c) != std::string_view::npos ? 0 : stretch + 1;
    if (stretch >= 30) return false;
  }
  return true;
}

// LoomScan lists a help file under the title of its first heading.
TEST(HelpFilesTest, TheShippedHelpFilesAreListedUnderTheirTitles) {
  const struct {
    const char* file;
    const char* title;
  } kExpected[] = {
      {"Help-LoomTool.txt", "LoomTool Help"},
      {"Help-ScriptSample01.txt", "ScriptSample01 Help"},
      {"Help-LoomScan.txt", "LoomScan Help"},
      {"Help-VevoZavura.txt", "File Viewer Help"},
  };
  std::vector<std::string> names;
  for (const fs::path& file : ShippedHelpFiles()) names.push_back(file.filename().string());
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.file);
    EXPECT_NE(std::find(names.begin(), names.end(), expected.file), names.end());
    EXPECT_EQ(ReadHelpTitle(std::string(LOOM_SAMPLES_DIR) + expected.file, true), std::optional<std::string>(expected.title));
  }
}

TEST(HelpFilesTest, EveryHelpFileIsWindows1252Text) {
  const std::regex utf8Sequence("[\xC2-\xF4][\x80-\xBF]");
  for (const fs::path& file : ShippedHelpFiles()) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = FileBytes(file);
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
      const bool control = b < 0x20 && b != '\r' && b != '\n';
      EXPECT_FALSE(undefined || control) << "byte " << int(b) << " at offset " << i;
    }
    EXPECT_FALSE(std::regex_search(bytes, utf8Sequence)) << "looks like UTF-8";
  }
}

// Shown whole and as the help window shows it (word wrap at the display width): a comment
// wider than the display is broken by word wrap, and only its first piece is dropped.
TEST(HelpFilesTest, EveryHelpFileShowsNoMarkupAsText) {
  const std::regex tag("<[!/A-Za-z]");
  const std::regex entity("&[A-Za-z#][A-Za-z0-9]*;");
  for (const fs::path& file : ShippedHelpFiles()) {
    for (const bool wrapped : {false, true}) {
      SCOPED_TRACE(file.filename().string() + (wrapped ? ", word wrap" : ", whole lines"));
      const TViewerDocument document = LoadHelpFile(file, wrapped ? kDisplayWidth : 100000, wrapped);
      ASSERT_TRUE(document.Loaded());
      EXPECT_TRUE(document.Messages().empty());
      for (const auto& [number, text] : TextLines(document)) {
        EXPECT_FALSE(std::regex_search(text, tag)) << "line " << number << ": " << text;
        EXPECT_FALSE(std::regex_search(text, entity)) << "line " << number << ": " << text;
        EXPECT_EQ(text.find("-->"), std::string::npos) << "line " << number << ": " << text;
      }
    }
  }
}

// A file link names a file shipped beside the help file.
TEST(HelpFilesTest, EveryLinkToAPlaceInTheFileHasItsAnchor) {
  for (const fs::path& file : ShippedHelpFiles()) {
    SCOPED_TRACE(file.filename().string());
    const TViewerDocument document = LoadHelpFile(file, kDisplayWidth, true);
    size_t inDocument = 0;
    for (const TLink& link : document.Links()) {
      if (link.target.starts_with("LOOM://") || link.target.starts_with("FILE://")) {
        const std::string path = link.target.substr(7, link.target.find('|') - 7);
        EXPECT_TRUE(fs::exists(fs::path(LOOM_SAMPLES_DIR) / path)) << link.target << " names no shipped file";
      }
      if (!link.target.starts_with("#")) continue;
      ++inDocument;
      const std::string name = link.target.substr(1);
      if (name == "AUTABOUT") continue;
      EXPECT_NE(document.FindAnchor(name), nullptr) << link.target << " on line " << link.line + 1;
    }
    EXPECT_GT(inDocument, 0u) << "a help file has a table of contents";
  }
}

TEST(HelpFilesTest, OnlyProseIsWiderThanTheDisplay) {
  for (const fs::path& file : ShippedHelpFiles()) {
    SCOPED_TRACE(file.filename().string());
    const TViewerDocument document = LoadHelpFile(file, 100000, false);
    for (const auto& [number, text] : TextLines(document)) {
      if (text.size() <= kDisplayWidth) continue;
      EXPECT_FALSE(text.starts_with("    ")) << "a line indented by four blanks (an example) wider than " << kDisplayWidth
                                          << ", line " << number << ": " << text;
      EXPECT_TRUE(WrapsCleanly(text)) << "word wrap would cut a word, line " << number << ": " << text;
    }
  }
}

}  // namespace
}  // namespace loom
