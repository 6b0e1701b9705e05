// Manual reading: ReadEOF, ReadNext, ReadFor, ReadUntil, Rewind, which let a script take the
// input itself, and SetFromFile, which loads a whole file into a variable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

// The largest byte count ReadFor accepts and ReadUntil collects.
inline constexpr int64_t kMaxManualReadBytes = 2048000000;

// SetFromFile reads its file in blocks of this many bytes.
inline constexpr size_t kSetFromFileBlock = 32767;

// All of these work on the record reader's current input (engine/record_reader.h): its read
// buffer, BytesIn, BytesRead, EndOfData and the "None" mark, so that records, manual reads,
// Rewind and Bookmark can be mixed freely. Each sets CurrentCommand to its own code.

// ReadEOF: "Y" when EndOfData is set, else "N".
std::string ReadEOF();

// ReadNext: reads the next record into Data as the record reader does (ReadLines raised,
// PrevData, EndOfData as for a record) and returns whether one was delivered; at the end of the
// input Data becomes empty. Raises what the record reader raises.
bool ReadNext();

// ReadFor: takes count bytes of the input and returns them. mode is a single option of
// "Strict Relaxed". A count of 0 or less, or the input "None", gives the empty text. EndOfData
// is not changed. Raises, showing count and mode:
//   category 7 "Non-numeric byte count: " + count (an empty count included);
//   the single-option errors of mode;
//   category 7 "Byte count (" + n + ") exceeds maximum of 2048000000 characters";
//   category 5 "Reached end of file before reading " + n + " bytes" CR LF + taken + " bytes
//     were actually read", when the input ends first and mode is Strict (the bytes stay taken).
// In Relaxed mode a short read returns what was taken.
std::string ReadFor(std::string_view count, std::string_view mode);

// ReadUntil: takes bytes one at a time until the delimiter has been taken, and returns them
// without the delimiter (with it under Include). controls holds words of "Include Exclude
// Strict Relaxed". The delimiter is matched byte by byte with one counter that falls back to
// the delimiter's start on a differing byte, and the differing byte is not tried again as the
// delimiter's first byte: "ab" is not found in "aab". Between bytes the host may process its
// events; when a stop has been requested, reading ends there and what was taken is returned.
// The input "None" gives the empty text. Raises, showing delimiter and controls:
//   category 7 "No delimiter specified";
//   the option-word errors of controls;
//   category 12 "Byte count (" + n + ") exceeds maximum of 2048000000 characters";
//   category 4 "Reached end of file before finding delimiter" when the input ends first and
//     Relaxed is not given (EndOfData is set either way; Relaxed returns what was taken).
std::string ReadUntil(std::string_view delimiter, std::string_view controls);

// Rewind: moves the input back by |count| bytes from the smaller of BytesIn and BytesRead, to
// the start of the file when count is 0 or reaches past it. The read buffer is emptied, BytesIn
// and BytesRead both become the new position, and EndOfData is set when the position is the end
// of the file (cleared otherwise). Data, PrevData and ReadLines are kept. For the input "None"
// only EndOfData is cleared. Raises category 7 "Non-numeric value specified for number of bytes
// to rewind" (an empty count included), and category 15 when the file cannot be positioned.
void Rewind(std::string_view count);

// SetFromFile: result := the content of fileName (found along the search path) and true.
// mode holds words of "Text Binary Clean"; none means Text. With Text the content ends before
// the first byte 0 or 26, and with Text and Clean every CR and LF is then removed from both
// ends; without Text (Binary, or Clean alone) the bytes stay whole. A file that cannot be found
// or opened (a folder included) gives result empty and false, with no error. Raises category 7
// "File must be either Text or Binary" (showing the name and the mode) for both Text and
// Binary, the option-word errors of mode, and category 15 "Could not read " + name when the
// system reports a read error.
bool SetFromFile(std::string& result, std::string_view fileName, std::string_view mode);

}  // namespace loom
