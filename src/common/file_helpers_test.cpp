// Tests of the file helpers.
#include "common/file_helpers.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace loom {
namespace {

// Checks the file helpers against real files in temporary folders, and the error texts against a
// table of codes. Several cases look a file up under a different letter case from the one it was
// written with, so they depend on the platform layer matching names without regard to case. The
// last code and the last message outlive a single call, so a check of them has to come before the
// next helper call that could replace them.
TEST(FileHelpersTest, IoErrorTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{2, "File not found"},
               {3, "Invalid path or file name"},
               {4, "Too many open files"},
               {5, "File access denied"},
               {6, "Invalid file handle"},
               {8, "Insufficient memory"},
               {100, "Attempt to read past end of file"},
               {101, "Disk write error (may be full)"},
               {102, "File not prepared for operation (RC=102)"},
               {105, "File not prepared for operation (RC=105)"},
               {150, "Disk is write-protected"},
               {152, "Drive not ready"},
               {156, "Disk seek error"},
               {158, "Sector not found"},
               {159, "Out of paper"},
               {160, "Device not ready"},
               {161, "Device read fault"},
               {162, "Hardware failure"},
               {216, "General protection fault"},
               // Other codes are the system's error numbers, shown with the system's words.
               {17, "Return code = 17 (File exists)"},
               {21, "Return code = 21 (Is a directory)"},
               {27, "Return code = 27 (File too large)"},
               {40, "Return code = 40 (Too many levels of symbolic links)"},
               {999999, "Return code = 999999"},
               {0, "Return code = 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IoErrorText(c.code), c.text);
    EXPECT_EQ(LastIoCode(), c.code);
    // The call without an argument reads the code recorded by the first expectation, so it must
    // stay after it.
    EXPECT_EQ(IoErrorText(), c.text);
  }
}

TEST(FileHelpersTest, MakeBackupCopy) {
  TempFolder tmp;
  tmp.Write("my.dir/Report.txt", "new");
  tmp.Write("my.dir/Report.bak", "old");
  // The backup takes its base name from this spelling and not from the one on disk, hence
  // report.bak below.
  std::string name = tmp / "my.dir/report.TXT";
  EXPECT_TRUE(MakeBackupCopy(name));
  EXPECT_EQ(name, tmp / "my.dir/report.bak");
  EXPECT_EQ(tmp.Read("my.dir/report.bak"), "new");  // the older backup was replaced
  // Reading report.bak alone would not show a leftover Report.bak beside it, so the folder is
  // searched for a second entry.
  FileSearch backups;
  ASSERT_EQ(backups.First(tmp / "my.dir/*.bak", kFaAnyFile), 0);
  EXPECT_EQ(backups.Next(), kIoNoMoreFiles);  // one backup only
  EXPECT_FALSE(FileExists(tmp / "my.dir/Report.txt"));

  tmp.Write("archive.tar.gz", "x");  // the base name ends at the first dot
  name = tmp / "archive.tar.gz";
  EXPECT_TRUE(MakeBackupCopy(name));
  EXPECT_EQ(name, tmp / "archive.bak");

  name = "";
  EXPECT_FALSE(MakeBackupCopy(name));
  EXPECT_EQ(LastIoCode(), 3);
  name = tmp / "missing.txt";
  EXPECT_FALSE(MakeBackupCopy(name));
  EXPECT_EQ(LastIoCode(), 2);
  // The name is set only after a successful rename, so a refusal leaves it untouched.
  EXPECT_EQ(name, tmp / "missing.txt");
  // The device exists and is no folder, so it passes the missing-file check and is stopped by the
  // regular-file one with code 5.
  name = "/dev/null";  // never renamed
  EXPECT_FALSE(MakeBackupCopy(name));
  EXPECT_EQ(LastIoCode(), 5);
}

TEST(FileHelpersTest, DeleteIfExists) {
  TempFolder tmp;
  tmp.Write("Error.txt", "x");
  DeleteIfExists(tmp / "error.txt");
  EXPECT_FALSE(FileExists(tmp / "Error.txt"));
  DeleteIfExists(tmp / "error.txt");  // nothing there: ignored
  DeleteIfExists("");
  DeleteIfExists(tmp.Path());  // a folder is left alone
  EXPECT_TRUE(FolderExists(tmp.Path()));
}

TEST(FileHelpersTest, OpenTextRead) {
  TempFolder tmp;
  tmp.Write("Script.txt", "line\r\n");
  File file;
  bool isOpen = false;
  EXPECT_TRUE(OpenTextRead(file, tmp / "SCRIPT.TXT", isOpen, true));
  EXPECT_TRUE(isOpen);
  // Other.txt was never created, yet the message is not "File not found": the flag is tested
  // before the name is tried.
  EXPECT_FALSE(OpenTextRead(file, "Other.txt", isOpen, true));
  EXPECT_EQ(LastFileMessage(), "File Other.txt is already open");
  CloseText(file, isOpen);
  EXPECT_FALSE(isOpen);
  EXPECT_FALSE(file.IsOpen());
  CloseText(file, isOpen);  // closing twice is harmless

  // The same File object is used again after closing, and a failed open must leave the flag clear.
  EXPECT_FALSE(OpenTextRead(file, tmp / "none.txt", isOpen, false));
  EXPECT_EQ(LastFileMessage(), "File not found");
  EXPECT_FALSE(isOpen);
}

}  // namespace
}  // namespace loom
