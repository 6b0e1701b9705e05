// Manual reading commands and SetFromFile.
#include "engine/manual_read.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/file_helpers.h"
#include "common/numbers.h"
#include "common/search_path.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/record_reader.h"
#include "platform/files.h"
#include "platform/host.h"

namespace loom {

namespace {

// While Nested is set, CurrentCommand keeps the code it already holds, so a command run inside
// another one does not replace the outer command's code.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

bool Has(std::string_view letters, char letter) { return letters.find(letter) != std::string_view::npos; }

// The number shown differs by caller: ReadFor passes the count it was asked for, ReadUntil the
// size its result would reach with one more byte.
std::string ExceedsMaximum(int64_t count) {
  return "Byte count (" + IntegerText(count) + ") exceeds maximum of " + IntegerText(kMaxManualReadBytes) +
         " characters";
}

// True while there is an input file to take bytes from (not "None", not closed).
bool HaveInputFile() { return EngineState.InputOpen && !InputIsNone(); }

}  // namespace

std::string ReadEOF() {
  EnterCommand(kCmdReadEOF);
  return EngineState.EndOfDataOn ? "Y" : "N";
}

bool ReadNext() {
  EnterCommand(kCmdReadNext);
  bool delivered = ReadNextData();
  // Data is cleared here only when nothing was delivered; after a delivery it stays as
  // ReadNextData left it.
  if (!delivered) EngineState.Data.clear();
  return delivered;
}

std::string ReadFor(std::string_view count, std::string_view mode) {
  EnterCommand(kCmdReadFor);
  std::optional<int64_t> wanted = ReadWholeNumber(count);
  if (!wanted) RaiseCommandError(kCatParameter, "Non-numeric byte count: " + std::string(count), {count, mode});
  // The mode is matched before the early returns below, so a bad mode raises even for a count of 0
  // or for the input "None".
  char readMode = MatchSingleOption(mode, kReadForOptions);
  std::string result;
  // This must come before the casts to size_t, where a count such as -4 would turn into a huge
  // one.
  if (*wanted <= 0) return result;
  if (*wanted > kMaxManualReadBytes) RaiseCommandError(kCatParameter, ExceedsMaximum(*wanted), {count, mode});
  if (InputIsNone()) return result;

  // With 3 bytes left and 5 wanted, taken is 3: Relaxed returns those 3 bytes, otherwise the error
  // names both numbers.
  size_t taken = TakeInputBytes(static_cast<size_t>(*wanted), result);
  if (taken < static_cast<size_t>(*wanted) && readMode != 'R') {
    RaiseCommandError(kCatUnexpectedEof2,
                      "Reached end of file before reading " + IntegerText(*wanted) + " bytes\r\n" +
                          IntegerText(static_cast<int64_t>(taken)) + " bytes were actually read",
                      {count, mode});
  }
  return result;
}

std::string ReadUntil(std::string_view delimiter, std::string_view controls) {
  EnterCommand(kCmdReadUntil);
  if (delimiter.empty()) RaiseCommandError(kCatParameter, "No delimiter specified", {delimiter, controls});
  std::string letters = MatchOptionWords(controls, kReadUntilOptions);
  std::string result;
  if (InputIsNone()) return result;

  Host& host = CurrentHost();
  const size_t length = delimiter.size();
  size_t matched = 0;  // delimiter bytes matched so far
  while (true) {
    int byte = NextInputByte();
    if (byte < 0) {
      // The flag is set before the choice between returning and raising, so a script that handles
      // the error still sees the end.
      SetEndOfData(true);
      if (Has(letters, 'R')) return result;
      RaiseCommandError(kCatUnexpectedEof, "Reached end of file before finding delimiter", {delimiter, controls});
    }
    // The test precedes the append, so exactly 2048000000 bytes are allowed and the next one
    // raises with 2048000001.
    if (result.size() >= static_cast<size_t>(kMaxManualReadBytes)) {
      RaiseCommandError(kCatReadBufferExceeded, ExceedsMaximum(static_cast<int64_t>(result.size()) + 1),
                        {delimiter, controls});
    }
    result.push_back(static_cast<char>(byte));
    // A differing byte sends the match back to the start without being tried as its first byte.
    if (static_cast<char>(byte) == delimiter[matched]) {
      // For "ab" in "aabxab" the counter goes 1, 0, 0, 0, 1, 2, so the match ends at the sixth
      // byte.
      if (++matched == length) break;
    } else {
      matched = 0;
    }
    host.ProcessMessages();
    // A stop returns the bytes as they are, including the start of a delimiter matched so far, and
    // leaves EndOfData alone.
    if (EngineState.StopRequested) return result;
  }
  // A full match is always the last length bytes of result, so cutting the tail removes exactly
  // the delimiter.
  if (!Has(letters, 'I')) result.resize(result.size() - length);
  return result;
}

void Rewind(std::string_view count) {
  EnterCommand(kCmdRewind);
  std::optional<int64_t> back = ReadWholeNumber(count);
  if (!back) {
    RaiseCommandError(kCatParameter, "Non-numeric value specified for number of bytes to rewind", {count});
  }
  if (!HaveInputFile()) {
    SetEndOfData(false);
    return;
  }
  // The magnitude as unsigned, so that the most negative count cannot overflow.
  uint64_t distance = *back < 0 ? uint64_t{0} - static_cast<uint64_t>(*back) : static_cast<uint64_t>(*back);
  int64_t current = std::min(EngineState.BytesIn, EngineState.BytesRead);
  int64_t position = 0;
  // From position 10, a count of 4 gives 6, while 0, 10 and 100 fail this test and keep position
  // 0.
  if (distance != 0 && distance < static_cast<uint64_t>(current)) {
    position = current - static_cast<int64_t>(distance);
  }
  SeekInput(position);
  // In an empty file position 0 already equals the size, so the flag is set there.
  SetEndOfData(position >= EngineState.InputFileSize);
}

bool SetFromFile(std::string& result, std::string_view fileName, std::string_view mode) {
  EnterCommand(kCmdSetFromFile);
  std::string name(fileName);  // result may be the variable that holds the name
  std::string letters = MatchOptionWords(mode, kSetFromFileOptions);
  // Text is the default only when no word was given: "Clean" alone leaves letters without T, and
  // the bytes stay whole.
  if (letters.empty()) letters = "T";
  const bool text = Has(letters, 'T');
  if (text && Has(letters, 'B')) {
    RaiseCommandError(kCatParameter, "File must be either Text or Binary", {name, mode});
  }

  // Clearing waits until the mode has been checked, so a parameter error leaves the caller's
  // variable untouched.
  result.clear();
  std::string found = FindOnSearchPath(name);
  if (found.empty() || FolderExists(found)) return false;
  File file;
  if (file.Open(found, File::Mode::kRead) != 0) return false;

  std::string content;
  while (true) {
    size_t before = content.size();
    // The buffer grows by a full block, then shrinks to the bytes read. A short block does not end
    // the loop; only a read of 0 bytes does.
    content.resize(before + kSetFromFileBlock);
    std::optional<size_t> got = file.Read(content.data() + before, kSetFromFileBlock);
    if (!got) RaiseEngineError(kCatFileProblem, "Could not read " + file.Name(), IoErrorText(file.LastCode()));
    content.resize(before + *got);
    if (*got == 0) break;
    // A text ends at its first NUL or Ctrl-Z; nothing after it is needed.
    if (text && std::find_if(content.begin() + static_cast<std::ptrdiff_t>(before), content.end(),
                             [](char c) { return c == '\0' || c == '\x1A'; }) != content.end()) {
      break;
    }
  }
  if (text) {
    // The explicit length 2 is needed because the set begins with NUL, which would otherwise end
    // the literal at once.
    size_t end = content.find_first_of(std::string_view("\0\x1A", 2));
    if (end != std::string::npos) content.resize(end);
    if (Has(letters, 'C')) {
      size_t first = content.find_first_not_of("\r\n");
      if (first == std::string::npos) {
        content.clear();
      } else {
        // Only the ends are cut: "\r\nab\r\ncd\r\n" becomes "ab\r\ncd". The tail goes first, which
        // leaves the index first valid.
        content.erase(content.find_last_not_of("\r\n") + 1);
        content.erase(0, first);
      }
    }
  }
  result = std::move(content);
  return true;
}

}  // namespace loom
