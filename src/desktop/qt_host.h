// The host of the desktop programs: message boxes and input boxes on top of the other windows,
// the error report dialog, the system clipboard, Qt's event loop, the desktop's handler for
// links and programs started directly with an argument list.
#pragma once

#include <memory>

#include "platform/host.h"

namespace loom {

class TfrmCrashAndStop;

// Every text handed to the host is Windows-1252 bytes, except the path, arguments and working
// folder of StartProgram, which are file names in the system's encoding. With LOOM_TEST_DIALOGS
// set, nothing is shown: each message, question, input box and error report is logged
// (test_seams.h) and answered as its default button would (an input box with OK: its default
// text). Needs a QApplication.
class QtHost : public Host {
 public:
  QtHost();
  ~QtHost() override;

  // A box with OK and no icon; the text is followed by two blanks, a margin before the border.
  void ShowPlainMessage(std::string_view caption, std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  bool AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                   DefaultButton defaultButton) override;
  bool AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                DefaultButton defaultButton) override;
  std::optional<std::string> InputBox(std::string_view caption, std::string_view prompt,
                                      std::string_view defaultText, bool hideEcho) override;
  // The one error report dialog of the program, made when it is first needed and then reused.
  void ShowErrorReportDialog(const ErrorReportView& report) override;
  // The clipboard's plain text as Windows-1252 (characters it cannot hold become '?').
  std::string GetClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  // A link with a scheme (http:, mailto:, file:) as written; anything else is a local file name.
  bool OpenUrl(std::string_view url) override;
  // Never through a shell: the program is run directly with its argument list.
  bool StartProgram(std::string_view path, const std::vector<std::string>& args,
                    std::string_view workingFolder) override;

 protected:
  // Handles the pending events of the user interface (repaints, timers, a Cancel button).
  void PumpEvents() override;

 private:
  std::unique_ptr<TfrmCrashAndStop> errorReportDialog_;
};

}  // namespace loom
