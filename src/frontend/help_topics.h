// The topics of the main window's help chooser (the application help, the script's help and the
// help index), where their files are, and the chooser's button layout. Plain C++.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace loom {

// The chooser's three topic buttons, in this order.
enum class HelpTopic { kApplication, kScript, kHelpIndex };

// The topic words written to frmShowMyHelp.Topic (section Settings), by HelpTopic.
inline constexpr std::array<const char*, 3> kHelpTopicWords = {"Application", "Script", "Help Index"};
inline constexpr const char* kHelpTopicKey = "frmShowMyHelp.Topic";

// The program of the help index.
inline constexpr const char* kHelpBrowserName = "LoomScan";

struct HelpTopics {
  std::string applicationHelp;  // the home folder + "Help-" + ProjectName + ".txt"
  std::string scriptHelp;       // empty when the script is "None" or not found
  std::string scriptTitle;      // the script help file's title, when it exists
  std::string browser;          // LoomScan in the home folder, else in the installed program folder
  std::array<bool, 3> present{};  // which topics have their file
  int Count() const { return present[0] + present[1] + present[2]; }
};

// The topics for a script field: the script help file is "Help-" + the field's name part in the
// folder where the script is found on the search path (none when it is not found); the browser
// is LoomScan in the home folder or, when that is missing, in the folder the programs were
// installed to (InstalledProgramFolder).
HelpTopics FindHelpTopics(const std::string& scriptField, const std::string& installedProgramFolder);

// One button of the chooser, as shown.
struct HelpChooserButton {
  std::string caption;
  bool enabled = false;
  bool visible = true;
  int top = 0;
  int height = 25;
};

struct HelpChooserLayout {
  std::array<HelpChooserButton, 3> buttons;  // by HelpTopic
  int defaultButton = -1;                    // the focused default button; -1: none
};

// The chooser's buttons: captions with their "&" mnemonics ("&Application" or the project name,
// "(No script help found)" or the script help's title, "Help &Index"; a "&" of the name or the
// title doubled, so that it is shown), enabled by their topics, at the tops 60, 100 and
// 140 with a height of 25; when only the application and one other topic are present, the
// missing one is hidden and the other two are 42 high at the tops 62 and 122. The default is the
// script button when enabled, else the application button when enabled.
HelpChooserLayout ChooserLayout(const HelpTopics& topics, const std::string& projectName);

// The search path folders joined by ";" (an entry listed before is left out), as viewers and
// the help index take a folder list.
std::string SearchPathList();
// The help index's argument list: one argument "/D" followed by the search path folders joined by
// ";" (an entry listed before is left out).
std::vector<std::string> HelpIndexArguments();

}  // namespace loom
