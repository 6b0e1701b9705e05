// Opening and closing the engine around a task.
#pragma once

#include <string_view>

namespace loom {

// Prepares the engine for a task: runs the self-checks, resets the task fields of EngineState,
// decodes the input and output type words and the delimiter, expands the input specification
// (a name, a wildcard pattern, a ";" list, "Clipboard" or "None"), opens the first usable input
// file and then the output in the New mode, so that a task that cannot read its input leaves the
// output and its backup as they were. Sets EngineOpen and StepName "After Open Engine" when it
// completes. Raises category 15 or 19 on failure; it then leaves EngineOpen false,
// StopRequested true and LastErrorCategory as raised, with whatever it had opened closed again,
// so a later task can open the same files.
void OpenEngine(std::string_view inputSpecification, std::string_view outputName);

// Ends a task, in this order: closes the input, closes the output and puts it in place, hands clipboard output to the
// host's clipboard, frees the bookmarks and lookup tables, clears EngineOpen. Every step runs;
// a failed final write of the output (category 15, "Could not write to ..."), a replaced output
// that could not be put in place, or a clipboard
// file that cannot be read back (category 15) is raised afterwards. ErrorRaised,
// LastErrorCategory, the names and the counters keep their values.
void CloseEngine();

// Closes every file of the engine (input, output, log) without reports, footers or clipboard
// hand-over, and ends the input search: the file state of program start. For tests and for a
// host that starts over.
void ResetEngineFiles();

}  // namespace loom
