// The process-wide host and the console host of programs without a window.
#include "platform/host.h"

#include "platform/codepage.h"

#include <fcntl.h>
#include <spawn.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

// Handed to posix_spawnp, so that started programs inherit this process's environment.
extern char** environ;

namespace loom {

// A virtual call to TickCount here would not reach an override, because the derived part of the
// object does not exist yet; the system count is read directly.
Host::Host() : lastPumpTick_(SystemTickCount()) {}

Host::~Host() = default;

LocalDateTime Host::Now() { return SystemNow(); }

uint32_t Host::TickCount() { return SystemTickCount(); }

// Reads the clock through the virtual TickCount, so a host with its own clock also decides when
// pumping is due.
void Host::CheckPumpClock() {
  uint32_t now = TickCount();
  // Unsigned difference: correct across the 49-day wrap of the tick count.
  if (now - lastPumpTick_ < kPumpPeriodMs) return;
  // Stored before pumping, so the time the handlers take counts towards the next period. Across
  // the wrap, a last tick of 4294967290 and a current one of 14 differ by 20, which is enough to
  // pump.
  lastPumpTick_ = now;
  PumpEvents();
}

namespace {

// Not owned; null stands for the built-in console host.
Host* currentHost = nullptr;

// Built at the first use and kept until the process ends, so the input it has read and its record
// of the output last from call to call.
ConsoleHost& BuiltInHost() {
  static ConsoleHost host;
  return host;
}

// One write may take only part of the text, so the loop goes on with the rest. On false, errno
// still tells the reason, which SetClipboardText relies on.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Starts program with args in workingFolder (unchanged when empty) and does not wait for it.
// A program that cannot be run, or a folder that cannot be entered, is reported as false.
bool Spawn(const std::string& program, const std::vector<std::string>& args,
           const std::string& workingFolder = {}) {
  // The pointers lead into program and args, which outlive the call; the list must end with a null
  // pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The folder change happens in the child only; this process stays where it is.
  bool ok = workingFolder.empty() ||
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0;
  pid_t pid = 0;
  // The posix_spawn functions return an error number directly, so success is 0. A program name
  // without a slash, such as xdg-open, is searched for in PATH.
  ok = ok && posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

}  // namespace

Host& CurrentHost() { return currentHost != nullptr ? *currentHost : BuiltInHost(); }

void SetCurrentHost(Host* host) { currentHost = host; }

void ConsoleHost::WriteMessage(std::string_view text) {
  if (silent_) return;
  std::string line = ForLocale(text);
  // The empty test must come first, since back() needs at least one character. An empty message
  // becomes a blank line.
  if (line.empty() || line.back() != '\n') line += '\n';
  WriteAll(STDERR_FILENO, line);
}

void ConsoleHost::ShowPlainMessage(std::string_view /*caption*/, std::string_view text) { WriteMessage(text); }

void ConsoleHost::ShowMessage(std::string_view /*caption*/, std::string_view text, MessageIcon /*icon*/) {
  WriteMessage(text);
}

bool ConsoleHost::AskOkCancel(std::string_view /*caption*/, std::string_view text, MessageIcon /*icon*/,
                              DefaultButton /*defaultButton*/) {
  WriteMessage(text);
  return true;
}

bool ConsoleHost::AskYesNo(std::string_view /*caption*/, std::string_view text, MessageIcon /*icon*/,
                           DefaultButton /*defaultButton*/) {
  WriteMessage(text);
  return true;
}

std::optional<std::string> ConsoleHost::InputBox(std::string_view caption, std::string_view prompt,
                                                 std::string_view defaultText, bool hideEcho) {
  // The terminal is opened directly because standard input may carry the clipboard data. O_CLOEXEC
  // keeps the descriptor out of started programs.
  int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  std::string question(caption);
  question += "\n";
  question += prompt;
  // A default for a hidden answer is not shown, and further down it is not filled in either.
  if (!defaultText.empty() && !hideEcho) {
    question += " [";
    question += defaultText;
    question += "]";
  }
  question += ": ";
  WriteAll(tty, ForLocale(question));

  termios saved{};
  bool restore = false;
  if (hideEcho && tcgetattr(tty, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Set only when echo was really turned off, so the terminal is put back just when it was
    // changed.
    restore = tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
  }
  std::string answer;
  bool gotLine = false;
  char c = 0;
  while (true) {
    ssize_t n = ::read(tty, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // End of input or an error leaves gotLine false, so characters typed without a Return are
    // dropped.
    if (n <= 0) break;
    if (c == '\n') {
      gotLine = true;
      break;
    }
    answer += c;
  }
  if (restore) {
    tcsetattr(tty, TCSAFLUSH, &saved);
    // The user's Return was not echoed, so the cursor is still on the question's line.
    WriteAll(tty, "\n");
  }
  ::close(tty);
  if (!gotLine) return std::nullopt;  // end of input: cancelled
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (LocaleIsUtf8()) answer = Utf8ToWindows1252(answer);
  // Return alone picks the default. With hidden input it gives an empty text, which callers can
  // tell from a cancelled box.
  if (answer.empty() && !hideEcho) answer = std::string(defaultText);
  return answer;
}

void ConsoleHost::ShowErrorReportDialog(const ErrorReportView& report) { WriteMessage(report.message); }

std::string ConsoleHost::GetClipboardText() {
  if (!stdinRead_) {
    // Set before reading, so a read that fails or is stopped is not tried again.
    stdinRead_ = true;
    char buffer[65536];
    while (!StopReadingInput()) {
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) stdinError_ = IoCodeFromErrno(errno);
      if (n <= 0) break;
      stdinText_.append(buffer, static_cast<size_t>(n));
    }
  }
  return stdinText_;
}

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;

// FNV-1a over the bytes. The unsigned char keeps bytes from 0x80 up from being sign-extended
// before the exclusive or.
uint64_t HashBytes(std::string_view bytes) {
  uint64_t hash = kFnvOffset;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

// After "ab", the text "abcd" writes only "cd", and "ab" again writes nothing; "xy" does not begin
// with "ab" and is written whole. The length and hash stand in for a copy of the earlier text.
void ConsoleHost::SetClipboardText(std::string_view text) {
  const bool continues = clipboardWritten_ > 0 && text.size() >= clipboardWritten_ &&
                         HashBytes(text.substr(0, clipboardWritten_)) == clipboardHash_;
  clipboardError_ = 0;
  if (!WriteAll(STDOUT_FILENO, continues ? text.substr(clipboardWritten_) : text)) {
    clipboardError_ = IoCodeFromErrno(errno);
    return;
  }
  clipboardWritten_ = text.size();
  clipboardHash_ = HashBytes(text);
}

int ConsoleHost::ClipboardInputStream() const { return STDIN_FILENO; }
int ConsoleHost::ClipboardOutputStream() const { return STDOUT_FILENO; }

// True means only that xdg-open was started, not that the link opened.
bool ConsoleHost::OpenUrl(std::string_view url) { return Spawn("xdg-open", {std::string(url)}); }

bool ConsoleHost::StartProgram(std::string_view path, const std::vector<std::string>& args,
                               std::string_view workingFolder) {
  return Spawn(std::string(path), args, std::string(workingFolder));
}

}  // namespace loom
