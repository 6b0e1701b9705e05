// The home folder (the program file's folder, or LOOM_HOME) and the program's time stamp.
#pragma once

#include <string>

#include "platform/clock.h"

namespace loom {

// The folder of the running program file, ending in "/". The environment variable LOOM_HOME,
// when it is set and not empty, replaces it. Taken once, at the first call.
const std::string& HomeFolder();

// Empty when the home folder can be used; otherwise the message that tells why not: LOOM_HOME
// is set, not empty, and names no existing folder. A program shows it and ends (LoomRun with
// status 2) before it reads or writes anything in the home folder.
std::string HomeFolderProblem();

// Replaces the home folder (a "/" is added when missing); an empty text makes the next call of
// HomeFolder look again. For tests and start-up code.
void SetHomeFolder(const std::string& folder);

// The last-write date and time of the running program file.
LocalDateTime ProgramTimeStamp();

}  // namespace loom
