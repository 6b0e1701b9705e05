// LoomTool: the desktop converter's start and end.
#pragma once

namespace loom {

// Runs LoomTool: --help and --version print and end (no display needed); otherwise the main
// window runs until it closes. Returns the exit status: that of the task after which the window
// closed itself (/CS, /CA), else 0.
int RunLoomTool(int argc, char** argv);

}  // namespace loom
