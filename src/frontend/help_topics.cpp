// The help chooser's topics and layout.
#include "frontend/help_topics.h"

#include "common/file_names.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "platform/files.h"
#include "platform/home.h"
#include "viewer/help_title.h"

namespace loom {

// Finds out which help topics exist and decides how the chooser offers them. FindHelpTopics checks
// the files and records paths and presence flags; ChooserLayout turns the flags into captions,
// places and a default button without touching the disk. Both rely on one index order: application
// 0, script 1, help index 2.
HelpTopics FindHelpTopics(const std::string& scriptField, const std::string& installedProgramFolder) {
  HelpTopics topics;
  if (scriptField != "None") {
    // A script that is not found has no folder to look in: a name without one would be taken in
    // the process's current folder.
    const std::string script = FindOnSearchPath(scriptField);
    if (!script.empty()) {
      // The name is cut at the first ";", or kept whole when there is none. "ScrA.txt" found in
      // /d/ gives "/d/Help-ScrA.txt".
      topics.scriptHelp = FolderPart(script) + "Help-" + NamePart(scriptField.substr(0, scriptField.find(';')));
      if (FileExists(topics.scriptHelp)) {
        topics.present[1] = true;
        topics.scriptTitle = ReadHelpTitle(topics.scriptHelp, true).value_or(NamePart(topics.scriptHelp));
      }
    }
  }
  topics.applicationHelp = ShippedFile("Help-" + EngineInfo.ProjectName + ".txt");
  topics.present[0] = FileExists(topics.applicationHelp);
  topics.browser = HomeFolder() + kHelpBrowserName;
  // The home folder takes precedence. The path stays filled in even when neither place has the
  // browser, so present[2] must be consulted.
  if (!FileExists(topics.browser) && !installedProgramFolder.empty()) {
    topics.browser = WithTrailingSeparator(installedProgramFolder) + kHelpBrowserName;
  }
  topics.present[2] = FileExists(topics.browser);
  return topics;
}

namespace {

// A text shown as a button caption as written: "&" marks a mnemonic there.
std::string WithoutMnemonic(const std::string& text) {
  std::string caption;
  for (char c : text) caption += c == '&' ? std::string("&&") : std::string(1, c);
  return caption;
}

}  // namespace

HelpChooserLayout ChooserLayout(const HelpTopics& topics, const std::string& projectName) {
  HelpChooserLayout layout;
  auto& buttons = layout.buttons;
  buttons[0].caption = topics.present[0] ? WithoutMnemonic(projectName) : "&Application";
  buttons[1].caption = topics.present[1] ? WithoutMnemonic(topics.scriptTitle) : "(No script help found)";
  buttons[2].caption = "Help &Index";
  constexpr int kTops[3] = {60, 100, 140};
  for (int i = 0; i < 3; ++i) {
    buttons[i].enabled = topics.present[i];
    buttons[i].top = kTops[i];
  }
  const auto& on = topics.present;
  // A button is hidden only when the application and exactly one other topic exist. In other cases
  // a missing topic stays visible but disabled.
  int hidden = -1;
  if (on[0] && on[1] && !on[2]) hidden = 2;
  if (on[0] && on[2] && !on[1]) hidden = 1;
  if (hidden >= 0) {
    buttons[hidden].visible = false;
    int top = 62;
    for (int i = 0; i < 3; ++i) {
      if (i == hidden) continue;
      buttons[i].top = top;
      buttons[i].height = 42;
      top = 122;
    }
  }
  // With the help index alone there is no default button, hence -1.
  layout.defaultButton = on[1] ? 1 : on[0] ? 0 : -1;
  return layout;
}

std::string SearchPathList() { return JoinList(SearchPath(), ";", false, false, false); }

std::vector<std::string> HelpIndexArguments() { return {"/D" + SearchPathList()}; }

}  // namespace loom
