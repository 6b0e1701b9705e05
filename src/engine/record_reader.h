// The current input file: its 16,384-byte read buffer, the record reader for the five input
// types, and the byte-level access that manual reading and bookmarks share with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "platform/files.h"

namespace loom {

// Size of the read buffer: text records cost one block read per this many bytes. A pipe gives
// up to its own capacity (64 KB by default) per read, so this is larger than that: reading a
// stream then costs one read (and one readiness check) per pipe-full, not four.
inline constexpr size_t kReadBufferSize = 131072;
// Longest text-type record; one more data byte is the category 11 error.
inline constexpr size_t kMaxRecordLength = 2048000;

// ---- The current input ----------------------------------------------------------------------
// The reader owns one open file at a time. EngineState.InputOpen is true while it holds one. Every function that reads raises a File problem error (category 15, "Could not read "
// + EngineState.ActualIFN) when the system reports a read error: a failed read is never taken
// for the end of the file.

// Whether the task's script may move back in its input (it has a Rewind or a Bookmark line). A
// stream input is then read through a private temporary copy (nameless, gone when the input is
// closed), so that SeekInput can return to what it delivered before; otherwise a stream is read
// as it comes, in constant memory.
void SetInputMayMoveBack(bool mayMoveBack);

// Makes file (open for reading) the current input, after closing any previous one. The buffer
// is emptied; counters and records are the caller's (OpenInputFile). A stream whose script may
// move back gets its copy here; raises category 15 ("Could not keep a temporary copy of " +
// ActualIFN) when it cannot be made.
void AttachInputFile(File file);
// Marks the input as "None": no file, one pseudo-record. Closes any open file.
void AttachNoInput();
// Closes the current input file, if any, and forgets the "None" mark.
void CloseInputFile();
// True while the input is "None".
bool InputIsNone();
// True while the input is a stream (a pipe, a terminal, a FIFO, a device): its size is unknown
// and InputFileSize counts what it has delivered so far. Before a read of it that would wait, the
// output and the log are written out (a failure there raises as FlushOutputFile and FlushLog).
bool InputIsStream();

// ---- Records ---------------------------------------------------------------------------------

// The task runner's read: lets the host process pending events, raises "Processing cancelled"
// (category 1) when a stop was requested, otherwise ReadNextData; a stop requested while that
// read waited is raised too when the read found the end, instead of ending the input quietly.
bool ReadNextRecord();

// Delivers the next record into EngineState.Data by EngineState.InputType and returns true, or
// returns false at the end of the input. Raises ReadLines by one before reading (so after the
// read that finds the end, ReadLines is one more than the records delivered); moves the old Data
// to PrevData; keeps BytesIn, BytesRead and EndOfData. For "None" it delivers the word "None"
// once without touching ReadLines. A text record longer than kMaxRecordLength raises category 11.
bool ReadNextData();

// ---- Bytes (manual reading, bookmarks) -------------------------------------------------------
// These take what the buffer still holds first, then read the file. Every byte taken adds one
// to BytesIn; every byte the file delivers adds one to BytesRead. None of them changes
// EndOfData. With no input file they take nothing.

// The next byte (0..255), taken; -1 at the end of the input.
int NextInputByte();
// The next byte without taking it (it stays in the buffer); -1 at the end of the input.
int PeekInputByte();
// Appends up to count bytes to out and returns how many were taken (fewer only at the end of
// the input). Large counts are read straight from the file into out, in pieces.
size_t TakeInputBytes(size_t count, std::string& out);
// True when no byte is left to take (may read one block ahead to find out).
bool InputAtEnd();
// Positions the input at offset (from the start of the file; below 0 counts as 0): the buffer is
// emptied and BytesIn and BytesRead both become offset. A stream is positioned in its copy (read
// on up to offset when it has not delivered that much yet). Raises category 15 when the file
// cannot be positioned (a stream without a copy).
void SeekInput(int64_t offset);

// The number of a decoded file type (DELIMITED 1, TEXT 2, TEXTLF 3, TEXTCR 4, BINARY 5), and the
// kind of a number (false for a number outside 1..5). EngineState.InputType holds the kind and
// EngineState.OutputType the kind's letter.
int FileTypeNumber(InputKind kind);
bool FileTypeKind(int number, InputKind& kind);

// Adds one to a counter held as decimal text, such as ReadLines, by AddIntegerTexts's rule
// (an empty text counts as 0); raises as AddIntegerTexts does when the text is not a number.
void IncrementCounterText(std::string& counter);

}  // namespace loom
