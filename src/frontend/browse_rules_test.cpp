// The browse and view rules: filters as the file dialog reads them, the pattern guessed from a
// field, how a chosen file is entered, and the messages for missing files.
#include "frontend/browse_rules.h"

#include <gtest/gtest.h>

#include "common/search_path.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "runner/host_customisation.h"
#include "runner/task_settings.h"

namespace loom {
namespace {

using Filters = std::vector<std::string>;

// Each row compares the whole list, so a missing, extra or reordered entry fails as well as a
// wrong text. In the row "Nothing|;  ;|| *.a ;*.b" the first pair has only blank pieces and is
// dropped, and the second has an empty description, so its two trimmed patterns become its name.
TEST(BrowseRulesTest, StoredFiltersBecomeDialogFilters) {
  struct Case {
    const char* name;
    std::string stored;
    Filters shown;
  };
  const Case cases[] = {
      {"base filter: every pattern of an entry inside its parentheses, blank-separated", std::string(kBaseFilter),
       {"All files (*.*)", "Text files (*.txt)", "Comma-separated values (*.csv)", "Tab-delimited values (*.tab)",
        "Hypertext markup (*.htm *.html)"}},
      {"script filter", std::string(kScriptFilter),
       {"Script files (Scr*.txt)", "Text files (*.txt)", "All files (*.*)"}},
      {"the User entry's blank after the bar is trimmed", "User (MyScript*.*)| MyScript*.*|All files (*.*)|*.*",
       {"User (MyScript*.*)", "All files (*.*)"}},
      {"a description without a pattern list keeps its words", "Data|*.dat;*.DAT", {"Data (*.dat *.DAT)"}},
      {"blanks and parentheses inside a pattern would split or end it", "Odd (x)|my file(1)*.txt",
       {"Odd (my?file?1?*.txt)"}},
      {"an entry without patterns is left out, one without description is named by them",
       "Nothing|;  ;|| *.a ;*.b", {"*.a *.b (*.a *.b)"}},
      {"a trailing description without its pattern is dropped", "Text (*.txt)|*.txt|Lonely", {"Text (*.txt)"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    // The row's name is added to a failure message, since all rows share the same expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DialogFilters(c.stored), c.shown);
  }
}

TEST(BrowseRulesTest, TheDialogStartsWithThePatternsOwnEntry) {
  // The script filter already begins with this pattern, so nothing is put in front and its three
  // entries stay three.
  EXPECT_EQ(DialogFiltersFor(kScriptFilter, "Scr*.txt")[0], "Script files (Scr*.txt)");
  EXPECT_EQ(DialogFiltersFor(kScriptFilter, "Scr*.txt").size(), 3u);
  // The stored User entry has a blank before its pattern. It is trimmed before the comparison, so
  // "*.csv" is recognised and not added twice.
  EXPECT_EQ(DialogFiltersFor("User (*.csv)| *.csv|" + std::string(kBaseFilter), "*.csv")[0], "User (*.csv)");
  // An input wildcard viewed through the open dialog: its own entry before the base filter.
  Filters filters = DialogFiltersFor(kBaseFilter, "Day*.log");
  // An assertion, because the next lines index the list. Six is the base filter's five entries and
  // the pattern's own.
  ASSERT_EQ(filters.size(), 6u);
  EXPECT_EQ(filters[0], "Day*.log (Day*.log)");
  EXPECT_EQ(filters[1], "All files (*.*)");
  // An empty pattern makes no entry of its own, which leaves the five of the base filter.
  EXPECT_EQ(DialogFiltersFor(kBaseFilter, "").size(), 5u);
}

// Gives each test three separate folders, so that a result shows which rule chose it: other and
// home are on the search path, and out is where bare output names go.
class BrowseRulesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine records are globals shared by the tests. Both calls come before the assignments
    // below, so neither can overwrite the values set for this fixture. The project name in the
    // expected messages is not set by the tests themselves.
    ResetEngineRecords();
    ApplyHostCustomisation();
    SetHomeFolder(home.Path());
    // The order matters: other comes first, so a name present in both folders is found there and
    // not in home.
    SetSearchPath({other.Path(), home.Path()});
    // The log file name is a full name and the error file's a bare one, the forms in which
    // EnteredName and MissingFileMessage compare them. Path() is joined without a separator, so it
    // has to end with one.
    EngineInfo.LogFileName = home.Path() + "LoomTool-Log.txt";
    EngineInfo.ErrorLogFileName = "LoomTool-Error.txt";
    EngineInfo.DefaultOutputFolder = out.Path();
  }
  // The home folder setting outlives the fixture, so it is cleared and does not carry this test's
  // folder into the next.
  void TearDown() override { SetHomeFolder(""); }

  TempFolder home, other, out;
};

// The userEntry column tells whether the filter gains an entry in front. It is false exactly in
// the rows whose pattern is "Scr*.txt". The rows "Scrap.txt" and "scrOrders.txt" show that the
// prefix counts for the script kind alone, and there in any letter case.
TEST_F(BrowseRulesFolderTest, ThePatternIsGuessedFromTheField) {
  struct Case {
    const char* name;
    std::string text;
    FileKind kind;
    std::string filter;
    std::string pattern;
    bool userEntry;
  };
  const std::string base(kBaseFilter);
  const std::string script(kScriptFilter);
  const Case cases[] = {
      {"a wildcard is its own pattern", "data/Day*.log", FileKind::kInput, base, "Day*.log", true},
      {"a question mark too", "a?.txt", FileKind::kInput, base, "a?.txt", true},
      {"only the first entry of a list counts", "x.csv;y.txt", FileKind::kInput, base, "*.csv", true},
      {"an extension", "/data/Orders.csv", FileKind::kInput, base, "*.csv", true},
      {"a longer extension is kept whole", "archive.tar.gz", FileKind::kSupport, base, "*.tar.gz", true},
      {"a script beginning with SCR in any case", "scrOrders.txt", FileKind::kScript, script, "Scr*.txt", false},
      {"a script with another extension", "SCRx.scr", FileKind::kScript, script, "Scr*.scr", true},
      {"a script without the prefix", "Orders.txt", FileKind::kScript, script, "*.txt", true},
      {"a non-script named Scr...", "Scrap.txt", FileKind::kInput, base, "*.txt", true},
      {"a script without extension", "MyScript", FileKind::kScript, script, "MyScript*.*", true},
      {"an empty script field", "", FileKind::kScript, script, "Scr*.txt", false},
      {"a script field None", "None", FileKind::kScript, script, "Scr*.txt", false},
      {"an input without extension", "Orders", FileKind::kInput, base, "Orders*.*", true},
      {"an empty input", "", FileKind::kInput, base, "*.*", true},
      {"None as input", "None", FileKind::kInput, base, "*.*", true},
      {"a name ending in a dot has no extension", "Orders.", FileKind::kInput, base, "Orders.*.*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowsePattern result = ChooseBrowsePattern(c.text, c.kind, c.filter);
    EXPECT_EQ(result.pattern, c.pattern);
    // The blank after the first bar is part of the stored form and is expected literally.
    EXPECT_EQ(result.filter, c.userEntry ? "User (" + c.pattern + ")| " + c.pattern + "|" + c.filter : c.filter);
  }
}

// Runs the two functions as a pair: OutputFilter writes the entry and ChooseBrowsePattern reads
// the pattern back out of it. A change to the wording of the entry in just one of them fails here
// with "*.*".
TEST_F(BrowseRulesFolderTest, ThePlaceholderTakesItsPatternFromTheOutputFilter) {
  struct Case {
    const char* name;
    std::string mask;
    std::string current;
    std::string filterStart;
    std::string pattern;
  };
  const Case cases[] = {
      {"the output mask", "*.out", "", "Output (*.out)|*.out|", "*.out"},
      {"the mask wins over the current output", "Rep*.txt", "/x/a.csv", "Output (Rep*.txt)|Rep*.txt|", "Rep*.txt"},
      {"the current output's extension", "", "/x/Report.csv", "Auto (*.csv)|*.csv|", "*.csv"},
      {"no current output yet", "", "", "", "*.*"},
      {"a task without output", "", "None", "", "*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineInfo.OutputFileMask = c.mask;
    // Both values are set in every row, so nothing is left over from the row before.
    EngineState.ActualOFN = c.current;
    const std::string filter = OutputFilter(kAutomaticOutputName);
    EXPECT_EQ(filter, c.filterStart + std::string(kBaseFilter));
    BrowsePattern result = ChooseBrowsePattern(kAutomaticOutputName, FileKind::kOutput, filter);
    EXPECT_EQ(result.pattern, c.pattern);
    // The filter comes back unchanged, as the placeholder adds no User entry.
    EXPECT_EQ(result.filter, filter);
  }
  // The current output counts only while the field shows the placeholder.
  EngineInfo.OutputFileMask.clear();
  EngineState.ActualOFN = "/x/Report.csv";
  EXPECT_EQ(OutputFilter("Mine.txt"), std::string(kBaseFilter));
}

// Only the files that the search path has to find, or must fail to find, are written. The log,
// error and output rows name files that do not exist, because those cases are decided by comparing
// names and folders.
TEST_F(BrowseRulesFolderTest, AChosenFileIsEnteredByNameOnlyWhereTheNameLeadsBackToIt) {
  home.Write("InHome.txt", "h");
  other.Write("InOther.txt", "o");
  // The same name in both search path folders: the bare name leads to the copy in other, so the
  // copy in home must be entered in full.
  other.Write("Both.txt", "o");
  home.Write("Both.txt", "h");
  TempFolder elsewhere;
  elsewhere.Write("Far.txt", "f");
  struct Case {
    const char* name;
    std::string chosen;
    FileKind kind;
    bool nameOnly;
  };
  const Case cases[] = {
      {"in the first search path folder", other / "InOther.txt", FileKind::kInput, true},
      {"in a later folder, found there", home / "InHome.txt", FileKind::kScript, true},
      {"a later folder's copy of a name found earlier", home / "Both.txt", FileKind::kInput, false},
      {"the earlier copy", other / "Both.txt", FileKind::kSupport, true},
      {"outside the search path", elsewhere / "Far.txt", FileKind::kInput, false},
      {"the processing log", home / "LoomTool-Log.txt", FileKind::kSupport, true},
      {"the error file", home / "LoomTool-Error.txt", FileKind::kSupport, true},
      {"output: in the default output folder", out / "Result.txt", FileKind::kOutput, true},
      // The home folder is not where the output rule puts a bare name: entering it so would
      // make the task write into the default output folder instead.
      {"output: in the home folder", home / "Result.txt", FileKind::kOutput, false},
      {"output: elsewhere", elsewhere / "Far.txt", FileKind::kOutput, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected short name is cut from the chosen name here, without NamePart, so the test does
    // not lean on the helper that EnteredName uses.
    const std::string name = c.chosen.substr(c.chosen.rfind('/') + 1);
    EXPECT_EQ(EnteredName(c.chosen, c.kind), c.nameOnly ? name : c.chosen);
  }
  // Without the default output folder in use, bare output names go to the home folder.
  EngineInfo.UseDefaultOutputFolder = false;
  EXPECT_EQ(EnteredName(home / "Result.txt", FileKind::kOutput), "Result.txt");
  EXPECT_EQ(EnteredName(out / "Result.txt", FileKind::kOutput), out / "Result.txt");
}

TEST_F(BrowseRulesFolderTest, FolderCaseMattersWhenEnteringAnOutputName) {
  // A folder that differs only in letter case is another folder here.
  TempFolder base;
  // Neither folder is created, as it is the text of the names that is compared. The two
  // expectations differ only in "out" and "Out".
  EngineInfo.DefaultOutputFolder = base / "Out/";
  EXPECT_EQ(EnteredName(base / "out/R.txt", FileKind::kOutput), base / "out/R.txt");
  EXPECT_EQ(EnteredName(base / "Out/R.txt", FileKind::kOutput), "R.txt");
}

TEST_F(BrowseRulesFolderTest, MissingFilesAreExplained) {
  // The first "|" names the separator and starts no empty entry, so the list holds LufCodes.txt
  // and Rates.csv. "Codes.txt" is part of the first entry, and a plain search of the list's text
  // would wrongly report it as a support file.
  EngineInfo.SupportFiles = "|LufCodes.txt|Rates.csv";
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"a listed support file",
       "Rates.csv", "The LoomTool support file Rates.csv\r\n is not available.\r\nIt may be required for this application."},
      {"a name that only starts like a listed one", "Rates.csv.old", home / "Rates.csv.old was not found"},
      {"a part of a listed name", "Codes.txt", home / "Codes.txt was not found"},
      {"the processing log", "LoomTool-Log.txt",
       "The LoomTool processing log file \r\n" + home / "LoomTool-Log.txt" + "\r\nis available only after processing"},
      {"the error file", home / "LoomTool-Error.txt",
       "The LoomTool error log file \r\n" + home / "LoomTool-Error.txt" + "\r\nis created only when an error occurs"},
      {"anything else", "/data/x.txt", "/data/x.txt was not found"},
      {"no name", "", "The file was not found"},
  };
  // The log row gives a bare name and the error row a full one; both must arrive at the same full
  // name before they are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MissingFileMessage(c.file), c.message);
  }
  // Any separator may start the list.
  EngineInfo.SupportFiles = ",A.txt,B.txt";
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves its remaining text to the table above.
  EXPECT_EQ(MissingFileMessage("B.txt").rfind("The LoomTool support file B.txt", 0), 0u);
}

// Guards the order of the table behind KindInfo, which is indexed by the enum's value: two swapped
// rows would still compile but give a viewer another kind's title, placement key and colour. The
// browse word is not compared here.
TEST(BrowseRulesKindsTest, EachKindHasItsViewerSettings) {
  struct Case {
    FileKind kind;
    std::string_view word, settings;
    uint32_t background;
  };
  // Colours are $BBGGRR: 248,255,248; 255,255,244; 255,253,255; white.
  const Case cases[] = {
      {FileKind::kInput, "Input File", "frmBrowseInput", 0xF8FFF8},
      {FileKind::kOutput, "Output File", "frmBrowseOutput", 0xF4FFFF},
      {FileKind::kScript, "Script File", "frmBrowseScript", 0xFFFDFF},
      {FileKind::kSupport, "Support File", "frmBrowseSupport", 0xFFFDFF},
      {FileKind::kHelp, "Help", "frmBrowseHelp", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    EXPECT_EQ(KindInfo(c.kind).kindWord, c.word);
    EXPECT_EQ(KindInfo(c.kind).settingsName, c.settings);
    EXPECT_EQ(KindInfo(c.kind).background, c.background);
  }
}

}  // namespace
}  // namespace loom
