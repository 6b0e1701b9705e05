// The script executor: runs one step of the compiled script line by line, carries out the
// flow-control commands itself and hands every other command to its handler (script/dispatch.h).
#pragma once

#include <cstdint>

namespace loom {

// Runs one step of the compiled script: 0 for Main (every line outside the sections and
// Procedures, in file order), or the command code of Config, TaskInit, FileInit, FileDone or
// TaskDone (the lines of the first such section; nothing when there is none). Before every line
// the host processes its messages; when StopRequested is set the run stops after the current
// line and "Processing cancelled" (category 1) is raised. Raises every error and flow-control
// exception of the commands (EParse, EParseStop, ENextFile, ENextRecord, ENextStep) to the
// caller. At the End of the Config section the Config check runs (script/config.h).
void RunStep(uint8_t stepCode);

}  // namespace loom
