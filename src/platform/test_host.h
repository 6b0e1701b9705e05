// A host for tests: records everything shown, answers from queues, keeps the clipboard in
// memory and has a clock that only moves when told to.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace loom {

class TestHost : public Host {
 public:
  enum class Kind { kPlainMessage, kMessage, kOkCancel, kYesNo, kInputBox, kErrorReport };

  // One thing the host was asked to show.
  struct Shown {
    Kind kind;
    std::string caption;
    std::string text;  // the message, question or prompt
    ErrorReportView report;  // for kErrorReport
    MessageIcon icon = MessageIcon::kNone;  // for kMessage and the questions
    DefaultButton defaultButton = DefaultButton::kAccept;  // for the questions
  };

  TestHost() = default;

  void ShowPlainMessage(std::string_view caption, std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  // Answers from the queue given to QueueAnswer; true (OK, Yes) when it is empty.
  bool AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                   DefaultButton defaultButton) override;
  bool AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                DefaultButton defaultButton) override;
  // Answers from the queue given to QueueInput; cancelled (nothing) when it is empty.
  std::optional<std::string> InputBox(std::string_view caption, std::string_view prompt,
                                      std::string_view defaultText, bool hideEcho) override;
  void ShowErrorReportDialog(const ErrorReportView& report) override;
  std::string GetClipboardText() override { return clipboard; }
  void SetClipboardText(std::string_view text) override {
    if (clipboardWriteError == 0) clipboard = std::string(text);
  }
  int ClipboardWriteError() const override { return clipboardWriteError; }
  int ClipboardReadError() const override { return clipboardReadError; }
  int ClipboardInputStream() const override { return inputStream; }
  int ClipboardOutputStream() const override { return outputStream; }
  bool OpenUrl(std::string_view url) override;
  bool StartProgram(std::string_view path, const std::vector<std::string>& args,
                    std::string_view workingFolder) override;
  LocalDateTime Now() override { return now; }
  uint32_t TickCount() override { return tick; }

  void QueueAnswer(bool answer) { answers_.push_back(answer); }
  void QueueInput(std::optional<std::string> input) { inputs_.push_back(std::move(input)); }

  // The texts of the plain messages shown, in order.
  std::vector<std::string> PlainMessages() const;

  std::vector<Shown> shown;
  std::string clipboard;
  // When not 0, SetClipboardText fails with this IoErrorText code and leaves the clipboard alone.
  int clipboardWriteError = 0;
  // What ClipboardReadError reports after GetClipboardText.
  int clipboardReadError = 0;
  // Descriptors that make the clipboard a stream (as LoomRun's standard input and output); -1
  // keeps it a text.
  int inputStream = -1;
  int outputStream = -1;
  std::vector<std::string> openedUrls;
  // Each started program: the path followed by its arguments.
  std::vector<std::vector<std::string>> startedPrograms;
  // The working folder of each started program, in the same order.
  std::vector<std::string> startedFolders;
  bool startSucceeds = true;
  LocalDateTime now;
  uint32_t tick = 0;
  int pumpCount = 0;

 protected:
  void PumpEvents() override { ++pumpCount; }

 private:
  bool NextAnswer();

  std::deque<bool> answers_;
  std::deque<std::optional<std::string>> inputs_;
};

// Makes a TestHost the current host for the lifetime of this object, then restores the previous.
class ScopedTestHost {
 public:
  ScopedTestHost();
  ~ScopedTestHost();
  ScopedTestHost(const ScopedTestHost&) = delete;
  ScopedTestHost& operator=(const ScopedTestHost&) = delete;

  TestHost& operator*() { return host_; }
  TestHost* operator->() { return &host_; }

 private:
  TestHost host_;
  Host* previous_;
};

}  // namespace loom
