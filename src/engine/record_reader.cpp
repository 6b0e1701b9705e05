// The record reader: one read buffer over the current input file, records for the five input
// types, and byte access for the manual reading commands.
#include "engine/record_reader.h"

#include <algorithm>
#include <cstring>

#include "common/file_helpers.h"
#include "common/numbers.h"
#include "engine/engine_info.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/output.h"
#include "platform/files.h"
#include "platform/host.h"

namespace loom {

namespace {

// The reading state that sits beside EngineState: the open descriptor and the buffer with its
// fill count and the position of the next byte to take. A stream (standard input, a pipe, a
// FIFO) is read as it comes; when the script may move back in it, everything it delivers is also
// kept in a private copy (the spool), from which a later read takes what was delivered before.
struct TInputReader {
  File file;
  bool noInput = false;
  bool stream = false;
  File spool;
  uint64_t spooled = 0;   // bytes in the spool: what the stream has delivered
  uint64_t position = 0;  // the spool's byte that the next read takes
  uint64_t received = 0;  // bytes the stream has delivered
  size_t fill = 0;
  size_t pos = 0;
  // The last search of the buffer for a dropped byte (dropByte: CR for TEXT, LF for TEXTCR)
  // found the first one at or after the reading position at dropAt (the end of the buffer's
  // content: none left). The reading position only moves forward through one filling of the
  // buffer, so while dropAt has not been passed no dropped byte lies before it. Text lines then
  // cost one search each (for the terminator), not two; ForgetBuffer forgets it with the
  // buffer's content.
  int dropByte = -1;  // -1: not searched
  const char* dropAt = nullptr;
  char buffer[kReadBufferSize];
};

TInputReader Reader;
bool MayMoveBack = false;

[[noreturn]] void RaiseReadError(int code) {
  if (code == kIoCancelled) ReportCancelled();  // a read that waited for its writer
  RaiseEngineError(kCatFileProblem, "Could not read " + EngineState.ActualIFN, IoErrorText(code));
}

[[noreturn]] void RaiseSpoolError(int code) {
  RaiseEngineError(kCatFileProblem, "Could not keep a temporary copy of " + EngineState.ActualIFN, IoErrorText(code));
}

// One read from the file or stream itself. Before a read of a stream that would wait for its
// writer, what the task has written so far goes out (output and log), so that the other end of a
// pipe sees each result as soon as the input for the next one is awaited.
size_t ReadSource(char* into, size_t size) {
  if (Reader.stream && !Reader.file.ReadyToRead()) {
    FlushOutputFile();
    FlushLog();
  }
  std::optional<size_t> got = Reader.file.Read(into, size);
  if (!got) RaiseReadError(Reader.file.LastCode());
  if (!Reader.stream) return *got;
  Reader.received += *got;
  // What the stream has delivered is as much of it as is known: a Rewind judges its end by it.
  EngineState.InputFileSize = static_cast<int64_t>(Reader.received);
  if (*got > 0 && Reader.spool.IsOpen()) {
    int code = Reader.spool.Seek(Reader.spooled);
    if (code == 0) code = Reader.spool.Write(std::string_view(into, *got));
    if (code != 0) RaiseSpoolError(code);
    Reader.spooled += *got;
    Reader.position = Reader.spooled;
  }
  return *got;
}

// One read from the spool, of bytes the stream delivered before.
size_t ReadSpool(char* into, size_t size) {
  size = static_cast<size_t>(std::min<uint64_t>(size, Reader.spooled - Reader.position));
  if (int code = Reader.spool.Seek(Reader.position)) RaiseReadError(code);
  std::optional<size_t> got = Reader.spool.Read(into, size);
  if (!got) RaiseReadError(Reader.spool.LastCode());
  Reader.position += *got;
  return *got;
}

// One read of up to size bytes. Raises on a read error.
size_t ReadSome(char* into, size_t size) {
  size_t got = Reader.spool.IsOpen() && Reader.position < Reader.spooled ? ReadSpool(into, size)
                                                                          : ReadSource(into, size);
  EngineState.BytesRead += static_cast<int64_t>(got);
  return got;
}

// Empties the buffer, and with it what is known about its content.
void ForgetBuffer() {
  Reader.pos = 0;
  Reader.fill = 0;
  Reader.dropByte = -1;
}

// Refills the used-up buffer with one block read. False at the end of the file.
bool Refill() {
  ForgetBuffer();
  if (!Reader.file.IsOpen()) return false;
  Reader.fill = ReadSome(Reader.buffer, kReadBufferSize);
  return Reader.fill > 0;
}

// Fills Data to the record limit with the bytes at from (in the buffer, the run that does not
// fit), puts the input position just past the byte that did not fit, and raises category 11.
[[noreturn, gnu::noinline]] void RaiseRecordTooLong(const char* from) {
  std::string& data = EngineState.Data;
  const size_t room = kMaxRecordLength - data.size();
  data.append(from, room);
  const size_t taken = static_cast<size_t>(from + room + 1 - (Reader.buffer + Reader.pos));
  Reader.pos += taken;
  EngineState.BytesIn += static_cast<int64_t>(taken);
  RaiseEngineError(kCatDataBufferExceeded,
                   "Input file line exceeded maximum length of " + IntegerText(kMaxRecordLength) + " characters",
                   "The line starts with these characters:\r\n" + DescribeParmValue(EngineState.Data));
}

// Appends the length data bytes at from (in the buffer) to Data; a run that does not fit under
// the record limit raises.
[[gnu::always_inline]] inline void AppendRun(const char* from, size_t length) {
  std::string& data = EngineState.Data;
  if (length > kMaxRecordLength - data.size()) RaiseRecordTooLong(from);
  data.append(from, length);
}

// The first byte equal to drop at or after from (a place in the buffer at or after the reading
// position), or the end of the buffer's content when there is none.
const char* NextDroppedByte(const char* from, char drop) {
  if (Reader.dropByte != static_cast<unsigned char>(drop) || Reader.dropAt < from) {
    const char* end = Reader.buffer + Reader.fill;
    const void* found = std::memchr(from, static_cast<unsigned char>(drop), static_cast<size_t>(end - from));
    Reader.dropAt = found != nullptr ? static_cast<const char*>(found) : end;
    Reader.dropByte = static_cast<unsigned char>(drop);
  }
  return Reader.dropAt;
}

// Appends the bytes of [from, to) (in the buffer) to Data, leaving out every byte equal to drop.
void AppendDroppingBytes(const char* from, const char* to, char drop) {
  while (from < to) {
    const char* dropped = std::min(NextDroppedByte(from, drop), to);
    AppendRun(from, static_cast<size_t>(dropped - from));
    if (dropped == to) break;
    from = dropped + 1;
  }
}

// The text reader's end of the input: the record collected so far is delivered when it is not
// empty and not shorter than RecLen.
bool EndTextInput(int64_t minLength) {
  SetEndOfData(true);
  if (!EngineState.Data.empty() && static_cast<int64_t>(EngineState.Data.size()) >= minLength) return true;
  EngineState.Data.clear();  // a short tail is skipped like any short record
  return false;
}

// Types 1 to 4. The buffer is searched for the terminator; the dropped byte (CR for TEXT and
// TEXTLF, LF for TEXTCR) is consumed wherever it stands.
[[gnu::always_inline]] inline bool ReadTextRecord() {
  char terminator = '\n';
  int drop = '\r';
  switch (EngineState.InputType) {
    case InputKind::Delimited:
      terminator = EngineState.DelimiterChar;
      drop = -1;
      break;
    case InputKind::TextCR:
      terminator = '\r';
      drop = '\n';
      break;
    default:
      break;
  }
  const int64_t minLength = EngineInfo.RecLen;  // 0 or less: no record is too short

  std::string& data = EngineState.Data;
  EngineState.PrevData.swap(data);
  data.clear();
  while (true) {
    if (Reader.pos == Reader.fill && !Refill()) return EndTextInput(minLength);
    const char* start = Reader.buffer + Reader.pos;
    const size_t left = Reader.fill - Reader.pos;
    const char* found = static_cast<const char*>(std::memchr(start, terminator, left));
    const size_t length = found != nullptr ? static_cast<size_t>(found - start) : left;
    if (drop >= 0 && NextDroppedByte(start, static_cast<char>(drop)) < start + length) {
      AppendDroppingBytes(start, start + length, static_cast<char>(drop));
    } else {
      AppendRun(start, length);
    }
    const size_t taken = length + (found != nullptr ? 1 : 0);
    Reader.pos += taken;
    EngineState.BytesIn += static_cast<int64_t>(taken);
    if (found == nullptr) continue;
    if (static_cast<int64_t>(data.size()) >= minLength) return true;
    data.clear();  // shorter than RecLen: skipped without notice
  }
}

// Raises a counter held as text by one in place when it is plain decimal (digits only, no
// leading zero, fewer than 18 digits: what AddIntegerTexts writes, and far from overflowing), and
// returns true; returns false and leaves any other text to AddIntegerTexts.
inline bool IncrementPlainCounter(std::string& counter) {
  const size_t size = counter.size();
  if (size - 1 >= 17) return false;  // empty, or too long to raise here
  char* digits = counter.data();
  if (digits[0] == '0' && size > 1) return false;
  for (size_t i = 0; i < size; ++i) {
    if (static_cast<unsigned char>(digits[i] - '0') > 9) return false;
  }
  size_t i = size - 1;
  while (digits[i] == '9') {
    digits[i] = '0';
    if (i == 0) {
      counter.insert(counter.begin(), '1');
      return true;
    }
    --i;
  }
  ++digits[i];
  return true;
}

// ReadLines in a form other than plain decimal: raised by AddIntegerTexts as a sub-step, which
// reads every number form and reports what it cannot read.
[[gnu::noinline]] void IncrementReadLinesAsNumber() {
  EngineState.Nested = true;
  EngineState.ReadLines = AddIntegerTexts(EngineState.ReadLines, '+', "1");
  EngineState.Nested = false;
}

// The input "None": the word "None" once, then the end. ReadLines is left as it is.
[[gnu::noinline]] bool ReadNoInput() {
  if (EngineState.EndOfDataOn) return false;
  SetEndOfData(true);
  EngineState.Data = "None";
  EngineState.BytesIn = 4;
  return true;
}

// SetEndOfData, skipped when the flag and its text already say so: every binary record sets the
// flag, and it seldom changes. (A text that a script changed is still put right.)
void UpdateEndOfData(bool atEnd) {
  const std::string& text = EngineState.EndOfData;
  if (EngineState.EndOfDataOn == atEnd && text.size() == 1 && text[0] == (atEnd ? 'Y' : 'N')) return;
  SetEndOfData(atEnd);
}

// Type 5. RecLen below 1 is Manual Read Mode: the script reads, the reader only reports the end.
[[gnu::noinline]] bool ReadBinaryRecord() {
  if (EngineInfo.RecLen < 1) {
    if (InputAtEnd()) {
      SetEndOfData(true);
      return false;
    }
    return true;
  }
  const auto recLen = static_cast<size_t>(EngineInfo.RecLen);
  std::string& data = EngineState.Data;
  EngineState.PrevData.swap(data);
  data.clear();
  size_t taken = recLen;
  if (Reader.fill - Reader.pos > recLen) {
    // The record and the byte after it are in the buffer: the input is not at its end.
    data.append(Reader.buffer + Reader.pos, recLen);
    Reader.pos += recLen;
    EngineState.BytesIn += static_cast<int64_t>(recLen);
    UpdateEndOfData(false);
  } else {
    taken = TakeInputBytes(recLen, data);
    UpdateEndOfData(InputAtEnd());
  }
  return taken > 0;
}

}  // namespace

int FileTypeNumber(InputKind kind) {
  switch (kind) {
    case InputKind::Delimited:
      return 1;
    case InputKind::Text:
      return 2;
    case InputKind::TextLF:
      return 3;
    case InputKind::TextCR:
      return 4;
    case InputKind::Binary:
      return 5;
  }
  return static_cast<unsigned char>(kind);
}

bool FileTypeKind(int number, InputKind& kind) {
  static constexpr InputKind kKinds[] = {InputKind::Delimited, InputKind::Text, InputKind::TextLF,
                                         InputKind::TextCR, InputKind::Binary};
  if (number < 1 || number > 5) return false;
  kind = kKinds[number - 1];
  return true;
}

void SetInputMayMoveBack(bool mayMoveBack) { MayMoveBack = mayMoveBack; }

void AttachInputFile(File file) {
  CloseInputFile();
  Reader.file = std::move(file);
  Reader.stream = Reader.file.IsStream();
  EngineState.InputOpen = true;
  if (Reader.stream && MayMoveBack) {
    if (int code = Reader.spool.OpenAnonymous()) RaiseSpoolError(code);
  }
}

void AttachNoInput() {
  CloseInputFile();
  Reader.noInput = true;
}

void CloseInputFile() {
  Reader.file.Close();
  Reader.spool.Close();
  Reader.stream = false;
  Reader.spooled = 0;
  Reader.position = 0;
  Reader.received = 0;
  Reader.noInput = false;
  ForgetBuffer();
  EngineState.InputOpen = false;
}

bool InputIsNone() { return Reader.noInput; }

bool InputIsStream() { return Reader.stream; }

void IncrementCounterText(std::string& counter) {
  if (!IncrementPlainCounter(counter)) counter = AddIntegerTexts(counter, '+', "1");
}

namespace {

// ReadNextData's work, made part of both reads so that the task runner's read, once per record,
// is one call.
[[gnu::always_inline]] inline bool ReadRecord() {
  if (Reader.noInput) return ReadNoInput();
  // The count is raised as a sub-step (a report of a counter it cannot read names the command
  // that reads). A plain counter cannot fail, so only the other forms mark the sub-step; a
  // sub-step already running is the internal error either way.
  if (EngineState.Nested) SetNested(true);
  if (!IncrementPlainCounter(EngineState.ReadLines)) IncrementReadLinesAsNumber();
  switch (EngineState.InputType) {
    case InputKind::Delimited:
    case InputKind::Text:
    case InputKind::TextLF:
    case InputKind::TextCR:
      return ReadTextRecord();
    case InputKind::Binary:
      return ReadBinaryRecord();
  }
  RaiseInternalError("ReadNextData", IntegerText(FileTypeNumber(EngineState.InputType)));
}

}  // namespace

bool ReadNextRecord() {
  CurrentHost().ProcessMessages();
  FlushLogIfDue();
  if (EngineState.StopRequested) ReportCancelled();
  bool more = ReadRecord();
  // A stop that came while the read waited (a signal to LoomRun while it reads a pipe or a
  // terminal whose writer was stopped by the same Ctrl+C) must not pass for the end of the input.
  if (!more && EngineState.StopRequested) ReportCancelled();
  return more;
}

bool ReadNextData() { return ReadRecord(); }

int NextInputByte() {
  if (Reader.pos == Reader.fill && !Refill()) return -1;
  ++EngineState.BytesIn;
  return static_cast<unsigned char>(Reader.buffer[Reader.pos++]);
}

int PeekInputByte() {
  if (Reader.pos == Reader.fill && !Refill()) return -1;
  return static_cast<unsigned char>(Reader.buffer[Reader.pos]);
}

size_t TakeInputBytes(size_t count, std::string& out) {
  size_t taken = std::min(count, Reader.fill - Reader.pos);
  out.append(Reader.buffer + Reader.pos, taken);
  Reader.pos += taken;
  while (taken < count && Reader.file.IsOpen()) {
    size_t want = count - taken;
    if (want < kReadBufferSize) {
      if (!Refill()) break;
      size_t part = std::min(want, Reader.fill);
      out.append(Reader.buffer, part);
      Reader.pos = part;
      taken += part;
      continue;
    }
    // Large requests skip the buffer; they grow out a piece at a time, each piece as large as
    // what has come so far (16 KB to 1 MB), so that a huge count at the end of a small file
    // costs no more memory or time than the file holds.
    size_t piece = std::min(want, std::clamp(taken, kReadBufferSize, size_t{1} << 20));
    size_t before = out.size();
    out.resize(before + piece);
    size_t got = ReadSome(out.data() + before, piece);
    out.resize(before + got);
    if (got == 0) break;
    taken += got;
  }
  EngineState.BytesIn += static_cast<int64_t>(taken);
  return taken;
}

bool InputAtEnd() { return PeekInputByte() < 0; }

void SeekInput(int64_t offset) {
  offset = std::max<int64_t>(offset, 0);
  ForgetBuffer();
  if (Reader.spool.IsOpen()) {
    // A stream is positioned in its copy; a place it has not delivered yet is read up to first.
    const auto target = static_cast<uint64_t>(offset);
    Reader.position = Reader.spooled;
    while (Reader.spooled < target) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(kReadBufferSize, target - Reader.spooled));
      if (ReadSource(Reader.buffer, want) == 0) break;
    }
    Reader.position = std::min(target, Reader.spooled);
  } else if (Reader.file.IsOpen()) {
    if (int code = Reader.file.Seek(static_cast<uint64_t>(offset))) {
      RaiseEngineError(kCatFileProblem, "Could not position " + EngineState.ActualIFN, IoErrorText(code));
    }
  }
  EngineState.BytesIn = offset;
  EngineState.BytesRead = offset;
}

}  // namespace loom
