// ParseName: its word lists, the worked examples and the edge cases of the recipe.
#include "engine/name_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {
namespace {

// Splits a word list as its format asks: the first character is the separator, so the items start
// at index 1. Two separators in a row give an empty item, which the title checks need, and "/ Inc"
// gives the single item " Inc" with its blank kept. An empty list gives no items, and its first
// character is then not read.
std::vector<std::string> Items(std::string_view list) {
  std::vector<std::string> items;
  size_t from = 1;
  while (from <= list.size()) {
    size_t next = list.find(list[0], from);
    if (next == std::string_view::npos) next = list.size();
    items.emplace_back(list.substr(from, next - from));
    // After the last item this is list.size() + 1, which ends the loop.
    from = next + 1;
  }
  return items;
}

class ParseNameTest : public ::testing::Test {
 protected:
  // EngineState is shared by the whole process and the tests assert on it, so each one starts from
  // reset records.
  void SetUp() override { ResetEngineRecords(); }
};

TEST_F(ParseNameTest, WordListsHoldTheirItemsExactly) {
  std::vector<std::string> titles = Items(kNameTitles);
  // Fatal on a mismatch, because front() and back() below need a list that is not empty.
  ASSERT_EQ(titles.size(), 102u);
  EXPECT_EQ(titles.front(), "MISS");
  EXPECT_EQ(titles.back(), "ST");
  auto sir = std::find(titles.begin(), titles.end(), "SIR");
  // The search must have succeeded before sir + 1 and sir + 2 may be read.
  ASSERT_NE(sir, titles.end());
  EXPECT_EQ(*(sir + 1), "");
  EXPECT_EQ(*(sir + 2), "UNDER-SECRETARY");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), ""), 1);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "REVEREND"), 2);
  // A hex escape takes in every hex digit that follows it; R is not one, so each literal holds the
  // byte 0xD5 and then its letters.
  for (const char* senor : {"SEN\xD5R", "SEN\xD5RA", "SEN\xD5RITA"}) {
    SCOPED_TRACE(senor);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), senor), 1);
  }

  std::vector<std::string> suffixes = Items(kNameSuffixes);
  ASSERT_EQ(suffixes.size(), 39u);
  // The leading blank makes a suffix match only as a word of its own: "Henry VIII" ends in "
  // VIII". SplitName trims that blank off again after the cut.
  EXPECT_TRUE(std::all_of(suffixes.begin(), suffixes.end(), [](const std::string& s) { return s[0] == ' '; }));
  EXPECT_EQ(suffixes.front(), " JR");
  EXPECT_EQ(suffixes.back(), " XXIV");

  EXPECT_EQ(Items(kNameParticles),
            (std::vector<std::string>{"DE", "DE LA", "VON", "VAN", "VAN DER", "VON DER", "VAN DA", "VAN DE"}));
  std::vector<std::string> company = Items(kCompanyWords);
  ASSERT_EQ(company.size(), 27u);
  // The blanks on both sides are part of the item, so "Duke of York" is a company with detection
  // on, while an "of" inside a word is not enough.
  EXPECT_EQ(company[23], " of ");
  EXPECT_EQ(company.back(), "Society");
  EXPECT_EQ(kCompanyEndWords, "/ Inc");
}

// One row of the table: the two inputs, then the expected results in the order of ParseName's
// parameters.
struct NameCase {
  const char* fullName;
  const char* detection;
  const char* title;
  const char* first;
  const char* middle;
  const char* last;
  const char* suffix;
};

// In "Dr. John Q. Public Jr." the final stop is set aside, " Jr" is cut and gets the stop back,
// and "Public" goes next. "Dr" then starts the rest and takes its stop along, "John" is cut at the
// first blank, and "Q." is left as the middle name.
TEST_F(ParseNameTest, SplitsNamesIntoTheirFivePieces) {
  // Neighbouring rows often differ in one detail. Once "Smith" is cut, "Mrs" has nothing after it
  // and becomes the first name, while "Mrs." still has its stop and counts as a title. "Acme Inc
  // Inc" is no company because its first " Inc" ends at 8, not at the length 12.
  const NameCase cases[] = {
      // The worked examples.
      {"Dr. John Q. Public Jr.", "No", "Dr.", "John", "Q.", "Public", "Jr."},
      {"Ludwig van Beethoven", "No", "", "Ludwig", "", "van Beethoven", ""},
      {"Maria de la Cruz", "No", "", "Maria", "", "de la Cruz", ""},
      {"The Reverend John Smith", "No", "The Reverend", "John", "", "Smith", ""},
      {"John   Smith, III", "No", "", "John", "", "Smith", "III"},
      {"Prof. Ann Lee P.Eng.", "No", "Prof.", "Ann", "", "Lee", "P.Eng."},
      {"Mrs Smith", "No", "", "Mrs", "", "Smith", ""},
      {"Mrs. Smith", "No", "Mrs.", "", "", "Smith", ""},
      {"Madonna", "No", "", "Madonna", "", "", ""},
      {"Smith, John", "No", "", "Smith,", "", "John", ""},
      {"Acme Widgets Inc", "Yes", "", "Acme Widgets Inc", "", "", ""},
      {"Acme Widgets Inc", "No", "", "Acme", "Widgets", "Inc", ""},
      // Company detection.
      {"Acme Widgets Inc ", "Yes", "", "Acme", "Widgets", "Inc", ""},
      {"Acme Inc Inc", "Yes", "", "Acme", "Inc", "Inc", ""},
      {"The Associates", "yes", "", "The Associates", "", "", ""},
      {"Duke of York", "YES", "", "Duke of York", "", "", ""},
      {"  acme HOLDINGS  ", "Yes", "", "  acme HOLDINGS  ", "", "", ""},
      {"Duke of York", "No", "Duke", "of", "", "York", ""},
      {"Jean Morgan", "Yes", "", "Jean", "", "Morgan", ""},
      // Particles.
      {"Van Morrison", "No", "", "Van", "", "Morrison", ""},
      {"Jan van der Berg", "No", "", "Jan", "", "van der Berg", ""},
      {"Otto VON DER Linde", "No", "", "Otto", "", "VON DER Linde", ""},
      {"Jade Smith", "No", "", "Jade", "", "Smith", ""},
      {"de la Cruz", "No", "", "de", "la", "Cruz", ""},
      // Titles and "The".
      {"Drake Smith", "No", "", "Drake", "", "Smith", ""},
      {"The Smith Family", "No", "", "Smith", "", "Family", ""},
      {"the right honourable Tony Blair", "No", "the right honourable", "Tony", "", "Blair", ""},
      {"Dr.John Smith", "No", "Dr.", "John", "", "Smith", ""},
      {"Lt.-Col. Jim Bo", "No", "Lt.-Col.", "Jim", "", "Bo", ""},
      {"Mr. . John Smith", "No", "Mr.", ".", "John", "Smith", ""},  // one round of stops, then blanks
      {"Prince", "No", "", "Prince", "", "", ""},
      {"Sir John", "No", "", "Sir", "", "John", ""},
      {"Sen\xF5ra Ana Lopez", "No", "Sen\xF5ra", "Ana", "", "Lopez", ""},
      // Suffixes and stops.
      {"John Smith Jr", "No", "", "John", "", "Smith", "Jr"},
      {"John Smith the Third.", "No", "", "John", "", "Smith", "the Third."},
      {"John Smith.", "No", "", "John", "", "Smith", ""},
      {"Henry VIII", "No", "", "Henry", "", "", "VIII"},
      // Blanks, control characters and middle names.
      {"  John   Q   Public  ", "No", "", "John", "Q", "Public", ""},
      {"\tMary Ann Lee Smith\r\n", "No", "", "Mary", "Ann Lee", "Smith", ""},
      {".", "No", "", "", "", "", ""},
      {"  . ", "No", "", "", "", "", ""},
      {"   ", "No", "", "", "", "", ""},
      {"", "Yes", "", "", "", "", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.fullName + "' " + c.detection);
    // Filled beforehand, so that a result expected to be empty must really have been written.
    std::string title = "x", first = "x", middle = "x", last = "x", suffix = "x";
    ParseName(c.fullName, c.detection, title, first, middle, last, suffix);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(middle, c.middle);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(suffix, c.suffix);
    // The sub-steps must leave the command as it was and the nested mark cleared.
    EXPECT_EQ(EngineState.CurrentCommand, kCmdParseName);
    EXPECT_FALSE(EngineState.Nested);
  }
}

TEST_F(ParseNameTest, ResultsMayGoToTheVariableThatHeldTheName) {
  std::string name = "Dr. John Public";
  std::string title, middle, suffix;
  // The references make two pairs of results share a variable: first overwrites the input, and
  // last overwrites the title. This works because ParseName copies the name before splitting it
  // and assigns its results at the end, title before last.
  std::string& first = name;
  std::string& last = title;
  ParseName(name, "No", title, first, middle, last, suffix);
  EXPECT_EQ(first, "John");
  EXPECT_EQ(last, "Public");  // written after the title, into the same variable
}

TEST_F(ParseNameTest, CompanyDetectionIsASingleYesOrNo) {
  std::string title = "x", first = "x", middle = "x", last = "x", suffix = "x";
  // "Maybe" names no option; the empty setting and "Yes No" fail on the number of options instead.
  for (const char* detection : {"", "Maybe", "Yes No"}) {
    SCOPED_TRACE(detection);
    try {
      ParseName("John Smith", detection, title, first, middle, last, suffix);
      ADD_FAILURE() << "no error";
    } catch (const EParse& error) {
      EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
      // Fails only when both phrases are missing, since an unknown word and a wrong number of
      // options are worded differently.
      EXPECT_NE(std::string(error.what()).find("for the ParseName control setting") == std::string::npos &&
                    std::string(error.what()).find("in ParseName control setting") == std::string::npos,
                true)
          << error.what();
    }
    // The setting is matched before the nested mark is set, so an error there leaves it cleared.
    EXPECT_FALSE(EngineState.Nested);
    EXPECT_EQ(first, "x");  // nothing is stored when the command fails
  }
}

}  // namespace
}  // namespace loom
