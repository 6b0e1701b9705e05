// The main window presenter's test fixture: a view that records what it is asked, a host whose
// pump runs test code, and the first showing with its timers. For the presenter's tests only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "frontend/main_window_presenter.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {

// A host whose clock moves at every look, so that the executor pumps events, and whose pump
// runs what a test wants to happen while a task or Config step runs.
class PumpingHost : public TestHost {
 public:
  std::function<void()> onPump;
  uint32_t TickCount() override { return tick += 25; }

 protected:
  void PumpEvents() override {
    TestHost::PumpEvents();
    if (onPump) onPump();
  }
};

class FakeView : public MainWindowView {
 public:
  void Refresh() override { ++refreshes; }
  void SetTimerActive(MainTimer timer, bool active) override { timers[timer] = active; }
  void FocusField(MainField field) override { focused.push_back(field); }
  void SelectInField(MainField, size_t start, size_t length) override {
    selectionStart = start;
    selectionLength = length;
  }
  void RestorePlacement() override { ++placementRestored; }
  void SavePlacement() override { ++placementSaved; }
  void ShowSwitchSummary(char letter) override { summaries.push_back(letter); }
  void ShowNormal() override { ++shownNormal; }
  void IdleAfterFirstShowing() override { ++idleNotices; }
  void ShowSearchPathDialog() override {
    ++pathDialogs;
    if (onPathDialog) onPathDialog();
  }
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override {
    fileDialogs.push_back(request);
    if (chooseAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = chooseAnswers.front();
    chooseAnswers.erase(chooseAnswers.begin());
    return answer;
  }
  void OpenViewer(ViewerRequest request) override { viewers.push_back(std::move(request)); }
  void CloseViewer(FileKind slot) override { closedViewers.push_back(slot); }
  void FocusViewButton(MainField field) override { focusedViewButtons.push_back(field); }
  bool ShowHelpChooser(const HelpChooserLayout& layout) override {
    choosers.push_back(layout);
    // The chooser writes the topic of the button pressed.
    if (chooserTopic) {
      SetSettingsSection("Settings");
      WriteSetting(kHelpTopicKey, *chooserTopic);
    }
    return chooserTopic.has_value();
  }
  void CloseWindow(bool itself) override {
    ++closeCalls;
    closedItself = itself;
    if (presenter != nullptr && presenter->OnCloseRequested()) closed = true;
  }
  bool Active(MainTimer timer) const {
    auto found = timers.find(timer);
    return found != timers.end() && found->second;
  }

  MainWindowPresenter* presenter = nullptr;
  int refreshes = 0;
  std::map<MainTimer, bool> timers;
  std::vector<MainField> focused;
  size_t selectionStart = 0, selectionLength = 0;
  int placementRestored = 0, placementSaved = 0;
  std::vector<char> summaries;
  int shownNormal = 0;
  int idleNotices = 0;
  int closeCalls = 0;
  int pathDialogs = 0;
  std::function<void()> onPathDialog;
  // The open dialogs asked for, and their answers in order (nothing left: cancelled).
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::optional<std::string>> chooseAnswers;
  std::vector<ViewerRequest> viewers;
  std::vector<FileKind> closedViewers;
  std::vector<MainField> focusedViewButtons;
  std::vector<HelpChooserLayout> choosers;
  std::optional<std::string> chooserTopic;  // the topic pressed in the chooser; nothing: Cancel
  bool closedItself = false;
  bool closed = false;
};

constexpr const char* kCaptionScript =
    "Config\r\n"
    "  $CfgCaptionX = 'Customer'\r\n"
    "  $CfgHintX = 'Name of the customer'\r\n"
    "  $CfgDefaultOFN = '*.out'\r\n"
    "  $CfgEnableOptionZ = 'N'\r\n"
    "End\r\n"
    "OutEnd $Data\r\n";

class MainWindowPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    SetCloseMode(TCloseMode::None);
    SetHomeFolder(home.Path());
    SetSearchPath({home.Path()});
    previousHost_ = &CurrentHost();
    SetCurrentHost(&host);
    home.Write("ThingsToDo.txt", "one\r\ntwo\r\nthree\r\n");
    home.Write("ScriptSample01.txt", "OutEnd $Data\r\n");
    home.Write("ScrCaption.txt", kCaptionScript);
    home.Write("ScrPlain.txt", "OutEnd 'plain ' $Data\r\n");
    home.Write("ScrBroken.txt", "Config\r\n  $CfgEnableOptionX = 'maybe'\r\nEnd\r\n");
    home.Write("ScrError.txt", "TaskInit\r\n  NextRecord\r\nEnd\r\n");
  }
  void TearDown() override {
    SetCurrentHost(nullptr);
    SetCloseMode(TCloseMode::None);
    SetHomeFolder("");
    SetSettingsFile("");
  }

  // Shows the window: the first showing, its activation and the Config step it schedules.
  MainWindowPresenter& Show(std::vector<std::string> args = {}) {
    presenter_ = std::make_unique<MainWindowPresenter>(view, std::move(args));
    view.presenter = presenter_.get();
    presenter_->OnFirstShow();
    presenter_->OnActivated();
    RunTimers();
    return *presenter_;
  }
  // Fires the Config and auto-start timers while they are armed, as the event loop would.
  void RunTimers() {
    for (int i = 0; i < 10 && !view.closed; ++i) {
      if (view.Active(MainTimer::kRunConfig)) {
        presenter_->OnTimer(MainTimer::kRunConfig);
      } else if (view.Active(MainTimer::kAutoStart)) {
        presenter_->OnTimer(MainTimer::kAutoStart);
      } else {
        break;
      }
    }
  }
  const std::string& Text(MainField field) const {
    return presenter_->State().fields[static_cast<int>(field)].box.text;
  }
  void Type(MainField field, const std::string& text) {
    presenter_->OnFieldEntered(field);
    presenter_->OnFieldTextChanged(field, text);
    presenter_->OnFieldLeft(field);
  }
  // Starts a task the way the Start button does and lets the timers run it.
  void Start() {
    presenter_->OnStart();
    RunTimers();
  }
  std::vector<std::string> Messages() const { return host.PlainMessages(); }

  TempFolder home;
  PumpingHost host;
  FakeView view;
  std::unique_ptr<MainWindowPresenter> presenter_;

 private:
  Host* previousHost_ = nullptr;
};

}  // namespace loom
