// Tests of the fault-injecting file layer: each operation fails as armed, only for the file
// named, after the calls skipped, as often as asked, and never once the faults are disarmed.
#include "platform/fault_injection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

TEST(FaultInjectionTest, EachOperationFailsWithItsCode) {
  TempFolder tmp;
  tmp.Write("a.txt", "abc");
  struct Case {
    FileOperation operation;
    int error;
    int code;  // the IoErrorText code the file layer reports
  };
  const Case cases[] = {
      {FileOperation::kOpen, EACCES, 5},  {FileOperation::kRead, EIO, 162},    {FileOperation::kWrite, ENOSPC, 101},
      {FileOperation::kClose, EIO, 162},  {FileOperation::kRename, EROFS, 150}, {FileOperation::kRemove, EPERM, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    ScopedFileFaults faults({{c.operation, "a.txt", c.error}});
    int code = 0;
    switch (c.operation) {
      case FileOperation::kOpen:
        code = File().Open(tmp / "a.txt", File::Mode::kRead);
        break;
      case FileOperation::kRead: {
        File file;
        ASSERT_EQ(file.Open(tmp / "a.txt", File::Mode::kRead), 0);
        char buffer[8];
        EXPECT_FALSE(file.Read(buffer, sizeof buffer).has_value());
        code = file.LastCode();
        break;
      }
      case FileOperation::kWrite:
      case FileOperation::kClose: {
        File file;
        ASSERT_EQ(file.Open(tmp / "a.txt", File::Mode::kAppend), 0);
        code = c.operation == FileOperation::kWrite ? file.Write("d") : (file.Write("d"), file.Close());
        EXPECT_FALSE(file.IsOpen() && c.operation == FileOperation::kClose);
        break;
      }
      case FileOperation::kRename:
        code = RenameFile(tmp / "a.txt", tmp / "b.txt");
        break;
      case FileOperation::kRemove:
        code = RemoveFile(tmp / "a.txt");
        break;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(faults.Injected(), 1);
  }
  // Nothing was renamed or removed, and a failed write wrote nothing.
  EXPECT_EQ(tmp.Read("a.txt"), "abcd");
}

TEST(FaultInjectionTest, OnlyTheNamedFileAfterTheSkippedCalls) {
  TempFolder tmp;
  tmp.Write("out.txt", "");
  tmp.Write("sub/out.txt", "");
  tmp.Write("about.txt", "");
  {
    ScopedFileFaults faults({{FileOperation::kWrite, "out.txt", ENOSPC, 1, 2}});
    File other;
    ASSERT_EQ(other.Open(tmp / "about.txt", File::Mode::kWrite), 0);  // "about.txt" is not "out.txt"
    EXPECT_EQ(other.Write("x"), 0);
    File file;
    ASSERT_EQ(file.Open(tmp / "sub/out.txt", File::Mode::kWrite), 0);
    EXPECT_EQ(file.Write("1"), 0);    // skipped
    EXPECT_EQ(file.Write("2"), 101);  // fails twice
    EXPECT_EQ(file.Write("3"), 101);
    EXPECT_EQ(file.Write("4"), 0);    // then works again
    EXPECT_EQ(faults.Injected(), 2);
  }
  EXPECT_EQ(tmp.Read("sub/out.txt"), "14");
  {
    ScopedFileFaults faults({{FileOperation::kOpen, "", EMFILE, 0, -1}});  // every file, every time
    EXPECT_EQ(File().Open(tmp / "about.txt", File::Mode::kRead), 4);
    EXPECT_EQ(File().Open(tmp / "out.txt", File::Mode::kRead), 4);
    EXPECT_FALSE(ReadWholeFile(tmp / "out.txt").has_value());
  }
  EXPECT_EQ(File().Open(tmp / "about.txt", File::Mode::kRead), 0);  // disarmed with its scope
}

// ReplaceWholeFile, which the settings store writes through, never leaves a file half written.
TEST(FaultInjectionTest, ReplaceWholeFileKeepsTheOldContentOnFailure) {
  TempFolder tmp;
  const std::string name = tmp.Write("set.ini", "old");
  ::chmod(name.c_str(), 0640);
  const FileOperation operations[] = {FileOperation::kOpen, FileOperation::kWrite, FileOperation::kClose,
                                      FileOperation::kRename};
  for (FileOperation operation : operations) {
    SCOPED_TRACE(static_cast<int>(operation));
    ScopedFileFaults faults({{operation, "set.ini.~tmp", ENOSPC}});
    EXPECT_NE(ReplaceWholeFile(name, "new content"), 0);
    EXPECT_EQ(faults.Injected(), 1);
    EXPECT_EQ(tmp.Read("set.ini"), "old");
    EXPECT_FALSE(FileExists(ReplacementName(name)));
  }
  EXPECT_EQ(ReplaceWholeFile(name, "new"), 0);
  EXPECT_EQ(tmp.Read("set.ini"), "new");
  struct stat st;
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the mode survives the replacement

  // A link stays a link to the replaced file; a new file is created.
  ASSERT_EQ(::symlink(name.c_str(), (tmp / "link.ini").c_str()), 0);
  EXPECT_EQ(ReplaceWholeFile(tmp / "link.ini", "via link"), 0);
  EXPECT_EQ(tmp.Read("set.ini"), "via link");
  ASSERT_EQ(::lstat((tmp / "link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReplaceWholeFile(tmp / "fresh.ini", "x"), 0);
  EXPECT_EQ(tmp.Read("fresh.ini"), "x");
  if (::geteuid() != 0) {  // root may write anything
    ::chmod(name.c_str(), 0440);
    EXPECT_EQ(ReplaceWholeFile(name, "refused"), 5);
    EXPECT_EQ(tmp.Read("set.ini"), "via link");
  }
}

}  // namespace
}  // namespace loom
