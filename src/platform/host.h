// The host: every service that needs the user or the desktop (messages, questions, input boxes,
// the error report dialog, the clipboard, message pumping, links, programs, the clock) behind one
// interface, with one process-wide current host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace loom {

// The icon of a message or question box.
enum class MessageIcon { kNone, kInformation, kQuestion, kWarning, kError };

// The button that Return presses in a question box: OK or Yes (accept), Cancel or No (reject).
enum class DefaultButton { kAccept, kReject };

// What the error report dialog shows: its caption, the message, and the four values of its
// framed group.
struct ErrorReportView {
  std::string caption;         // ProjectName + " - Error Report"
  std::string message;         // the report text (may hold CR LF)
  std::string category;        // "Error category" value: the category name
  std::string description;     // "Description" value
  std::string errorCode;       // "Error code" value, in decimal
  std::string processingStep;  // "Processing step" value: the error location
};

class Host {
 public:
  Host();
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // A message with an OK button, no icon, on top, titled caption. A message box shows the text
  // followed by two blanks (a margin); the console and test hosts take it as given.
  virtual void ShowPlainMessage(std::string_view caption, std::string_view text) = 0;
  // A message with an OK button and the given icon, on top, titled caption, the text as given.
  // The console and test hosts take it as a plain message.
  virtual void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
  // OK/Cancel question, on top, with an icon and a default button: true for OK.
  virtual bool AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                           DefaultButton defaultButton) = 0;
  // Yes/No question, on top, with an icon and a default button: true for Yes.
  virtual bool AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                        DefaultButton defaultButton) = 0;
  // Asks for one line of text; hideEcho hides what is typed (codes). Nothing when cancelled.
  virtual std::optional<std::string> InputBox(std::string_view caption, std::string_view prompt,
                                              std::string_view defaultText, bool hideEcho) = 0;
  // Shows the error report dialog and returns when it is closed.
  virtual void ShowErrorReportDialog(const ErrorReportView& report) = 0;

  // The clipboard's plain text (Windows-1252 bytes), empty when it holds none.
  virtual std::string GetClipboardText() = 0;
  // Replaces the clipboard's content with text.
  virtual void SetClipboardText(std::string_view text) = 0;
  // 0 when the last SetClipboardText took the whole text, else the IoErrorText code of why not.
  virtual int ClipboardWriteError() const { return 0; }
  // 0 when GetClipboardText read the whole text, else the IoErrorText code of the failed read.
  virtual int ClipboardReadError() const { return 0; }
  // The clipboard as a stream: the descriptor that input from the clipboard is read from and the
  // one that output to it is written to, as the task goes. -1 (the default) when the clipboard
  // holds a text (a desktop's), which is taken whole before and handed over whole after.
  virtual int ClipboardInputStream() const { return -1; }
  virtual int ClipboardOutputStream() const { return -1; }

  // Opens a link (web, mail, file) with the desktop's handler. False when that failed.
  virtual bool OpenUrl(std::string_view url) = 0;
  // Starts a program with an argument list (never through a shell) in workingFolder (the
  // current folder when empty) and does not wait for it. False when it could not be started.
  virtual bool StartProgram(std::string_view path, const std::vector<std::string>& args,
                            std::string_view workingFolder) = 0;

  // The local date and time, and the 32-bit millisecond tick count. Tests fix them.
  virtual LocalDateTime Now();
  virtual uint32_t TickCount();

  // Called before every script line and every record: lets the host handle pending events.
  // Costs a counter decrement; only every kPumpCheckInterval calls does it look at the clock,
  // and PumpEvents runs at most once every kPumpPeriodMs milliseconds.
  void ProcessMessages() {
    if (--pumpCountdown_ != 0) return;
    pumpCountdown_ = kPumpCheckInterval;
    CheckPumpClock();
  }

  // Handles pending events now, whatever the clock says (a wait that the task cannot go on
  // without: the user must still be able to press Cancel).
  void ProcessMessagesNow() { PumpEvents(); }

  static constexpr uint32_t kPumpCheckInterval = 256;
  static constexpr uint32_t kPumpPeriodMs = 20;

 protected:
  // Handles pending events (repaints, timers, a Cancel button). Nothing by default.
  virtual void PumpEvents() {}

 private:
  void CheckPumpClock();

  uint32_t pumpCountdown_ = kPumpCheckInterval;  // calls left before the clock is looked at
  uint32_t lastPumpTick_ = 0;
};

// The process-wide host. Before SetCurrentHost is called it is a ConsoleHost.
Host& CurrentHost();
// Makes host the current one (nullptr restores the built-in console host). The caller keeps
// ownership and keeps the host alive while it is current.
void SetCurrentHost(Host* host);

// The current host's tick count.
inline uint32_t GetTickCount() { return CurrentHost().TickCount(); }

// The host of programs without a window: messages and reports to standard error (nothing when
// silent), questions answered OK and Yes whatever their default button (nobody is there to
// press it), input boxes on the terminal (cancelled when there is none), the clipboard read from
// standard input and written to standard output: as streams by the engine (ClipboardInputStream,
// ClipboardOutputStream), or whole through GetClipboardText and SetClipboardText.
class ConsoleHost : public Host {
 public:
  ConsoleHost() = default;

  void SetSilent(bool silent) { silent_ = silent; }
  bool Silent() const { return silent_; }

  void ShowPlainMessage(std::string_view caption, std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  bool AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                   DefaultButton defaultButton) override;
  bool AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                DefaultButton defaultButton) override;
  std::optional<std::string> InputBox(std::string_view caption, std::string_view prompt,
                                      std::string_view defaultText, bool hideEcho) override;
  void ShowErrorReportDialog(const ErrorReportView& report) override;
  // Reads standard input to its end, once; later calls return the same text.
  std::string GetClipboardText() override;
  // Standard output cannot be replaced like a clipboard: a text is written as it is, except
  // that a text beginning with the one handed over before adds only its rest (a task that
  // hands its clipboard output over again after appending to it).
  void SetClipboardText(std::string_view text) override;
  // Why standard output did not take the last text (full, closed), or 0.
  int ClipboardWriteError() const override { return clipboardError_; }
  // Why reading standard input failed (a folder, a device error), or 0; the text read before
  // the failure is what GetClipboardText returns.
  int ClipboardReadError() const override { return stdinError_; }
  int ClipboardInputStream() const override;
  int ClipboardOutputStream() const override;
  bool OpenUrl(std::string_view url) override;
  bool StartProgram(std::string_view path, const std::vector<std::string>& args,
                    std::string_view workingFolder) override;

 protected:
  // Asked before each read of standard input and when a signal interrupts one: true stops the
  // reading there (the text so far is the input). A program that lets Ctrl+C cancel its task
  // answers true once the signal asked for that, so that it never waits on for input.
  virtual bool StopReadingInput() { return false; }

 private:
  void WriteMessage(std::string_view text);

  bool silent_ = false;
  bool stdinRead_ = false;
  int stdinError_ = 0;
  std::string stdinText_;
  // The text handed over last: its length and a hash of its bytes.
  size_t clipboardWritten_ = 0;
  uint64_t clipboardHash_ = 0;
  int clipboardError_ = 0;
};

}  // namespace loom
