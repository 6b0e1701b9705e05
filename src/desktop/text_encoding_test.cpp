// Tests of the desktop's text encodings.
#include "desktop/text_encoding.h"

#include <gtest/gtest.h>

#include "desktop/qt_test_support.h"

namespace loom {
namespace {

// Checks the conversions in both directions: all 256 byte values there and back, chosen bytes
// against their expected characters, and the losses, line ends and file names on short samples.
TEST(TextEncodingTest, EveryWindows1252ByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = FromWindows1252(all);
  // 256 characters from 256 bytes show that none was dropped or merged, NUL included.
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToWindows1252(text), all);
  // Repeats the round trip byte by byte, so that a failure names the byte.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ToWindows1252(FromWindows1252(one)), one);
  }
}

TEST(TextEncodingTest, BytesBecomeTheirCharacters) {
  struct Case {
    unsigned char byte;
    char16_t character;
  } cases[] = {
      {0x00, 0x0000}, {0x41, u'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
      {0x90, 0x0090}, {0x95, 0x2022}, {0x97, 0x2014}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xE9, 0x00E9},
      {0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    const QString text = FromWindows1252(std::string(1, static_cast<char>(c.byte)));
    // Stops here on a wrong length, since at(0) needs a character to read.
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text.at(0).unicode(), c.character);
  }
}

TEST(TextEncodingTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // The literals are split before "b" because it is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("a\xE2\x82\xAC" "b")), "a\x80" "b");
  // The emoji takes two UTF-16 units but must give one "?", so with the omega there are two.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("\xCE\xA9\xF0\x9F\x98\x80.")), "??.");  // Greek omega, an emoji
}

TEST(TextEncodingTest, MessageTextBreaksLinesAtCrLfCrAndLf) {
  struct Case {
    const char* name;
    std::string bytes;
    QString shown;
  } cases[] = {
      {"CR LF", "one\r\ntwo", "one\ntwo"},
      {"lone CR", "one\rtwo", "one\ntwo"},
      {"lone LF", "one\ntwo", "one\ntwo"},
      {"two CR then LF", "a\r\r\nb", "a\n\nb"},
      {"LF CR", "a\n\rb", "a\n\nb"},
      {"trailing", "a\r\n\r\n", "a\n\n"},
      {"Windows-1252", "\x93q\x94", QString::fromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In "a\r\r\nb" the CR LF becomes one LF and the CR left before it another, which gives
    // "a\n\nb".
    EXPECT_EQ(MessageText(c.bytes), c.shown);
  }
}

TEST(TextEncodingTest, FileNamesUseTheSystemEncoding) {
  const std::string name = "/tmp/Caf\xC3\xA9 \xE2\x80\x94 notes.txt";  // UTF-8 on disk
  const QString text = FromFileName(name);
  // Holds where the system's file-name encoding is UTF-8.
  EXPECT_EQ(text, QString::fromUtf8("/tmp/Caf\xC3\xA9 \xE2\x80\x94 notes.txt"));
  EXPECT_EQ(ToFileName(text), name);
}

}  // namespace
}  // namespace loom
