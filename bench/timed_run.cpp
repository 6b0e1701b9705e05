// Runs one program and reports its wall time and peak memory, for the workload benchmark.
//
//   loom_timed_run [-i IN] [-o OUT] [-e ERR] -- PROGRAM [ARGS...]
//
// Standard input comes from IN (default /dev/null), standard output and standard error go to
// OUT and ERR (default: inherited). The program is started directly, never through a shell.
// When it has ended, one line goes to file descriptor 3 when that is open, else to standard
// error: "<wall seconds> <peak resident KiB> <exit status>". The peak covers the program and the
// children it waited for. loom_timed_run exits with the program's status (128 + the signal
// number when a signal ended it).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace loom {
namespace {

// Makes fd refer to path opened with flags; in the child only.
void Redirect(const char* path, int flags, int fd) {
  if (path == nullptr) return;
  int opened = open(path, flags, 0644);
  if (opened < 0 || dup2(opened, fd) < 0) {
    std::fprintf(stderr, "loom_timed_run: %s: %s\n", path, std::strerror(errno));
    _exit(127);
  }
  close(opened);
}

int Main(int argc, char** argv) {
  const char* input = "/dev/null";
  const char* output = nullptr;
  const char* errors = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 < argc && (arg == "-i" || arg == "-o" || arg == "-e")) {
      (arg == "-i" ? input : arg == "-o" ? output : errors) = argv[++i];
      continue;
    }
    i = argc;
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: loom_timed_run [-i IN] [-o OUT] [-e ERR] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  // The report goes to descriptor 3 when the caller opened it, so that it never mixes with the
  // program's own output.
  bool reportOn3 = fcntl(3, F_GETFD) != -1;

  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("loom_timed_run: fork");
    return 125;
  }
  if (child == 0) {
    Redirect(input, O_RDONLY, 0);
    Redirect(output, O_WRONLY | O_CREAT | O_TRUNC, 1);
    Redirect(errors, O_WRONLY | O_CREAT | O_TRUNC, 2);
    if (reportOn3) close(3);
    execvp(argv[i], argv + i);
    std::fprintf(stderr, "loom_timed_run: cannot start %s: %s\n", argv[i], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("loom_timed_run: wait4");
      return 125;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* report = reportOn3 ? fdopen(3, "w") : stderr;
  std::fprintf(report, "%.6f %ld %d\n", seconds, usage.ru_maxrss, exitStatus);
  std::fflush(report);
  return exitStatus;
}

}  // namespace
}  // namespace loom

int main(int argc, char** argv) { return loom::Main(argc, argv); }
