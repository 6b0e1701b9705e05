// The task's output file: how its name is resolved, New and Append opening with the single
// backup copy, the clipboard and "None" outputs, buffered writing with the byte counts, and
// closing.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace loom {

// The temporary file that stands for the clipboard as output; it lives in the home folder.
inline constexpr std::string_view kClipboardOutputFile = "Clipboard-Out.txt";

// The full name an output name is written under: empty stays empty; a name with a folder is
// used as it is (separators made "/"); any other name goes into TEngineInfo.DefaultOutputFolder,
// or into the home folder when TEngineInfo.UseDefaultOutputFolder is false.
std::string ResolveOutputName(std::string_view name);

// "ParseOut.txt" in the home folder: the output used when a name holds wildcard characters.
std::string FallbackOutputName();

// The backup name of a full output name: the name up to and including the last "." of its
// file-name part, then "bak"; the name + ".bak" when the file-name part has no ".". A "." in a
// folder name is never used.
std::string BackupName(std::string_view fullName);

// The temporary file a replaced output is written under until it is closed: ".~" + the file's
// name + ".tmp", in the same folder. Its extension begins with "~", so no input search takes it.
std::string TemporaryOutputName(std::string_view fullName);

// The full name OpenOutputFile would give an output name in the New mode ("None" for no
// output), without opening anything: the start checks and the input search compare it.
std::string PlannedOutputName(std::string_view name);

// Opens the task's output. mode is matched as a single option of "New Append" (category 7 when
// it is not one); a leading "+" on the name also asks for appending. Sets ActualOFN,
// AppendingOutput, ClipboardOutput and OutputOpen; "None" (any case, or an empty name) means no
// output at all. "Clipboard" is the host's clipboard stream when it has one (LoomRun's standard
// output: ActualOFN kClipboardStreamName, written as the task goes, continued by every later
// opening), otherwise kClipboardOutputFile in the home folder, handed over when the engine
// closes. When not appending, the output is written under TemporaryOutputName (with the
// permissions of the file it replaces) and takes its name when it is closed, the existing
// regular file then becoming its backup (an older backup is replaced); the old output and its
// backup stay untouched until then. A new file gets the name exactly as given, never the name
// of another file that differs in letter case. A link is written through to its target (the
// target is backed up beside itself); special files (devices, FIFOs) and the process's own
// streams are written as they are, with no backup. Appending writes in place; to a TEXT, TEXTLF
// or TEXTCR file whose last byte is code 26 it writes over that byte. Any open output is closed
// first. Raises category 15 ("Could not delete the existing copy of ..." when the older backup
// is the open input, "Could not rename ... to ..." when it is a folder, "Could not create ...").
void OpenOutputFile(std::string_view name, std::string_view mode);

// True when the output name was "None": writes are dropped.
bool OutputIsNone();

// Writes bytes to the output as they are (nothing for "None" or an empty text) and adds their
// number to BytesOut and BytesOutCount. Writes are buffered. Raises category 15 ("Could not
// write to " + ActualOFN, the system's message and "Output may be incomplete") when the file
// refuses them (a full disk, a device error), and category 19 when no output is open.
void WriteOutput(std::string_view bytes);

// WriteOutput(text) then WriteOutput(recordEnd), with BytesOutCount written once when both go
// through (a failure of the second still leaves it counting the first). recordEnd is not empty.
void WriteOutputLineBytes(std::string_view text, std::string_view recordEnd);

// WriteOutputLineBytes of the parts joined (size bytes in all) and recordEnd, copying the parts
// straight into the output buffer, when an output is open and the line fits in the buffer as it
// stands: true. Otherwise false, with nothing written and nothing counted (also for "None").
// recordEnd is one byte or two. The parts may hold $BytesOutCount: they are copied before it
// changes.
bool WriteOutputLineParts(std::span<const std::string* const> parts, size_t size, std::string_view recordEnd);

// Writes out what is buffered for the output, keeping it open (nothing when none is open).
// Raises category 15 ("Could not write to " + ActualOFN) when the file refuses it. The task
// runner calls it before it closes the processing log, so that a failed final write is reported
// and logged like a failed step instead of surfacing only when the engine closes.
void FlushOutputFile();

// What failed when the output was closed: its final write (writeFailed), or putting a replaced
// output in place (headline: "Could not delete the existing copy of ...", "Could not rename ...
// to ..."); code is the IoErrorText code, 0 when nothing failed.
struct TOutputCloseFailure {
  std::string headline;
  int code = 0;
  bool writeFailed = false;
  explicit operator bool() const { return code != 0; }
};

// Closes the output file, writing out what is buffered, and puts a replaced output in place
// (after a failed write too: the partial output is kept, as one written in place would be).
// Raises category 15 when that fails. Harmless when no output is open. The clipboard is not
// touched (CloseEngine hands it over).
void CloseOutputFile();

// The same without raising: returns what failed, for CloseEngine, which finishes its other steps
// before it reports.
TOutputCloseFailure CloseOutputFileQuietly();
[[noreturn]] void RaiseOutputWriteError(int code);
[[noreturn]] void RaiseOutputCloseError(const TOutputCloseFailure& failure);

// Closes the output without putting it in place: the temporary file of a replaced output is
// removed, and the old output and its backup stay as they were. For a task refused after the
// output was opened (its log cannot be created).
void AbandonOutputFile();

// Abandons the output and forgets the "None" and clipboard marks, as at program start (tests
// and ResetEngineFiles).
void DiscardOutput();

// What failed when clipboard output was handed over: the IoErrorText code of reading the output
// file back, or of the clipboard not taking the text (LoomRun's clipboard is standard output,
// which can be full or closed); both 0 when nothing failed.
struct TClipboardHandOver {
  int readBackCode = 0;
  int handOverCode = 0;
  explicit operator bool() const { return readBackCode != 0 || handOverCode != 0; }
};

// When the output was the clipboard: reads the (closed) output file back and replaces the
// host's clipboard text with it. Returns what failed (RaiseClipboardError reports it). Nothing
// happens when the output was not the clipboard.
TClipboardHandOver HandOverClipboardOutput();
// Category 15: "Could not re-open clipboard temporary file" when the file could not be read
// back, else "Could not hand the output over to the clipboard"; the system's message as detail.
[[noreturn]] void RaiseClipboardError(const TClipboardHandOver& failure);

}  // namespace loom
