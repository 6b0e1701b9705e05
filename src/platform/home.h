// The home folder (the program file's folder, or LOOM_HOME) and the program's time stamp.
#pragma once

#include <string>

#include "platform/clock.h"

namespace loom {

// The folder of the running program file, ending in "/". The environment variable LOOM_HOME,
// when it names an existing folder, replaces it. Taken once, at the first call.
const std::string& HomeFolder();

// Replaces the home folder (a "/" is added when missing); an empty text makes the next call of
// HomeFolder look again. For tests and start-up code.
void SetHomeFolder(const std::string& folder);

// The last-write date and time of the running program file.
LocalDateTime ProgramTimeStamp();

}  // namespace loom
