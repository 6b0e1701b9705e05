// Tests of the line splitter beyond the golden cases: blocks of any size, the markup allowance
// and word wrap around tags.
#include "viewer/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loom {
namespace {

std::vector<std::string> Split(std::string_view bytes, size_t width, bool wrap, bool markup, size_t block) {
  std::vector<std::string> lines;
  TLineSplitter splitter(width, wrap, markup, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  for (size_t at = 0; at < bytes.size(); at += block) splitter.Feed(bytes.substr(at, block));
  splitter.Finish();
  return lines;
}

TEST(LineSplitterTest, BlockSizeChangesNothing) {
  // Line ends, tags and wrap cuts falling on every possible block boundary.
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    bytes += "word <B>bold</B> <A HREF=\"#x y\">link</A>, more text\r";
    bytes += i % 3 == 0 ? "\n" : "";
    bytes += std::string(static_cast<size_t>(i), 'z') + "<Bx> if a<b\n";
  }
  for (bool markup : {false, true}) {
    for (bool wrap : {false, true}) {
      SCOPED_TRACE(testing::Message() << "markup " << markup << " wrap " << wrap);
      std::vector<std::string> whole = Split(bytes, 45, wrap, markup, bytes.size());
      for (size_t block : {1u, 2u, 3u, 5u, 7u, 2048u}) EXPECT_EQ(Split(bytes, 45, wrap, markup, block), whole);
    }
  }
}

TEST(LineSplitterTest, TagsWidenALineUpToTheAllowance) {
  std::string tags;
  for (int i = 0; i < 30; ++i) tags += "<B>";  // 90 tag bytes
  std::vector<std::string> lines = Split(tags + "abcdefghij" + "klm", 10, false, true, 2048);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], tags + "abcdefghij");
  EXPECT_EQ(lines[1], "klm");

  // A tag without its ">" stops being a tag once the allowance is used up: the line then ends
  // by the width.
  std::string open = "<A HREF=" + std::string(200, 'x');
  lines = Split(open, 10, false, true, 2048);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), kMarkupAllowance + 10);
  for (const std::string& line : lines) EXPECT_LE(line.size(), kMarkupAllowance + 10);
}

TEST(LineSplitterTest, WordWrapNeverCutsInsideATag) {
  // A tag without its ">" whose blanks fall among the last 30 bytes when the allowance is used
  // up: they are no places to cut, so the line stays whole.
  std::string tag = "<A HREF=\"" + std::string(70, 'q');
  for (int i = 0; i < 10; ++i) tag += " r";
  std::string line = std::string(44, 'a') + tag + std::string(50, 'q');
  std::vector<std::string> lines = Split(line, 45, true, true, 2048);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], line.substr(0, 44 + kMarkupAllowance + 1));
  // A closed tag is cut after its ">" at most.
  line = std::string(38, 'a') + " <A HREF=\"#p q\">link</A> tail";
  lines = Split(line, 42, true, true, 2048);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(38, 'a') + " <A HREF=\"#p q\">");
  EXPECT_EQ(lines[1], "link</A> tail");
}

TEST(LineSplitterTest, RefusedLineStopsTheSplitting) {
  int given = 0;
  TLineSplitter splitter(80, false, false, [&given](std::string_view) { return ++given < 2; });
  EXPECT_FALSE(splitter.Feed("a\nb\nc\nd\n"));
  EXPECT_FALSE(splitter.Finish());
  EXPECT_EQ(given, 2);
}

}  // namespace
}  // namespace loom
