// LoomScan's start: its own options, the application, the host and the list window.
#include "helpbrowser/loomscan_program.h"

#include <cstdio>
#include <utility>

#include "common/messages.h"
#include "desktop/desktop_application.h"
#include "desktop/screenshot_seam.h"
#include "helpbrowser/help_browser_window.h"
#include "platform/files.h"
#include "platform/home.h"
#include "viewer/document.h"
#include "viewer/links.h"

namespace loom::scan {

namespace {

// Runs the help browser from the command line to the exit status. --help and --version are
// answered before the Qt application exists; after that come the application, the host and the
// list window, in that order. The host compares a program it is asked to start with the file that
// LoomScan's own link resolves to, and on a match calls back to raise the open window.
const char* kUsage =
    "Usage: LoomScan [/D\"folder;folder...\"] [/W\"mask\"] [/P-] [/?] [--help] [--version]\n"
    "Lists the help files (Help-*.txt) of the folders by their titles and opens the one chosen.\n"
    "  /D   the folders to search, separated by \";\" (the home folder is always searched)\n"
    "  /W   the file mask instead of Help-*.txt\n"
    "  /P-  list file names and open the files without markup\n"
    "  /?   open LoomScan's own help\n";

}  // namespace

TLoomScanHost::TLoomScanHost(std::function<void()> onStartSelf) : onStartSelf_(std::move(onStartSelf)) {}

bool TLoomScanHost::StartProgram(std::string_view path, const std::vector<std::string>& args,
                                 std::string_view workingFolder) {
  if (NativePath(path) == NativePath(LoomScanProgramFile())) {
    if (onStartSelf_) onStartSelf_();
    // A match counts as handled even without a callback, and args and workingFolder are then
    // ignored.
    return true;
  }
  return QtHost::StartProgram(path, args, workingFolder);
}

std::string LoomScanProgramFile() {
  TLinkContext context;
  context.fileName = "None";
  context.homeFolder = HomeFolder();
  context.programFolder = InstalledProgramFolder();
  return ResolveLink(TViewerDocument(), "EXEC:LOOMSCAN", context).program;
}

int RunLoomScan(int argc, char** argv) {
  // The first of the two options decides: "--version --help" prints only the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s %s, VevoZavura %s\n", kProgramName.data(), kProgramVersion.data(), kViewerVersion.data());
      return 0;
    }
  }

  DesktopApplication application(argc, argv);
  application.App().setApplicationName(QString::fromLatin1(kProgramName.data(), kProgramName.size()));
  SetMessageCaption(kProgramName);
  // Declared before the host, whose callback holds it by reference. It is null whenever no list
  // window can be raised.
  TfrmStartUp* window = nullptr;
  TLoomScanHost host([&window] {
    if (window != nullptr) window->BringToFront();
  });
  // The host is a local object, so every return after this line must first reset the current host.
  SetCurrentHost(&host);
  // A LOOM_HOME that names no folder: say so and end, rather than keep the settings elsewhere.
  if (std::string problem = HomeFolderProblem(); !problem.empty()) {
    ShowPlainMessage(problem);
    SetCurrentHost(nullptr);
    return 2;
  }
  ArmScreenshot(kProgramName);
  {
    // The inner scope destroys the list while the host and the application still exist.
    TfrmStartUp list(application.Arguments());
    window = &list;
    // The message about unknown switches comes before the window is first shown: that is not the
    // last window closing.
    application.App().setQuitOnLastWindowClosed(false);
    list.FirstShow();
    // Needed again before exec(), which would otherwise keep running after the list is closed.
    application.App().setQuitOnLastWindowClosed(true);
    ShowAndActivate(list);
    application.App().exec();
    window = nullptr;
  }
  SetCurrentHost(nullptr);
  return 0;
}

}  // namespace loom::scan
