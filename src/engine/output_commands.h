// The commands that write to the output file: Output, OutEnd, OutNull, Outruler, OutFile.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace loom {

// The record end of the output type: CR LF for TEXT, LF for TEXTLF, CR for TEXTCR, one NUL
// for BINARY. Any other type (DELIMITED) raises the internal error "OutEnd" (category 19)
// with the type's number as detail.
std::string_view RecordEnd();

// Writes text followed by the record end, leaving CurrentCommand alone: the line writer of
// OutEnd, OutNull, Outruler, OutCSV's Done and Odb. Raises what WriteOutput and RecordEnd raise
// (the text is written before the record end is looked at).
void WriteOutputLine(std::string_view text);

// Output: writes text as it is, without a line end. Nothing is written when the output is
// "None" or the text is empty; otherwise BytesOut and $BytesOutCount grow by its length.
// Passes on the writer's file errors. Sets CurrentCommand to Output unless Nested.
void Output(std::string_view text);

// OutEnd: writes text followed by the record end. Sets CurrentCommand to OutEnd unless Nested.
void OutEnd(std::string_view text);

// OutEnd of a line given as parts (texts of variables), written one after another straight into
// the output buffer: sets CurrentCommand as OutEnd does and gives true when the output type has a
// record end and the line with it fits in the output buffer as it stands (WriteOutputLineParts,
// output.h); false, with nothing written, otherwise: the caller then joins the parts and calls
// OutEnd. size is the parts' total length. At most kOutEndPartsInPlace parts.
inline constexpr int kOutEndPartsInPlace = 8;
bool OutEndInPlace(std::span<const std::string* const> parts, size_t size);

// OutNull: writes the record end alone. Sets CurrentCommand to OutNull unless Nested.
void OutNull();

// Outruler: writes a column ruler as long as text ("----+----1----+----2..." repeated), then
// the text with every character below 32 shown as "^" (so tabs and line ends keep the
// columns), each as one line. An empty text gives the ruler "----+-- OutRuler Null --+----"
// followed by an empty line. Sets CurrentCommand to Outruler unless Nested.
void Outruler(std::string_view text);

// OutFile: closes the current output (handing clipboard output to the clipboard at once, and
// deleting the fallback output file when nothing was written to it) and opens name with mode
// ("New" or "Append") as a task opens its output: a leading "+" appends, "None" writes nothing, "Clipboard" goes to the
// clipboard. Raises category 7 "File name cannot be null" for an empty name, category 15
// "Could not test fallback output file" when the fallback file cannot be tested or removed,
// and the closing and opening errors of the output file; a mode that is not a single option
// of "New Append" fails before anything is closed. Sets CurrentCommand to OutFile unless
// Nested.
void OutFile(std::string_view name, std::string_view mode);

}  // namespace loom
