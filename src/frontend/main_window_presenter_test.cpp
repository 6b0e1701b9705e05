// The main window's logic without a window: fields, the Config step, tasks from the auto-start
// timer, the command line, closing, and the faults it must not repeat.
#include "frontend/main_window_presenter.h"

#include <gtest/gtest.h>

#include "frontend/main_window_presenter_fixture.h"

namespace loom {
namespace {

TEST_F(MainWindowPresenterTest, FirstShowingLoadsDefaultsAndRunsTheConfigStepOfTheScript) {
  // Written before Show(), because Show() loads the default script and fires the Config timer.
  // With SetUp's one-line script there would be no Config section, so no caption, hint or
  // placeholder to check.
  home.Write("ScriptSample01.txt", kCaptionScript);
  MainWindowPresenter& presenter = Show();
  const MainWindowState& state = presenter.State();
  EXPECT_EQ(state.caption, "LoomTool 4.03.03 - Parsing Parameters");
  EXPECT_EQ(Text(MainField::kInput), "ThingsToDo.txt");
  EXPECT_EQ(Text(MainField::kScript), "ScriptSample01.txt");
  EXPECT_EQ(Text(MainField::kSupport), "LoomTool-Log.txt");
  // The state's fields are indexed by the number of their MainField: 1 is the output, 3 the
  // support file, 4 option X and 6 option Z. The support history offers both names from the start,
  // though nothing has been typed.
  EXPECT_EQ(state.fields[3].box.items, (std::vector<std::string>{"LoomTool-Log.txt", "LoomTool-Error.txt"}));
  EXPECT_EQ(view.placementRestored, 1);
  // A missing entry reads as the empty default, so this asks just that the first showing stored
  // something, whatever it is.
  EXPECT_NE(ReadSetting("Information", "FirstRun", ""), "");
  EXPECT_EQ(MessageCaption(), "LoomTool");

  // What the Config section set is shown: the caption and hint of X, Z unused, the output name
  // generated (greyed, Append off).
  EXPECT_FALSE(presenter.ConfigPending());
  EXPECT_EQ(state.optionCaptions[0], "Customer");
  EXPECT_EQ(state.fields[4].hint, "Name of the customer");
  EXPECT_EQ(Text(MainField::kOptionZ), "(Not used by this application)");
  EXPECT_FALSE(state.fields[6].enabled);
  EXPECT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
  EXPECT_FALSE(state.fields[1].enabled);
  EXPECT_TRUE(state.fields[1].placeholderLook);
  EXPECT_FALSE(state.appendEnabled);
  EXPECT_TRUE(state.startEnabled);
  EXPECT_EQ(view.idleNotices, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainWindowPresenterTest, LeavingAFieldNormalizesIt) {
  Show();
  struct Case {
    MainField field;
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {MainField::kInput, "  none ", "None"},
      {MainField::kOutput, "NONE", "None"},
      {MainField::kInput, "/data/CLIPBOARD", "Clipboard"},
      {MainField::kInput, "\"clipboard\"", "Clipboard"},
      {MainField::kInput, "\\data\\x.txt", "/data/x.txt"},
      {MainField::kInput, "/data/", "/data/ParseInp.txt"},
      // The log's name is no input: the field falls back to its default.
      {MainField::kInput, "loomtool-log.txt", "ThingsToDo.txt"},
      {MainField::kSupport, "LOOMTOOL-ERROR.TXT", "LoomTool-Error.txt"},
      {MainField::kSupport, "/logs/", "LoomTool-Log.txt"},
      {MainField::kInput, "(File name generated automatically)", "ThingsToDo.txt"},
      // A folder typed as the output keeps its folder.
      {MainField::kOutput, "/data/out/", "/data/out/Output.txt"},
      {MainField::kOutput, "", "Output.txt"},
      {MainField::kScript, "ScrPlain", "ScrPlain.txt"},
      {MainField::kScript, "clipboard", "ScriptSample01.txt"},
      // None typed by hand is kept, as the output field keeps it.
      {MainField::kScript, "none", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.field, c.typed);
    EXPECT_EQ(Text(c.field), c.shown);
  }
}

TEST_F(MainWindowPresenterTest, HistoriesKeepEightEntriesMostRecentFirst) {
  Show();
  // Nine values against a limit of eight push out the oldest: value1 goes, and value9 down to
  // value2 stay. VALUE5 then goes in front of value9, in the spelling typed last.
  for (int i = 1; i <= 9; ++i) Type(MainField::kOptionX, "value" + std::to_string(i));
  Type(MainField::kOptionX, "VALUE5");
  // A reference into the live state of the first presenter, not a copy. It is compared with the
  // second window's history below, so presenter_ must stay alive until then.
  const std::vector<std::string>& items = presenter_->State().fields[4].box.items;
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items.front(), "VALUE5");
  EXPECT_EQ(items[1], "value9");
  EXPECT_EQ(std::count(items.begin(), items.end(), "value1"), 0);

  // Closing saves every field; a new window restores them.
  ASSERT_TRUE(presenter_->OnCloseRequested());
  EXPECT_EQ(view.placementSaved, 1);
  // Built by hand and not through Show(), which would destroy the first presenter and with it the
  // list to compare against. The view is declared first so that it outlives its presenter.
  // OnFirstShow() alone restores the fields; no timer has to run.
  FakeView secondView;
  MainWindowPresenter second(secondView, {});
  second.OnFirstShow();
  EXPECT_EQ(second.State().fields[4].box.items, items);
  EXPECT_EQ(second.State().fields[4].box.text, "VALUE5");
}

TEST_F(MainWindowPresenterTest, PlusInTheOutputFieldChecksAppendExceptForTheClipboard) {
  Show();
  // The text change is sent without leaving the field, which shows that the plus is taken off
  // while typing and does not wait for the normalizing step.
  presenter_->OnFieldTextChanged(MainField::kOutput, "+Report.txt");
  EXPECT_EQ(Text(MainField::kOutput), "Report.txt");
  EXPECT_TRUE(presenter_->State().append);

  // Clears the mark left by the first half, so that a mark found at the end could come only from
  // the plus before Clipboard.
  presenter_->OnAppendChanged(false);
  presenter_->OnFieldTextChanged(MainField::kOutput, "Clipboard");
  presenter_->OnFieldTextChanged(MainField::kOutput, "+Clipboard");
  EXPECT_EQ(Text(MainField::kOutput), "Clipboard");
  EXPECT_FALSE(presenter_->State().append);
  EXPECT_FALSE(presenter_->State().appendEnabled);
}

TEST_F(MainWindowPresenterTest, ControlStatesFollowTheFields) {
  Show();
  presenter_->OnFieldTextChanged(MainField::kInput, "");
  EXPECT_FALSE(presenter_->State().startEnabled);
  // None counts as an input, so Start is offered, but there is no file behind it to view. The view
  // buttons are indexed apart from each other: the output's button at 1 stays enabled.
  presenter_->OnFieldTextChanged(MainField::kInput, "None");
  EXPECT_TRUE(presenter_->State().startEnabled);
  EXPECT_FALSE(presenter_->State().viewEnabled[0]);
  EXPECT_TRUE(presenter_->State().viewEnabled[1]);
}

TEST_F(MainWindowPresenterTest, ATaskRunsFromTheAutoStartTickWithProgressAndRunningState) {
  std::string big;
  // The input has to be long enough for the executor to pump events while it runs. These lines
  // come to 228,890 bytes: 7 fixed characters on each of 20,000 lines and 88,890 digits.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  home.Write("Big.txt", big);
  Show();
  Type(MainField::kInput, "Big.txt");
  Type(MainField::kScript, "ScrPlain.txt");
  // Runs the Config step of the newly typed script first, so that Start() below finds nothing
  // pending.
  RunTimers();
  bool sawRunning = false;
  host.onPump = [&] {
    const MainWindowState& state = presenter_->State();
    // A pump may come before the running state is shown. Such pumps are skipped, and sawRunning
    // proves afterwards that the checks below were reached at least once.
    if (!state.progressVisible) return;
    sawRunning = true;
    EXPECT_FALSE(state.startEnabled);
    EXPECT_FALSE(state.exitEnabled);
    EXPECT_FALSE(state.fields[0].enabled);
    EXPECT_TRUE(state.cancelVisible);
    EXPECT_FALSE(state.bannerVisible);
    EXPECT_EQ(state.progressMaximum, static_cast<int>(big.size()));
    // RunTimers() fires the Config and auto-start timers but not this one, so the test has to send
    // the progress tick itself. The position and byte counts checked after the task depend on it.
    presenter_->OnTimer(MainTimer::kProgress);
  };
  Start();
  // The function holds references to locals of this test, while the host belongs to the fixture
  // and outlives them. It is removed before a later pump could use them.
  host.onPump = nullptr;
  EXPECT_TRUE(sawRunning);
  EXPECT_GT(presenter_->State().progressPosition, 0);
  EXPECT_NE(presenter_->State().bytesOut, "0");
  EXPECT_FALSE(presenter_->State().progressVisible);
  EXPECT_TRUE(presenter_->State().startEnabled);
  EXPECT_EQ(EngineState.LastErrorCategory, 0);
  EXPECT_FALSE(view.Active(MainTimer::kProgress));
  EXPECT_EQ(home.Read("Output.txt").substr(0, 14), "plain line 0\r\n");
  // Autoview opens the output in its viewer.
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(view.viewers.size(), 1u);
  EXPECT_EQ(view.viewers[0].slot, FileKind::kOutput);
  EXPECT_EQ(view.viewers[0].fileName, home.Path() + "Output.txt");
}

TEST_F(MainWindowPresenterTest, ProgressOfInputsOver2GBIsScaledToFitTheBar) {
  Show();
  // No task runs here. The running state and the engine's counters are set by hand, so that sizes
  // of several gigabytes can be tested without such files.
  presenter_->SetRunningState(true);
  // 5 GiB is 5,368,709,120, more than a 32-bit signed int can hold, so the maximum has to be
  // scaled down, and the position with it.
  presenter_->SetProgressMaximum(int64_t{5} << 30);
  EngineState.EngineOpen = true;
  EngineState.BytesIn = int64_t{4} << 30;
  EngineState.BytesOut = int64_t{3} << 30;
  presenter_->OnTimer(MainTimer::kProgress);
  const MainWindowState& state = presenter_->State();
  ASSERT_GT(state.progressMaximum, 0);
  // The position follows the bytes read: 4 GiB of 5 GiB is 0.8, while the bytes written would give
  // 0.6. The tolerance leaves room for rounding when scaling. The byte counts shown as text below
  // are not scaled.
  EXPECT_NEAR(static_cast<double>(state.progressPosition) / state.progressMaximum, 0.8, 0.001);
  EXPECT_EQ(state.bytesIn, "4294967296");
  EXPECT_EQ(state.bytesOut, "3221225472");

  // The second idle tick after the engine closed returns to idle.
  EngineState.EngineOpen = false;
  // One tick with the engine closed is not enough to end the running state, so the bar must still
  // be visible between the two ticks.
  presenter_->OnTimer(MainTimer::kProgress);
  EXPECT_TRUE(presenter_->State().progressVisible);
  presenter_->OnTimer(MainTimer::kProgress);
  EXPECT_FALSE(presenter_->State().progressVisible);
}

TEST_F(MainWindowPresenterTest, CancelStopsTheTaskBetweenRecordsAndEscapeCancelsToo) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "record\r\n";
  home.Write("Big.txt", big);
  for (MainKey key : {MainKey::kF1, MainKey::kEscape}) {
    Show();
    Type(MainField::kInput, "Big.txt");
    int pumps = 0;
    host.onPump = [&] {
      // Acts on the third pump alone, so that the cancel is requested once per pass, from inside
      // the running work.
      if (++pumps != 3) return;
      // Function keys do nothing while busy; Escape is the Cancel button's key.
      if (key == MainKey::kF1) {
        EXPECT_FALSE(presenter_->OnKey(MainKey::kF1));
        presenter_->OnCancel();
      } else {
        presenter_->OnKey(MainKey::kEscape);
      }
    };
    Start();
    host.onPump = nullptr;
    EXPECT_EQ(EngineState.LastErrorCategory, 1);
    // Escape closes the window when it is idle, so an open window shows that the key was taken as
    // Cancel and not as Exit.
    EXPECT_FALSE(view.closed);
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().find("Processing cancelled"), std::string::npos);
    // The second pass must find its own message, not the one left by the first.
    host.shown.clear();
  }
}

TEST_F(MainWindowPresenterTest, StartWaitsForAPendingConfigStep) {
  Show();
  // Type() does not run the timers, so the Config step of the new script is still waiting when
  // Start is pressed.
  Type(MainField::kScript, "ScrCaption.txt");
  EXPECT_TRUE(presenter_->ConfigPending());
  presenter_->OnStart();
  // The tick arrives too early and must leave its timer armed, or the start would be lost.
  // RunTimers() then fires the Config timer first and the auto-start timer after it.
  presenter_->OnTimer(MainTimer::kAutoStart);
  EXPECT_TRUE(view.Active(MainTimer::kAutoStart));
  RunTimers();
  EXPECT_FALSE(view.Active(MainTimer::kAutoStart));
  EXPECT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
  EXPECT_EQ(EngineState.LastErrorCategory, 0);
}

TEST_F(MainWindowPresenterTest, NoTaskOrConfigStepStartsInsideAnother) {
  Show();
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "record\r\n";
  home.Write("Big.txt", big);
  Type(MainField::kInput, "Big.txt");
  // Counts the pumps at which the Config timer is found armed, not Config steps that ran. Zero
  // means that the requests made during the task did not even schedule one.
  int configRuns = 0;
  host.onPump = [&] {
    // Activation, F5 and a new script while the task runs are noted only.
    presenter_->OnActivated();
    presenter_->OnKey(MainKey::kF5);
    presenter_->OnTimer(MainTimer::kAutoStart);
    if (view.Active(MainTimer::kRunConfig)) ++configRuns;
  };
  // Changed after Show() has run the old content, while the field keeps the same name. Only a
  // fresh check of the file can therefore bring in the new caption.
  home.Write("ScriptSample01.txt", kCaptionScript);
  Start();
  host.onPump = nullptr;
  EXPECT_EQ(configRuns, 0);
  // Once idle, the noted check runs the Config step of the changed script (RunTimers above).
  EXPECT_EQ(presenter_->State().optionCaptions[0], "Customer");
}

TEST_F(MainWindowPresenterTest, ClosingDuringATaskCancelsItAndClosesAfterwards) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "record\r\n";
  home.Write("Big.txt", big);
  Show();
  Type(MainField::kInput, "Big.txt");
  bool refused = false;
  host.onPump = [&] {
    // Asks once, and only while a task runs: a request made when idle would be granted and would
    // not test the refusal. After the task the presenter calls CloseWindow(), and the view asks
    // again and is allowed to close.
    if (!refused && presenter_->Running()) refused = !presenter_->OnCloseRequested();
  };
  Start();
  host.onPump = nullptr;
  EXPECT_TRUE(refused);
  EXPECT_EQ(EngineState.LastErrorCategory, 1);
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(view.closedItself);
  // The user asked for this close, so the cancelled task does not count in the exit status. The
  // same cancel under /CA ends with 130, as a later test shows.
  EXPECT_EQ(presenter_->ExitStatus(), 0);
}

TEST_F(MainWindowPresenterTest, AMissingScriptIsReportedOnce) {
  Show();
  Type(MainField::kScript, "Missing.txt");
  // Leaving the field and three activations give one message between them. F5 asks for the check
  // explicitly, so it reports the missing script again.
  for (int i = 0; i < 3; ++i) presenter_->OnActivated();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The script Missing.txt cannot be found"});
  presenter_->OnKey(MainKey::kF5);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(MainWindowPresenterTest, ConfigValuesOfOneScriptDoNotCarryOverToTheNext) {
  // Set before the window exists, so it belongs to the values that must come back when another
  // script is chosen.
  EngineInfo.OutputFileMask = "host mask";
  Show();
  EngineInfo.Delimiter = ",";
  Type(MainField::kScript, "ScrCaption.txt");
  RunTimers();
  // Stands for a value changed while the first script was current. Choosing the next script must
  // bring back "host mask", not keep this.
  EngineInfo.OutputFileMask = "changed";
  ASSERT_EQ(presenter_->State().optionCaptions[0], "Customer");
  // The default output folder is the exception: it is compared with its value before the change of
  // script, because it must survive that change.
  const std::string outputFolder = EngineInfo.DefaultOutputFolder;

  Type(MainField::kScript, "ScrPlain.txt");
  RunTimers();
  const MainWindowState& state = presenter_->State();
  EXPECT_EQ(state.optionCaptions[0], "Option &X");
  EXPECT_EQ(state.fields[4].hint, "Optional parameter - see documentation");
  EXPECT_TRUE(state.fields[6].enabled);
  EXPECT_EQ(Text(MainField::kOutput), "Output.txt");
  EXPECT_TRUE(state.fields[1].enabled);
  EXPECT_EQ(EngineInfo.OutputFileMask, "host mask");
  // The delimiter goes back to a string of one NUL character, which is not an empty string.
  // Writing "\0" here would compare with an empty one.
  EXPECT_EQ(EngineInfo.Delimiter, std::string(1, '\0'));
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, outputFolder);
  EXPECT_EQ(EngineInfo.LogFileName, home.Path() + "LoomTool-Log.txt");
}

TEST_F(MainWindowPresenterTest, AConfigStepThatRunsLongCanBeStopped) {
  std::string script = "Config\r\n";
  // The step must last long enough for Cancel to be offered, which a section of ordinary length
  // would not reach.
  for (int i = 0; i < 20000; ++i) script += "  A = 'x'\r\n";
  script += "End\r\n";
  home.Write("ScrLong.txt", script);
  Show({"/SScrLong.txt", "/R"});
  // Show() ran it already without a stop; run it once more and stop it from the keyboard.
  bool cancelShown = false;
  host.onPump = [&] {
    presenter_->OnTimer(MainTimer::kProgress);
    if (presenter_->State().cancelVisible) {
      cancelShown = true;
      presenter_->OnKey(MainKey::kEscape);
    }
  };
  // The start is requested first and F5 then makes the Config step pending again, so the start has
  // to wait for it. Stopping the step must drop that start too.
  presenter_->OnStart();
  presenter_->OnKey(MainKey::kF5);
  RunTimers();
  host.onPump = nullptr;
  EXPECT_TRUE(cancelShown);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("Processing cancelled"), std::string::npos);
  // The stopped Config step cancels the waiting start.
  EXPECT_FALSE(view.Active(MainTimer::kAutoStart));
  EXPECT_FALSE(presenter_->State().cancelVisible);
}

TEST_F(MainWindowPresenterTest, ABrokenConfigSectionCancelsTheStartOfSlashR) {
  Show({"/SScrBroken.txt", "/R"});
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Invalid $CfgEnableOptionX setting (maybe) in Config section -- must be Y or N"});
  EXPECT_FALSE(view.Active(MainTimer::kAutoStart));
  // SetUp() writes no Output.txt, so text in it could only come from a task that ran in spite of
  // the broken section.
  EXPECT_TRUE(home.Read("Output.txt").empty());
  EXPECT_FALSE(view.closed);
  EXPECT_EQ(view.idleNotices, 1);
}

TEST_F(MainWindowPresenterTest, OptionsThatPassTheChecksAreOfferedBeforeABadOne) {
  // The first script switches X and Z off, so that both fields begin disabled. Otherwise an
  // enabled X after the second script would prove nothing.
  home.Write("ScrOptionsOff.txt", "Config\r\n  $CfgEnableOptionX = 'N'\r\n  $CfgEnableOptionZ = 'N'\r\nEnd\r\n");
  home.Write("ScrBadY.txt", "Config\r\n  $CfgEnableOptionX = 'no'\r\n  $CfgEnableOptionY = 'maybe'\r\nEnd\r\n");
  Show({"/SScrOptionsOff.txt"});
  ASSERT_FALSE(presenter_->State().fields[4].enabled);
  ASSERT_FALSE(presenter_->State().fields[6].enabled);
  Type(MainField::kScript, "ScrBadY.txt");
  RunTimers();
  // X passed (as N) and is offered until the fields are loaded again; Y failed; Z was never
  // checked and keeps its placeholder.
  const MainWindowState& state = presenter_->State();
  EXPECT_TRUE(state.fields[4].enabled);
  EXPECT_EQ(Text(MainField::kOptionX), "");
  EXPECT_FALSE(state.fields[6].enabled);
  EXPECT_EQ(Text(MainField::kOptionZ), "(Not used by this application)");
  EXPECT_EQ(Messages().back(), "Invalid $CfgEnableOptionY setting (maybe) in Config section -- must be Y or N");
}

TEST_F(MainWindowPresenterTest, CommandLineFillsFieldsAndStartsTheTask) {
  home.Write("In.txt", "a\r\n");
  // Switch letters are accepted in either case and the value follows without a space: "/Xx value"
  // gives option X the text "x value". "/?" shows its summary but does not end the reading, so the
  // /R after it still starts the task.
  MainWindowPresenter& presenter =
      Show({"/iIn.txt", "/ONew.txt", "/SScrPlain.txt", "/Xx value", "/ay", "/EN", "/?", "/R"});
  EXPECT_EQ(view.summaries, std::vector<char>{'?'});
  EXPECT_EQ(Text(MainField::kInput), "In.txt");
  EXPECT_EQ(Text(MainField::kOptionX), "x value");
  EXPECT_TRUE(presenter.State().autoview);
  EXPECT_EQ(home.Read("New.txt"), "plain a\r\n");
  EXPECT_FALSE(view.closed);
  EXPECT_EQ(view.idleNotices, 1);
  // The values given are remembered like typed ones.
  EXPECT_EQ(ReadSetting("Settings", "cboInputFile.Text", ""), "In.txt");
}

TEST_F(MainWindowPresenterTest, ABadSwitchIsReportedAndNothingStarts) {
  // /R comes before the bad switch, so the start it asked for has to be withdrawn and not merely
  // left out.
  Show({"/R", "/CX"});
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "The /C (Close) switch must be set to /CS (Close if successful) or /CA (Close always)"});
  EXPECT_EQ(view.shownNormal, 1);
  EXPECT_FALSE(view.Active(MainTimer::kAutoStart));
  EXPECT_NE(home.Read("LoomTool-Error.txt").find("The /C (Close) switch"), std::string::npos);

  // An unknown switch shows the summary for its letter and ends the reading without an error.
  view = FakeView();
  // Had the reading gone on past /Q, /R and /CA together would have run a task and closed the
  // window. That it stays open shows that neither took effect.
  Show({"/R", "/Q", "/CA"});
  EXPECT_EQ(view.summaries, std::vector<char>{'Q'});
  EXPECT_FALSE(view.closed);
}

TEST_F(MainWindowPresenterTest, TheWindowClosesItselfAfterATaskWithTheStatusOfThatTask) {
  home.Write("In.txt", "a\r\n");
  struct Case {
    std::vector<std::string> args;
    bool closes;
    int status;
  };
  const Case cases[] = {
      {{"/IIn.txt", "/SScrPlain.txt", "/R", "/CS"}, true, 0},
      {{"/IIn.txt", "/SScrPlain.txt", "/R", "/CA"}, true, 0},
      {{"/IMissing.txt", "/SScrPlain.txt", "/R", "/CA"}, true, 2},
      {{"/IIn.txt", "/SScrError.txt", "/R", "/CA"}, true, 160},
      {{"/IIn.txt", "/SScrError.txt", "/R", "/CS"}, false, 0},
      {{"/IIn.txt", "/SScrBroken.txt", "/R", "/CA"}, true, 2},
      {{"/IIn.txt", "/SScrPlain.txt", "/CA"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    // Each case names its own input and script, so settings saved by the case before do not decide
    // the result. The engine records and the view are renewed as well: RunTimers() stops at once
    // on a view that is already closed.
    ResetEngineRecords();
    view = FakeView();
    Show(c.args);
    EXPECT_EQ(view.closed, c.closes);
    if (c.closes) {
      EXPECT_TRUE(view.closedItself);
    }
    // A window that stays open reports 0 even when its task failed: ScrError.txt gives 160 under
    // /CA but 0 under /CS.
    EXPECT_EQ(presenter_->ExitStatus(), c.status);
    // Close always shows nothing; the error file is written all the same.
    if (c.args.back() == "/CA") {
      EXPECT_TRUE(Messages().empty());
    }
    // The failure under /CS shows a message, and the /CA case after it expects none.
    host.shown.clear();
  }
}

TEST_F(MainWindowPresenterTest, ACancelledTaskClosingItselfEndsWithTheInterruptStatus) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "record\r\n";
  home.Write("Big.txt", big);
  // Installed before Show(), because /R makes the task run inside that call. Pumps before the
  // progress bar is visible are let pass, so that the cancel reaches the task.
  host.onPump = [&] {
    if (presenter_->State().progressVisible) presenter_->OnCancel();
  };
  Show({"/IBig.txt", "/SScrPlain.txt", "/R", "/CA"});
  EXPECT_TRUE(view.closed);
  // 130 is the usual shell status for a program ended by an interrupt, 128 plus signal number 2.
  EXPECT_EQ(presenter_->ExitStatus(), 130);
}

TEST_F(MainWindowPresenterTest, OutputCaptionCopiesTheInputFolder) {
  home.Write("sub/In.txt", "a\r\n");
  Show();
  Type(MainField::kInput, home.Path() + "sub/In.txt");
  Type(MainField::kOutput, "Result.txt");
  presenter_->OnOutputCaptionClicked();
  // The folder comes from the input and the name from the output field. Just the name is selected,
  // the last 10 characters for "Result.txt", so that typing replaces it and keeps the folder.
  EXPECT_EQ(Text(MainField::kOutput), home.Path() + "sub/Result.txt");
  EXPECT_EQ(view.selectionLength, 10u);
  EXPECT_EQ(view.selectionStart, Text(MainField::kOutput).size() - 10);
  EXPECT_EQ(view.focused.back(), MainField::kOutput);
}

TEST_F(MainWindowPresenterTest, CtrlClickOnTheScriptCaptionScramblesTheScript) {
  Show();
  presenter_->OnScriptCaptionClicked(false);
  EXPECT_EQ(view.focused.back(), MainField::kScript);
  EXPECT_TRUE(host.shown.empty());

  presenter_->OnCtrlKey(true);
  // The answer must be queued before the click, since the question is asked inside that call.
  // False declines it.
  host.QueueAnswer(false);
  presenter_->OnScriptCaptionClicked(false);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kOkCancel);
  EXPECT_NE(host.shown[0].text.find("About to scramble " + home.Path() + "ScriptSample01.txt"), std::string::npos);

  // Ctrl was used up by the click.
  presenter_->OnScriptCaptionClicked(false);
  EXPECT_EQ(host.shown.size(), 1u);
}

TEST_F(MainWindowPresenterTest, HelpViewAndBrowseButtonsReachTheirOperations) {
  Show();
  // Help with no help files at all: the About page, on its own.
  presenter_->OnKey(MainKey::kF1);
  presenter_->OnView(0);
  // No answer is queued in the view, so the file dialog counts as cancelled and the script field
  // keeps its text.
  presenter_->OnBrowse(2);
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(view.viewers.size(), 2u);
  EXPECT_EQ(view.viewers[0].slot, FileKind::kHelp);
  EXPECT_EQ(view.viewers[0].fileName, "None");
  EXPECT_EQ(view.viewers[1].slot, FileKind::kInput);
  EXPECT_EQ(view.viewers[1].fileName, home.Path() + "ThingsToDo.txt");
  ASSERT_EQ(view.fileDialogs.size(), 1u);
  EXPECT_EQ(view.fileDialogs[0].title, "LoomTool - Select Script File");
  presenter_->OnBannerClicked();
  EXPECT_EQ(host.openedUrls, std::vector<std::string>{"https://dataloom.invalid/"});
}

TEST_F(MainWindowPresenterTest, PathShowsTheSearchPathDialogAndThenChecksTheDefaultOutputFolder) {
  Show();
  const size_t shownBefore = host.shown.size();
  // The dialog leaves a folder that is gone by the time it has closed.
  view.onPathDialog = [this] { EngineInfo.DefaultOutputFolder = home.Path() + "gone/"; };
  // The view runs onPathDialog inside ShowSearchPathDialog(), so the folder is already wrong when
  // the presenter checks it on return. The presenter then falls back to the home folder and saves
  // that.
  presenter_->OnPath();
  EXPECT_EQ(view.pathDialogs, 1);
  ASSERT_EQ(host.shown.size(), shownBefore + 1);
  // A search backwards from position 0 can match only at the start, so this tests how the text
  // begins and leaves the rest open.
  EXPECT_EQ(host.shown.back().text.rfind("Note: the current default output folder is not valid", 0), 0u);
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, home.Path());
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), home.Path());
}

TEST_F(MainWindowPresenterTest, ReturnStartsAndEscapeExits) {
  home.Write("In.txt", "a\r\n");
  Show({"/IIn.txt"});
  EXPECT_TRUE(presenter_->OnKey(MainKey::kReturn));
  // Return only arms the timer, as the Start button does; the task runs when RunTimers() fires it.
  EXPECT_TRUE(view.Active(MainTimer::kAutoStart));
  RunTimers();
  // The sample script puts out each record as it is, so the output equals the input.
  EXPECT_EQ(home.Read("Output.txt"), "a\r\n");
  presenter_->OnKey(MainKey::kEscape);
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.placementSaved, 1);
}

}  // namespace
}  // namespace loom
