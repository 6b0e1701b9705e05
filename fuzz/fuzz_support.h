// Shared pieces of the fuzz targets: a host that shows nothing, a scratch home folder, fresh
// engine records for every input, and the splitting of one fuzz input into several texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loom::fuzz {

// The byte that separates the texts of one input (the unit separator, 0x1F). It cannot occur
// inside a text; every other byte, NUL included, can.
inline constexpr char kFieldSeparator = '\x1F';

// Splits data into exactly count texts at the first count - 1 separators; the last text takes
// the rest (separators included), and missing texts are empty.
std::vector<std::string> SplitFields(std::string_view data, size_t count);

// The input as a byte string.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Makes the engine ready for one input: the first call creates a scratch home folder and puts
// a silent host in place; every call empties the scratch folder, puts EngineInfo and EngineState
// back to the desktop program's start values, closes every engine file and releases any
// compiled script. Values may hold 1 MB, and the host stops a run (as a Cancel would) once it
// holds more than 512 MB.
void StartRun();

// The scratch folder (ending in "/"), which is also the home folder.
const std::string& Scratch();

// Writes a file of the scratch folder and returns its full name. Aborts when it cannot.
std::string WriteScratchFile(std::string_view name, std::string_view content);

// The number of plain messages and error reports the silent host has swallowed.
size_t MessagesShown();

// After this many event pumps of a run (one every 256 script lines or records) the silent host
// requests a stop, as a Cancel button would; 0, the default, never stops.
void SetPumpBudget(size_t pumps);

}  // namespace loom::fuzz
