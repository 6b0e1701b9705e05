// The scramble tool: questions and messages, the backup copy, codes, and the wrong-code limit.
#include "script/scramble_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/messages.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"
#include "script/reader.h"
#include "script/scramble.h"

namespace loom {
namespace {

// A test host that also records whether each input box hid what was typed.
class CodeHost : public TestHost {
 public:
  // Notes the echo flag before TestHost handles the box, so the flag is kept for cancelled boxes
  // too.
  std::optional<std::string> InputBox(std::string_view caption, std::string_view prompt,
                                      std::string_view defaultText, bool hideEcho) override {
    hidden.push_back(hideEcho);
    return TestHost::InputBox(caption, prompt, defaultText, hideEcho);
  }
  // One entry for each input box, in the order the boxes were opened.
  std::vector<bool> hidden;
};

// Blank lines, every kind of line end, bytes above 127, tabs and an unterminated last line.
const std::string kPlain =
    "; Sample script\r\n"
    "\r\n"
    "Config\r\n"
    "  $CfgRecLen = 0\tx\n"
    "\n"
    "Main\r"
    "  Output \"caf\xE9 \xFF\xA0\"\r\n"
    "  v = Calc 1 + 2";

// Runs the tool on a real file in a temporary folder, with the user's replies queued in the host
// beforehand. Each test gets a new fixture, so its wrong-code count starts at 0; within one test
// the count and the list of shown boxes carry on from call to call.
class ScrambleToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentHost(&host_);
    // This caption is expected on the tool's plain messages; the question and the input boxes
    // bring their own.
    SetMessageCaption("LoomTool");
    script_ = folder_.Write("ScrTest.txt", kPlain);
  }
  // The current host is a pointer to a member of this fixture, so it is cleared before that member
  // is destroyed.
  void TearDown() override { SetCurrentHost(nullptr); }

  // The replies are queued in the order the tool asks: OK to the question, then the code twice.
  // They must be there before the call, because the tool asks everything inside it. The script
  // must be plain at this point, or the tool would take the unscrambling path.
  void Scramble(const std::string& code, const std::string& again) {
    host_.QueueAnswer(true);
    host_.QueueInput(code);
    host_.QueueInput(again);
    tool_.ScrambleOrUnscramble(script_);
  }
  // Only one reply is queued, because a script with a scramble header gets no OK/Cancel question
  // and its code is asked for once.
  void Unscramble(const std::string& code) {
    host_.QueueInput(code);
    tool_.ScrambleOrUnscramble(script_);
  }
  // The most recent plain message; "(none)" avoids calling back() on an empty list and reads
  // clearly in a failed comparison.
  std::string LastMessage() const {
    std::vector<std::string> messages = host_.PlainMessages();
    return messages.empty() ? std::string("(none)") : messages.back();
  }

  CodeHost host_;
  TempFolder folder_;
  std::string script_;
  ScrambleTool tool_;
};

TEST_F(ScrambleToolTest, ScrambleThenUnscrambleGivesBackThePlainFile) {
  Scramble("Secret1", "Secret1");
  ASSERT_EQ(host_.PlainMessages(), std::vector<std::string>{"Script scrambling complete"});
  // The question, two input boxes and the final message. This is asserted because the entries are
  // indexed below.
  ASSERT_EQ(host_.shown.size(), 4u);
  EXPECT_EQ(host_.shown[0].kind, TestHost::Kind::kOkCancel);
  EXPECT_EQ(host_.shown[0].caption, "Dataloom Script Scrambling");
  EXPECT_EQ(host_.shown[0].text,
            "\r\nAbout to scramble " + script_ +
                "\r\n\r\nYou will be asked to type the scrambling code two times to ensure\r\n"
                "that you have done so correctly.  (The code is case-sensitive.)\r\n\r\n"
                "If you forget the code, you will not be able to unscramble the script.  \r\n\r\n"
                "If you were not trying to scramble the script, press Cancel.\r\n\r\n");
  EXPECT_EQ(host_.shown[1].caption, "Script Scrambling - Step 1");
  EXPECT_EQ(host_.shown[1].text, "Scrambling code (mininum 6 characters)");
  EXPECT_EQ(host_.shown[2].caption, "Script Scrambling - Step 2");
  EXPECT_EQ(host_.shown[2].text, "Please enter the code again");
  EXPECT_EQ(host_.shown[3].caption, "LoomTool");

  // The plain text waits in the backup; the script is scrambled line by line behind the header.
  EXPECT_EQ(folder_.Read("ScrTest.bak"), kPlain);
  const std::string scrambled = folder_.Read("ScrTest.txt");
  std::string code;
  ASSERT_TRUE(DetectScramblingInText(scrambled, code));
  EXPECT_EQ(code, "Secret1");
  EXPECT_EQ(scrambled.find("Calc"), std::string::npos);
  const size_t firstEnd = scrambled.find("\r\n");
  EXPECT_EQ(ScrambleText(scrambled.substr(ScrambleHeaderLength(7), firstEnd - ScrambleHeaderLength(7)), 1, code),
            "; Sample script");
  // The same line ends at the same places: no scrambled byte is CR or LF.
  EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '\r'), std::count(kPlain.begin(), kPlain.end(), '\r'));
  EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '\n'), std::count(kPlain.begin(), kPlain.end(), '\n'));

  Unscramble("Secret1");
  EXPECT_EQ(LastMessage(), "Script unscrambling complete");
  // Index 4 follows directly after the four entries of the scrambling run: unscrambling starts
  // with its input box.
  EXPECT_EQ(host_.shown[4].caption, "Script Unscrambling");
  EXPECT_EQ(host_.shown[4].text, "Please enter the code");
  EXPECT_EQ(folder_.Read("ScrTest.txt"), kPlain);
  // The second run made its own backup, so the .bak file now holds the scrambled text in place of
  // the plain one.
  EXPECT_EQ(folder_.Read("ScrTest.bak"), scrambled);
  // Two boxes for scrambling and one for unscrambling, all with hidden echo.
  EXPECT_EQ(host_.hidden, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(tool_.WrongCodes(), 0);
}

// What the compiler reads from the scrambled file is what it reads from the plain one.
TEST_F(ScrambleToolTest, TheCompilersReaderSeesThePlainLines) {
  Scramble("Secret1", "Secret1");
  const std::string scrambled = folder_.Read("ScrTest.txt");
  std::string code;
  ASSERT_TRUE(DetectScramblingInText(scrambled, code));
  LogicalLineReader plainReader(kPlain);
  LogicalLineReader scrambledReader(scrambled, code, ScrambleHeaderLength(code.size()));
  int plainNumber = 0, scrambledNumber = 0;
  std::string plainLine, scrambledLine;
  int count = 0;
  // The plain reader leads and the other must keep pace; the check after the loop makes sure the
  // scrambled reader has no further lines.
  while (plainReader.Next(plainNumber, plainLine)) {
    ASSERT_TRUE(scrambledReader.Next(scrambledNumber, scrambledLine));
    EXPECT_EQ(scrambledNumber, plainNumber);
    EXPECT_EQ(scrambledLine, plainLine);
    ++count;
  }
  EXPECT_FALSE(scrambledReader.Next(scrambledNumber, scrambledLine));
  // Of the 8 physical lines in kPlain one is a comment and two are blank, which leaves 5. The
  // fixed number also keeps the test from passing when both readers return nothing.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(scrambledReader.PhysicalLineCount(), plainReader.PhysicalLineCount());
}

TEST_F(ScrambleToolTest, EachHeaderHasNewFiller) {
  Scramble("Secret1", "Secret1");
  const std::string first = folder_.Read("ScrTest.txt");
  // The script has to be plain again before it can be scrambled a second time, since the tool
  // picks the direction from the header.
  Unscramble("Secret1");
  Scramble("Secret1", "Secret1");
  const std::string second = folder_.Read("ScrTest.txt");
  // The headers differ only in their 8 + 4 filler characters. The rest of the file depends on the
  // code, the line numbers and the line lengths, so it must come out identical.
  EXPECT_NE(first.substr(0, ScrambleHeaderLength(7)), second.substr(0, ScrambleHeaderLength(7)));
  EXPECT_EQ(first.substr(ScrambleHeaderLength(7)), second.substr(ScrambleHeaderLength(7)));
}

TEST_F(ScrambleToolTest, ScramblingRefusedLeavesTheFileAlone) {
  // One refusal: the reply to the first question, then the reply to each input box, where nullopt
  // stands for Cancel.
  struct Case {
    const char* name;
    bool ok;
    std::vector<std::optional<std::string>> inputs;
    const char* message;  // nullptr: nothing shown
  } cases[] = {
      {"question cancelled", false, {}, nullptr},
      {"step 1 cancelled", true, {std::nullopt}, "Scrambling cancelled"},
      {"five characters", true, {"12345"},
       "The scrambling code must be at least 6 characters long    \r\n\r\nScrambling cancelled"},
      {"step 2 cancelled", true, {"123456", std::nullopt}, "Scrambling cancelled"},
      {"codes differ", true, {"123456", "123457"}, "The two codes do not match    \r\n\r\nScrambling cancelled"},
      {"case differs", true, {"Secret", "secret"}, "The two codes do not match    \r\n\r\nScrambling cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the exact comparisons below see this case's boxes alone.
    host_.shown.clear();
    host_.QueueAnswer(c.ok);
    // Each case queues just as many inputs as the tool asks for before it gives up, so none is
    // left over for the next case.
    for (const auto& input : c.inputs) host_.QueueInput(input);
    tool_.ScrambleOrUnscramble(script_);
    if (c.message) {
      EXPECT_EQ(host_.PlainMessages(), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(host_.PlainMessages().empty());
      EXPECT_EQ(host_.shown.size(), 1u);  // the question alone
    }
    EXPECT_EQ(folder_.Read("ScrTest.txt"), kPlain);
    // Every refusal comes before ReplaceScript, the step that renames the script, so no backup may
    // appear.
    EXPECT_FALSE(FileExists(folder_ / "ScrTest.bak"));
  }
}

TEST_F(ScrambleToolTest, OnlyTwelveCharactersOfTheCodeCount) {
  // The second code differs only after the twelfth character.
  Scramble("ABCDEFghijkl123", "ABCDEFghijkl999");
  EXPECT_EQ(LastMessage(), "Script scrambling complete");
  std::string code;
  // The header stores the code as cut to 12 characters, so the typed "123" is gone from it.
  ASSERT_TRUE(DetectScrambling(script_, code));
  EXPECT_EQ(code, "ABCDEFghijkl");

  Unscramble("ABCDEFghijkl");
  EXPECT_EQ(LastMessage(), "Script unscrambling complete");
  EXPECT_EQ(folder_.Read("ScrTest.txt"), kPlain);

  Scramble("ABCDEFghijkl123", "ABCDEFghijkl123");
  // All 15 characters are typed this time; the input is cut to 12 before it is compared with the
  // header's code.
  Unscramble("ABCDEFghijkl123");
  EXPECT_EQ(folder_.Read("ScrTest.txt"), kPlain);
}

TEST_F(ScrambleToolTest, UnscramblingRefusedLeavesTheFileAlone) {
  Scramble("Secret1", "Secret1");
  const std::string scrambled = folder_.Read("ScrTest.txt");
  struct Case {
    const char* name;
    std::optional<std::string> code;
    const char* message;
    // The running total of the one tool used for all cases, so the order of the cases matters. A
    // cancelled box or a code that is too short adds nothing; the two wrong codes bring it to 1
    // and 2.
    int wrongCodes;
  } cases[] = {
      {"cancelled", std::nullopt, "Unscrambling cancelled", 0},
      {"five characters", "Secre", "Incomplete code - Unscrambling cancelled", 0},
      {"wrong code", "Secret2", "The code is incorrect", 1},
      {"wrong case", "secret1", "The code is incorrect", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.QueueInput(c.code);
    tool_.ScrambleOrUnscramble(script_);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(tool_.WrongCodes(), c.wrongCodes);
    EXPECT_EQ(folder_.Read("ScrTest.txt"), scrambled);
    // The backup is still the one made by scrambling, because a refused code never reaches the
    // rename.
    EXPECT_EQ(folder_.Read("ScrTest.bak"), kPlain);
  }
}

TEST_F(ScrambleToolTest, MoreThanFiftyWrongCodesSilenceUnscrambling) {
  Scramble("Secret1", "Secret1");
  // "Wrong!" has exactly 6 characters, so it passes the length check and is really compared and
  // counted. After 50 of them the count equals the limit but does not exceed it.
  for (int i = 0; i < 50; ++i) Unscramble("Wrong!");
  EXPECT_EQ(tool_.WrongCodes(), 50);

  // The fifty-first is still asked for, and counted.
  size_t shown = host_.shown.size();
  Unscramble("Wrong!");
  // Two more entries: the input box and the message that the code is incorrect.
  EXPECT_EQ(host_.shown.size(), shown + 2);
  EXPECT_EQ(tool_.WrongCodes(), 51);

  // From then on nothing is asked or shown, even for the right code.
  shown = host_.shown.size();
  // The tool returns before it opens a box, so this queued reply is not taken by the call.
  Unscramble("Secret1");
  EXPECT_EQ(host_.shown.size(), shown);
  std::string code;
  // The script still carries its header: the silent call changed nothing.
  EXPECT_TRUE(DetectScrambling(script_, code));

  // Another tool (the next program run) starts counting afresh.
  ScrambleTool fresh;
  host_.QueueInput("Secret1");
  fresh.ScrambleOrUnscramble(script_);
  EXPECT_EQ(LastMessage(), "Script unscrambling complete");
  EXPECT_EQ(folder_.Read("ScrTest.txt"), kPlain);
}

TEST_F(ScrambleToolTest, NamesThatCannotBeUsed) {
  struct Case {
    std::string name;
    std::string message;
  } cases[] = {
      {"ScrTest.bak", "This operation cannot be performed with a .bak file"},
      {"some/folder/old.Bak", "This operation cannot be performed with a .bak file"},
      {"", "Please enter a complete file name, including the file extension"},
  };
  // The names need not exist. The extension is judged from the text of the name alone, and an
  // empty name is turned away before any file is opened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.shown.clear();
    tool_.ScrambleOrUnscramble(c.name);
    ASSERT_EQ(host_.shown.size(), 1u);  // the message alone: no question, no code
    EXPECT_EQ(host_.PlainMessages(), std::vector<std::string>{c.message});
  }

  // A missing file fails when it is to be moved to its backup name.
  host_.shown.clear();
  // A file that cannot be opened does not count as scrambled, so the tool goes through the whole
  // scrambling dialogue and fails only at the backup step. That is why all three replies are
  // needed.
  host_.QueueAnswer(true);
  host_.QueueInput("Secret1");
  host_.QueueInput("Secret1");
  tool_.ScrambleOrUnscramble(folder_ / "Missing.txt");
  EXPECT_EQ(host_.PlainMessages(), std::vector<std::string>{"Could not prepare Missing.txt\r\n\r\nFile not found"});
  // The failed backup step returns before the script's name is opened for writing, so no new file
  // is created.
  EXPECT_FALSE(FileExists(folder_ / "Missing.txt"));
}

TEST_F(ScrambleToolTest, AnOlderBackupIsReplacedAndTheNameKeepsItsCase) {
  folder_.Write("ScrTest.bak", "old backup");
  // The same file typed in another case; the tool must take the spelling on disk for both the
  // script and its backup.
  script_ = folder_ / "scrtest.TXT";
  Scramble("Secret1", "Secret1");
  EXPECT_EQ(LastMessage(), "Script scrambling complete");
  EXPECT_EQ(folder_.Read("ScrTest.bak"), kPlain);
  std::string code;
  EXPECT_TRUE(DetectScrambling(folder_ / "ScrTest.txt", code));
  FileSearch search;
  ASSERT_EQ(search.First(folder_ / "*.*", kFaAnyFile), 0);
  EXPECT_EQ(search.Current().name, "ScrTest.bak");
  ASSERT_EQ(search.Next(), 0);
  EXPECT_EQ(search.Current().name, "ScrTest.txt");
  // The listing must end after these two entries: a file written under the typed spelling would
  // show up as a third.
  EXPECT_NE(search.Next(), 0);
}

TEST_F(ScrambleToolTest, AnEmptyScriptScramblesToTheHeaderAlone) {
  script_ = folder_.Write("ScrEmpty.txt", "");
  Scramble("Secret1", "Secret1");
  // An empty file has no lines to transform, so ReplaceScript writes the header by itself: 23 + 7
  // = 30 bytes.
  EXPECT_EQ(folder_.Read("ScrEmpty.txt").size(), ScrambleHeaderLength(7));
  Unscramble("Secret1");
  EXPECT_EQ(LastMessage(), "Script unscrambling complete");
  EXPECT_EQ(folder_.Read("ScrEmpty.txt"), "");
}

}  // namespace
}  // namespace loom
