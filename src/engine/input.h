// The input side of a task: the type words, which matching files may be read, making a file
// the current input, and moving through the files that match the input specification.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// The temporary file that stands for the clipboard as input; it lives in the home folder.
inline constexpr std::string_view kClipboardInputFile = "Clipboard-Inp.txt";
// ActualIFN and ActualOFN of the clipboard when the host makes it a stream (LoomRun's standard
// input and output): no file stands for it.
inline constexpr const char* kClipboardStreamName = "Clipboard";

// The number of a file type word, ignoring case: "DELIMITED" 1, "TEXT" 2, "TEXTLF" 3,
// "TEXTCR" 4, "BINARY" 5; 0 for anything else.
int DecodeFileType(std::string_view word);

// Whether a file matched by the input specification may be read. Refuses (and says why in
// EngineState.RefusalReason, "?" when it is accepted) the output file when testOutput is set
// ("previous output file"; the output that OpenEngine is about to open counts too), the
// processing log and the error file ("log file"), names whose first extension is "BAK" or
// starts with "~" ("backup file (BAK or ~* extension)"), and folders ("folder"). Names are
// compared ignoring case, after making them full and following links.
bool IsUsableInputFile(std::string_view name, bool testOutput);

// The full name the output is about to be opened under, which IsUsableInputFile refuses in place
// of ActualOFN while OpenEngine searches its matches before the output is open (ActualOFN is only
// set once the output opens, so a failed search leaves it as it was). Empty: use ActualOFN.
void SetPendingOutputName(std::string name);

// Makes name the current input: "None" (or empty, any case) for no input file, "Clipboard" (any
// case) for the host's clipboard stream (ActualIFN kClipboardStreamName) or, when the host has
// none, its clipboard text copied into kClipboardInputFile in the home folder, a name without a
// folder from the home folder. A stream (also a FIFO or device named) starts with EndOfData off
// and InputFileSize 0. Resets Data, PrevData, BytesIn, BytesRead, the buffer,
// Rounding and EndOfData, and sets ActualIFN, InputFileSize and InputFileBytes. Raises category
// 15: "Could not open " + ActualIFN, "Cannot create temporary clipboard file " + name.
void OpenInputFile(std::string_view name);

// Starts the file search over a specification with wildcards or a ";" list (for OpenEngine).
// Returns 0 and leaves the first match current, or the search's error code.
int StartInputSearch(std::string_view specification);
// The full name of the next usable match of the search (the current match first when
// includeCurrent is set), or empty when none is left (the search is then ended).
std::string NextUsableMatch(bool includeCurrent);
// Ends the file search, if one is running.
void EndInputSearch();

// Moves to the next usable file that matches the specification and opens it (true), or returns
// false when none is left or the specification had no wildcards and no list.
bool NextInputFile();

}  // namespace loom
