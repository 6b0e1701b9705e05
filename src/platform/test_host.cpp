// A host for tests: records everything shown, answers from queues, in-memory clipboard.
#include "platform/test_host.h"

namespace loom {

// The icon and default button are left at the defaults of Shown, so a check on either says nothing
// about a plain message.
void TestHost::ShowPlainMessage(std::string_view caption, std::string_view text) {
  shown.push_back({Kind::kPlainMessage, std::string(caption), std::string(text), {}});
}

// Both kinds of question draw from this one queue, so a test queues its answers in the order the
// questions come, whether OK/Cancel or Yes/No.
bool TestHost::NextAnswer() {
  if (answers_.empty()) return true;
  bool answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void TestHost::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  shown.push_back({Kind::kMessage, std::string(caption), std::string(text), {}, icon});
}

bool TestHost::AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                           DefaultButton defaultButton) {
  // The default button is recorded for tests to check but has no influence on the answer.
  shown.push_back({Kind::kOkCancel, std::string(caption), std::string(text), {}, icon, defaultButton});
  return NextAnswer();
}

bool TestHost::AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                        DefaultButton defaultButton) {
  shown.push_back({Kind::kYesNo, std::string(caption), std::string(text), {}, icon, defaultButton});
  return NextAnswer();
}

std::optional<std::string> TestHost::InputBox(std::string_view caption, std::string_view prompt,
                                              std::string_view /*defaultText*/, bool /*hideEcho*/) {
  // The default text and the echo flag are neither used nor recorded; a test cannot check them
  // through shown.
  shown.push_back({Kind::kInputBox, std::string(caption), std::string(prompt), {}});
  if (inputs_.empty()) return std::nullopt;
  // The entry is moved out before pop_front destroys it. A queued nullopt comes back as a
  // cancelled box, which lets a test cancel one prompt and answer the next.
  std::optional<std::string> input = std::move(inputs_.front());
  inputs_.pop_front();
  return input;
}

void TestHost::ShowErrorReportDialog(const ErrorReportView& report) {
  // Caption and message are copied beside the full report so that a test can compare them as for
  // the other kinds.
  shown.push_back({Kind::kErrorReport, report.caption, report.message, report});
}

bool TestHost::OpenUrl(std::string_view url) {
  // The address is recorded even when startSucceeds is false, so a failed attempt can be checked
  // too.
  openedUrls.emplace_back(url);
  return startSucceeds;
}

bool TestHost::StartProgram(std::string_view path, const std::vector<std::string>& args,
                            std::string_view workingFolder) {
  // The path takes index 0 and the arguments follow from index 1.
  std::vector<std::string> call{std::string(path)};
  call.insert(call.end(), args.begin(), args.end());
  startedPrograms.push_back(std::move(call));
  // Pushed together with startedPrograms, which keeps equal indexes on the same call.
  startedFolders.emplace_back(workingFolder);
  return startSucceeds;
}

std::vector<std::string> TestHost::PlainMessages() const {
  std::vector<std::string> texts;
  for (const Shown& s : shown) {
    if (s.kind == Kind::kPlainMessage) texts.push_back(s.text);
  }
  return texts;
}

// The previous host is taken in the initializer list, before the body replaces it; the other order
// would save host_ itself.
ScopedTestHost::ScopedTestHost() : previous_(&CurrentHost()) { SetCurrentHost(&host_); }

// The body runs before host_ is destroyed, so the current host does not point at a dead object.
// Nested scopes have to end in reverse order of creation.
ScopedTestHost::~ScopedTestHost() { SetCurrentHost(previous_); }

}  // namespace loom
