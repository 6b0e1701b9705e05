// Tests of the file layer: case-insensitive names, attributes, wildcard search, file I/O.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// EEXIST stands for the values without a mapping of their own: IoCodeFromErrno must hand it back
// unchanged.
TEST(FilesTest, ErrnoCodes) {
  struct Case {
    int err, code;
  } cases[] = {{ENOENT, 2},   {ENOTDIR, 3}, {EINVAL, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},  {ENFILE, 4},
               {EACCES, 5},   {EPERM, 5},   {EBADF, 6},  {ENOMEM, 8},       {ENOSPC, 101}, {EROFS, 150},
               {EIO, 162},    {EEXIST, EEXIST}};
  for (const Case& c : cases) {
    // Names the errno value in a failure report, since all the cases share one EXPECT line.
    SCOPED_TRACE(c.err);
    EXPECT_EQ(IoCodeFromErrno(c.err), c.code);
  }
}

// Each part of a path is resolved on its own, so the cases mix exact, differently cased and
// missing parts. In "data/New.txt" the folder becomes "Data" while "New.txt" matches nothing and
// stays as typed. With "missing/x.txt" the first part already fails, so the rest is left alone
// too. A trailing separator must survive, and an empty name must stay empty.
TEST(FilesTest, ResolvesNamesIgnoringCase) {
  TempFolder tmp;
  tmp.Write("Data/Sub Folder/Input File.TXT", "x");
  tmp.Write("Data/caf\xe9.txt", "y");
  const std::string& base = tmp.Path();
  struct Case {
    std::string given, expected;
  } cases[] = {
      {base + "Data/Sub Folder/Input File.TXT", base + "Data/Sub Folder/Input File.TXT"},
      {base + "data/sub folder/input file.txt", base + "Data/Sub Folder/Input File.TXT"},
      {base + "DATA\\SUB FOLDER\\INPUT FILE.txt", base + "Data/Sub Folder/Input File.TXT"},
      {base + "DATA/CAF\xc9.TXT", base + "Data/caf\xe9.txt"},  // Windows-1252 letters too
      // A new file in an existing folder: the folder takes its on-disk case, the name stays.
      {base + "data/New.txt", base + "Data/New.txt"},
      {base + "missing/x.txt", base + "missing/x.txt"},
      {base + "data/sub folder/", base + "Data/Sub Folder/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(ResolveExistingName(c.given), c.expected);
  }
}

// Needs a file system that tells letter case apart, because both files must exist side by side.
// "A.txt" equals neither name exactly and matches both when case is ignored, so it stays as given
// and names no file. "A.TXT" is still found, because an exact name is taken before any lookup that
// ignores case.
TEST(FilesTest, AmbiguousCaseMatchIsNotGuessed) {
  TempFolder tmp;
  tmp.Write("a.txt", "1");
  tmp.Write("A.TXT", "2");
  EXPECT_EQ(ResolveExistingName(tmp / "A.txt"), tmp / "A.txt");
  EXPECT_FALSE(FileExists(tmp / "A.txt"));
  EXPECT_TRUE(FileExists(tmp / "A.TXT"));
}

TEST(FilesTest, Attributes) {
  TempFolder tmp;
  std::string file = tmp.Write("Report.txt", "12345");
  tmp.Write("Folder/.hidden", "");
  EXPECT_EQ(FileAttributes(file), static_cast<int>(kFaArchive));
  EXPECT_EQ(FileAttributes(tmp / "folder"), static_cast<int>(kFaDirectory));
  // Masked, because a hidden regular file carries the archive bit as well; the plain comparisons
  // above work only where a single bit is expected.
  EXPECT_EQ(FileAttributes(tmp / "Folder/.hidden") & static_cast<int>(kFaHidden), static_cast<int>(kFaHidden));
  EXPECT_EQ(FileAttributes(tmp / "nothing"), -1);
  EXPECT_TRUE(FileExists(tmp / "REPORT.TXT"));
  EXPECT_FALSE(FileExists(tmp / "Folder"));
  EXPECT_TRUE(FolderExists(tmp / "FOLDER/"));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_TRUE(IsRegularFile(file));
  // /dev/null separates the two questions: it exists and is not a folder, so FileExists accepts
  // it, yet it is no regular file and reports the system bit.
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_TRUE(FileExists("/dev/null"));
  EXPECT_EQ(FileAttributes("/dev/null") & static_cast<int>(kFaSysFile), static_cast<int>(kFaSysFile));

  std::optional<FileInfo> info = GetFileInfo(tmp / "report.TXT");
  ASSERT_TRUE(info);
  // The name comes back in its on-disk case although the query was spelled "report.TXT".
  EXPECT_EQ(info->name, file);
  EXPECT_EQ(info->size, 5u);
  // A loose lower bound: it shows that the local time was really filled in without depending on
  // the clock of the machine.
  EXPECT_GE(info->modified.year, 2020);

  int code = 0;
  // Both names are missing, but the code tells how far the path got: 2 when only the last part is
  // absent, 3 when the folder before it is absent as well.
  EXPECT_FALSE(GetFileInfo(tmp / "nothing.txt", &code));
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(GetFileInfo(tmp / "no folder/nothing.txt", &code));
  EXPECT_EQ(code, 3);
}

// The pattern must cover the whole name: "*a*b" takes "xxaxxb" but not "xxaxxbc", where a "c" is
// left over. "*" may match nothing, while "?" needs exactly one character, so "d?ta" rejects
// "dta". "d?ta.*" matches "data" through the rule for a ".*" ending. Brackets are ordinary
// characters, so "[ab]" does not match "a".
TEST(FilesTest, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README", true},       {"*.*", "a.b.c", true},      {"*.txt", "DATA.TXT", true},
      {"*.txt", "data.txt.bak", false}, {"d?ta.*", "Data.csv", true}, {"d?ta.*", "data", true},
      {"d?ta", "dta", false},        {"*a*b", "xxaxxb", true},     {"*a*b", "xxaxxbc", false},
      {"?", "", false},              {"*", "", true},              {"a*", "A", true},
      {"\xe9*", "\xc9t\xe9", true},  {"report", "REPORT", true},   {"[ab]", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " ~ " << c.name);
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches);
  }
}

TEST(FilesTest, SearchListsMatchesInNameOrder) {
  TempFolder tmp;
  for (const char* name : {"b.txt", "A.TXT", "c.csv", "a2.txt", ".dot.txt", "noext"}) tmp.Write(name, "");
  // Gives the search a folder whose name fits the pattern, so that only the attribute mask can
  // keep it out.
  tmp.Write("sub.txt/inner", "");  // a folder that matches *.txt

  auto collect = [](const std::string& pattern, uint32_t mask) {
    std::vector<std::string> names;
    FileSearch search;
    // The usual loop: Current may be read only while the last First or Next returned 0, so the
    // code is tested before each name is taken.
    for (int code = search.First(pattern, mask); code == 0; code = search.Next()) names.push_back(search.Current().name);
    return names;
  };
  // Mask 0 leaves out hidden entries and folders, which drops ".dot.txt" and "sub.txt". The order
  // is by byte value: "A" (0x41) comes before "a" (0x61), so "A.TXT" stands ahead of "a2.txt".
  EXPECT_EQ(collect(tmp / "*.txt", 0), (std::vector<std::string>{"A.TXT", "a2.txt", "b.txt"}));
  // With every attribute allowed the hidden file and the folder appear too, and "." (0x2E) sorts
  // before the letters.
  EXPECT_EQ(collect(tmp / "*.TXT", kFaAnyFile),
            (std::vector<std::string>{".dot.txt", "A.TXT", "a2.txt", "b.txt", "sub.txt"}));
  EXPECT_EQ(collect(tmp / "*.*", 0), (std::vector<std::string>{"A.TXT", "a2.txt", "b.txt", "c.csv", "noext"}));
  // The final "/" of the folder is cut off so that the backslash is the only separator before the
  // pattern.
  EXPECT_EQ(collect(tmp.Path().substr(0, tmp.Path().size() - 1) + "\\B.*", 0), (std::vector<std::string>{"b.txt"}));

  FileSearch search;
  EXPECT_EQ(search.First(tmp / "*.xyz", kFaAnyFile), 2);
  // The same object is used again without Close: each First must start afresh, whatever the
  // previous search returned.
  EXPECT_EQ(search.First(tmp / "nofolder/*.txt", kFaAnyFile), 3);
  EXPECT_EQ(search.First(tmp / "*.csv", kFaAnyFile), 0);
  EXPECT_EQ(search.Current().name, "c.csv");
  EXPECT_EQ(search.Next(), 18);
}

// The current folder belongs to the whole process, so it is changed only around First and put back
// before the result is checked. A failed check on the code therefore cannot leave later tests in
// the wrong folder. Reading Current afterwards also shows that the match does not depend on the
// folder still being current.
TEST(FilesTest, SearchWithoutFolderUsesTheCurrentFolder) {
  TempFolder tmp;
  tmp.Write("one.dat", "");
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
  FileSearch search;
  int code = search.First("*.DAT", 0);
  ASSERT_EQ(::chdir(saved), 0);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(search.Current().name, "one.dat");
}

TEST(FilesTest, ReadAndWriteFiles) {
  TempFolder tmp;
  std::string bytes("line 1\r\n\0\xff\x97 end", 14);
  EXPECT_EQ(WriteWholeFile(tmp / "Out.bin", bytes), 0);
  int code = -1;
  EXPECT_EQ(ReadWholeFile(tmp / "OUT.BIN", &code), bytes);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(ReadWholeFile(tmp / "none.bin", &code));
  EXPECT_EQ(code, 2);
  EXPECT_EQ(WriteWholeFile(tmp / "no/such/folder.txt", "x"), 2);

  File file;
  EXPECT_EQ(file.Open(tmp / "out.bin", File::Mode::kAppend), 0);
  EXPECT_EQ(file.Name(), tmp / "Out.bin");  // appends to the existing file, whatever the case
  EXPECT_EQ(file.Write("+"), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(tmp.Read("Out.bin"), bytes + "+");

  EXPECT_EQ(file.Open(tmp / "Out.bin", File::Mode::kRead), 0);
  EXPECT_EQ(file.Size(), bytes.size() + 1);
  EXPECT_EQ(file.Seek(8), 0);
  char buffer[4];
  EXPECT_EQ(file.Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0\xff", 2));
  EXPECT_EQ(file.Position(), 10u);
  file.Close();

  // A folder cannot be opened as a file, and the code says it is a folder.
  EXPECT_EQ(file.Open(tmp.Path(), File::Mode::kRead), EISDIR);
  EXPECT_FALSE(file.IsOpen());
}

TEST(FilesTest, ReadErrorIsNotTheEndOfTheFile) {
  // Reading this process's memory at offset 0 (never mapped) fails with EIO: the read must
  // report the error, not an empty read.
  File file;
  // Opening succeeds; the failure comes only with the read, which is what this test needs.
  ASSERT_EQ(file.Open("/proc/self/mem", File::Mode::kRead), 0);
  char buffer[16];
  std::optional<size_t> got = file.Read(buffer, sizeof buffer);
  EXPECT_FALSE(got.has_value());
  // 162 is the code that IoCodeFromErrno gives for EIO.
  EXPECT_EQ(file.LastCode(), 162);
}

TEST(FilesTest, RenameRemoveAndCreateFolder) {
  TempFolder tmp;
  tmp.Write("Old.txt", "x");
  // The source is found ignoring case, while the target matches nothing and so keeps the spelling
  // given.
  EXPECT_EQ(RenameFile(tmp / "OLD.TXT", tmp / "New.txt"), 0);
  EXPECT_TRUE(FileExists(tmp / "New.txt"));
  EXPECT_FALSE(FileExists(tmp / "Old.txt"));
  EXPECT_EQ(RemoveFile(tmp / "new.TXT"), 0);
  // The second removal finds nothing left and must report 2, not success.
  EXPECT_EQ(RemoveFile(tmp / "new.TXT"), 2);
  EXPECT_EQ(CreateFolder(tmp / "Made"), 0);
  EXPECT_TRUE(FolderExists(tmp / "made"));
}

// The names of the process's own streams lead into /proc, directly or through links; they must
// never be taken for files that can be renamed.
TEST(FilesTest, ProcessStreamNames) {
  TempFolder tmp;
  tmp.Write("plain.txt", "x");
  ASSERT_EQ(::symlink("/proc/self/fd/1", (tmp / "out").c_str()), 0);
  // A relative link is read from the folder that holds it, so "chain" leads to "out" and from
  // there into /proc: links have to be followed step by step.
  ASSERT_EQ(::symlink("out", (tmp / "chain").c_str()), 0);
  ASSERT_EQ(::symlink("plain.txt", (tmp / "toplain").c_str()), 0);
  // Two links that point at each other have no end. The lookup must still return, and the answer
  // is false because no step lies in /proc.
  ASSERT_EQ(::symlink("loop2", (tmp / "loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (tmp / "loop2").c_str()), 0);
  struct Case {
    std::string name;
    bool stream;
  } cases[] = {
      {"/proc/self/fd/1", true},  {"/dev/fd/1", true},        {tmp / "out", true},
      {tmp / "OUT", true},        {tmp / "chain", true},      {tmp / "plain.txt", false},
      {tmp / "toplain", false},   {tmp / "missing", false},   {tmp / "loop1", false},
      {"/dev/null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsProcessStreamName(c.name), c.stream);
  }
  struct stat st;
  // Whether /dev/stdout is a link depends on the system, so it is checked only where it is one.
  if (::lstat("/dev/stdout", &st) == 0 && S_ISLNK(st.st_mode)) {
    EXPECT_TRUE(IsProcessStreamName("/dev/stdout"));
  }
}

TEST(FilesTest, DescriptorsStreamsAndTheNamelessCopy) {
  TempFolder folder;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  File regular, pipeEnd, device;
  ASSERT_EQ(regular.Open(folder.Write("a.txt", "abc"), File::Mode::kRead), 0);
  ASSERT_EQ(pipeEnd.OpenDescriptor(fds[0], "Clipboard"), 0);
  ASSERT_EQ(device.Open("/dev/null", File::Mode::kRead), 0);
  struct Case {
    const char* name;
    File& file;
    bool stream;
  };
  const Case cases[] = {{"a regular file", regular, false}, {"a pipe", pipeEnd, true}, {"a device", device, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.file.IsStream(), c.stream);
  }
  EXPECT_EQ(pipeEnd.Name(), "Clipboard");
  EXPECT_TRUE(regular.ReadyToRead());
  // A pipe is ready when its writer wrote or went away, not while it waits for it.
  EXPECT_FALSE(pipeEnd.ReadyToRead());
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(pipeEnd.ReadyToRead());
  char byte = 0;
  EXPECT_EQ(pipeEnd.Read(&byte, 1), std::optional<size_t>(1));
  ::close(fds[1]);
  EXPECT_TRUE(pipeEnd.ReadyToRead());
  EXPECT_EQ(pipeEnd.Read(&byte, 1), std::optional<size_t>(0));
  // The copy of a descriptor closes alone: the descriptor itself stays open.
  pipeEnd.Close();
  EXPECT_EQ(::close(fds[0]), 0);
  File closed;
  EXPECT_EQ(closed.OpenDescriptor(fds[0], "Clipboard"), 6);

  // The nameless file takes what is written and gives it back, and is seen in no folder.
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", folder.Path().c_str(), 1);
  File copy;
  ASSERT_EQ(copy.OpenAnonymous(), 0);
  EXPECT_EQ(copy.Write("stream bytes"), 0);
  EXPECT_EQ(copy.Seek(7), 0);
  char back[5] = {};
  EXPECT_EQ(copy.Read(back, 5), std::optional<size_t>(5));
  EXPECT_EQ(std::string(back, 5), "bytes");
  FileSearch search;
  EXPECT_EQ(search.First(folder / "*", kFaAnyFile), 0);
  EXPECT_EQ(search.Current().name, "a.txt");
  EXPECT_EQ(search.Next(), kIoNoMoreFiles);
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// A stream handed over in non-blocking mode is read and written as a blocking one would be.
TEST(FilesTest, NonBlockingStreamsWait) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  for (int fd : fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  File in, out;
  ASSERT_EQ(in.OpenDescriptor(fds[0], "in"), 0);
  ASSERT_EQ(out.OpenDescriptor(fds[1], "out"), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  // More than a pipe holds: the writer waits for the reader, the reader for the writer.
  const std::string data(1 << 20, 'd');
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(out.Write(data), 0);
    out.Close();
  });
  std::string got;
  char buffer[65536];
  while (true) {
    std::optional<size_t> n = in.Read(buffer, sizeof buffer);
    ASSERT_TRUE(n.has_value()) << in.LastCode();
    if (*n == 0) break;
    got.append(buffer, *n);
  }
  writer.join();
  EXPECT_EQ(got.size(), data.size());
}

TEST(FilesTest, LockFilesGoWithTheirLocks) {
  TempFolder folder;
  const std::string name = folder / ".~Job-Log.txt.lock";
  FileLock first;
  FileLock second;
  ASSERT_EQ(first.Acquire(name), 0);
  EXPECT_TRUE(FileExists(name));
  EXPECT_EQ(second.Acquire(name), kIoLocked);
  EXPECT_FALSE(second.IsHeld());
  first.Release();
  EXPECT_FALSE(FileExists(name));
  EXPECT_EQ(second.Acquire(name), 0);
  second.Release();
  // A lock file left by a task that died is taken over, and goes when its new lock does.
  folder.Write(".~Job-Log.txt.lock", "");
  {
    FileLock taker;
    EXPECT_EQ(taker.Acquire(name), 0);
  }
  EXPECT_FALSE(FileExists(name));
  // A lock whose file was deleted under it (its holder released it) is no lock on the name.
  File stale;
  ASSERT_EQ(stale.Open(folder.Write(".~Other.lock", ""), File::Mode::kRead), 0);
  EXPECT_TRUE(stale.IsStillNamed());
  ASSERT_EQ(RemoveFile(folder / ".~Other.lock"), 0);
  EXPECT_FALSE(stale.IsStillNamed());
  folder.Write(".~Other.lock", "");
  EXPECT_FALSE(stale.IsStillNamed());
}

TEST(FilesTest, HomeFolder) {
  TempFolder tmp;
  SetHomeFolder("");
  ::setenv("LOOM_HOME", tmp.Path().c_str(), 1);
  EXPECT_EQ(HomeFolder(), tmp.Path());
  EXPECT_EQ(HomeFolderProblem(), "");
  // A LOOM_HOME that names no folder is a problem that names it; it is never replaced silently.
  ::setenv("LOOM_HOME", (tmp / "missing").c_str(), 1);
  EXPECT_EQ(HomeFolderProblem(), "The home folder named by LOOM_HOME does not exist: " + tmp / "missing");
  tmp.Write("file", "x");
  ::setenv("LOOM_HOME", (tmp / "file").c_str(), 1);
  EXPECT_EQ(HomeFolderProblem(), "The home folder named by LOOM_HOME is not a folder: " + tmp / "file");
  // Set but empty, or not set: the program's folder.
  ::setenv("LOOM_HOME", "", 1);
  SetHomeFolder("");
  EXPECT_EQ(HomeFolderProblem(), "");
  std::string home = HomeFolder();
  EXPECT_EQ(home.back(), '/');
  EXPECT_TRUE(FileExists(home + "files_test"));
  ::unsetenv("LOOM_HOME");
  SetHomeFolder(tmp.Path().substr(0, tmp.Path().size() - 1));
  EXPECT_EQ(HomeFolder(), tmp.Path());
  SetHomeFolder("");
  EXPECT_GE(ProgramTimeStamp().year, 2020);
}

}  // namespace
}  // namespace loom
