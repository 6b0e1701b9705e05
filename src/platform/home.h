// The home folder (LOOM_HOME, the user's data folder of an installed copy, or the program's
// folder), the installed data folder, the files an installation ships, and the program's time
// stamp.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace loom {

// The folder under the user's data folder that an installed copy uses as its home folder.
inline constexpr std::string_view kInstalledHomeName = "dataloom";
// Where an installation keeps what it ships, relative to its program folder ("bin/").
inline constexpr std::string_view kInstalledDataRelative = "../share/dataloom/";

// What the home folder rule looks at, gathered so that the rule can be tried without a process
// environment. Empty texts are unset values.
struct THomeEnvironment {
  std::string loomHome;       // LOOM_HOME
  std::string programFolder;  // the folder of the running program file, ending in "/"
  std::string xdgDataHome;    // XDG_DATA_HOME
  std::string userHome;       // HOME, else the account's home folder
};

// The home folder that the environment gives, ending in "/": LOOM_HOME when it is set; else, for
// an installed copy (InstalledDataFolderOf the program folder is not empty), the folder
// "dataloom/" in XDG_DATA_HOME when that is an absolute name, else in "~/.local/share/"; else the
// program folder. Checks nothing and creates nothing. Empty only when an installed copy finds
// neither an absolute XDG_DATA_HOME nor a user home folder.
std::string ChooseHomeFolder(const THomeEnvironment& environment);

// The installed data folder of a program folder: programFolder + "../share/dataloom/" written
// without the "..", ending in "/", when that exists as a folder; empty otherwise (the build tree,
// a copy unpacked by hand). Whether the folder can be written plays no part: root writes anywhere.
std::string InstalledDataFolderOf(std::string_view programFolder);

// The home folder, ending in "/", from ChooseHomeFolder for this process. The home folder of an
// installed copy is created (with its parents, mode 0700) at the first call when it is missing.
// Taken once, at the first call.
const std::string& HomeFolder();

// Empty when the home folder can be used; otherwise the message that tells why not: LOOM_HOME is
// set, not empty, and names no existing folder; or the home folder of an installed copy could not
// be found or created. A program shows it and ends (LoomRun with status 2) before it reads or
// writes anything in the home folder.
std::string HomeFolderProblem();

// Replaces the home folder (a "/" is added when missing); an empty text makes the next call of
// HomeFolder look again. For tests and start-up code.
void SetHomeFolder(const std::string& folder);

// The full name of the running program file (empty when the system does not tell).
std::string ProgramFile();
// The folder of the running program file, ending in "/".
std::string ProgramFolder();
// Makes ProgramFolder give the folder instead (a "/" is added when missing), so that tests can
// stand for an installed copy; an empty text gives back the running program's folder. The home
// folder is not looked for again (SetHomeFolder("") does that).
void SetProgramFolder(const std::string& folder);

// The installed data folder of this process (InstalledDataFolderOf its program folder), or empty
// when the program is not an installed copy. Nothing is ever written there.
std::string InstalledDataFolder();

// The folder the programs were installed to ("bin/", ending in "/") for an installed copy; empty
// otherwise.
std::string InstalledProgramFolder();

// Where a file that the installation ships (a help file, a sample, the logo) is read from: the
// home folder + name when that exists (the user's own copy wins), else the installed data folder
// + name when that exists, else the home folder + name (which does not exist).
std::string ShippedFile(std::string_view name);

// The same for a program that the installation ships (LoomScan): the home folder, else the
// folder the programs were installed to, else the home folder + name.
std::string ShippedProgram(std::string_view name);

// The user's Documents folder, ending in "/": XDG_DOCUMENTS_DIR from the environment, else from
// "user-dirs.dirs" in XDG_CONFIG_HOME (default "~/.config/"), when it names an existing folder;
// else the user's home folder. Empty when there is no user home folder either.
std::string DocumentsFolder();

// DocumentsFolder for the given values: the environment's XDG_DOCUMENTS_DIR, the contents of the
// user-dirs.dirs file ("$HOME" in it is the user home) and the user home folder.
std::string ChooseDocumentsFolder(std::string_view environmentValue, std::string_view userDirsFile,
                                  std::string_view userHome);

// The last-write date and time of the running program file.
LocalDateTime ProgramTimeStamp();

}  // namespace loom
