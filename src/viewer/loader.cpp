// Loading a viewer document.
#include "viewer/loader.h"

#include <algorithm>
#include <optional>

#include "common/file_helpers.h"
#include "platform/files.h"
#include "viewer/line_splitter.h"

namespace loom {

namespace {

constexpr std::string_view kNoFile = "None";

// Reads up to size bytes into buffer: the count (0 at the end), or nothing on a read error with
// its code in errorCode.
using TBlockReader = std::function<std::optional<size_t>(char* buffer, size_t size, int& errorCode)>;

// The load of an opened source: its blocks, the page lines and the closing marker.
void LoadBlocks(TDocumentBuilder& builder, std::string_view fileName, const TBlockReader& read,
                const std::vector<TPageLine>& pageLines, const TViewerOptions& options,
                const TLoadProgress& progress) {
  builder.SetLoaded();
  char buffer[kLoadBlockSize];
  int errorCode = 0;
  std::optional<size_t> count = read(buffer, sizeof buffer, errorCode);
  bool stopped = false;
  if (count && *count == 0) {
    builder.AddMarker(kEmptyFileMarker);
    for (const TPageLine& line : pageLines) {
      if (!builder.AddPageLine(line)) break;
    }
    return;
  }
  TLineSplitter splitter(options.displayWidth, options.wordWrap, options.markup,
                         [&builder](std::string_view line) { return builder.AddFileLine(line); });
  uint64_t done = 0;
  while (true) {
    if (!count) {
      builder.AddMessage("Could not read " + std::string(fileName) + "\r\nError message: " +
                         IoErrorText(errorCode));
      stopped = true;
      break;
    }
    if (*count == 0) {
      splitter.Finish();
      break;
    }
    done += *count;
    if (!splitter.Feed(std::string_view(buffer, *count))) break;
    if (progress && !progress(done)) {
      stopped = true;
      break;
    }
    count = read(buffer, sizeof buffer, errorCode);
  }
  if (!builder.Refused()) {
    for (const TPageLine& line : pageLines) {
      if (!builder.AddPageLine(line)) break;
    }
  }
  builder.Close(stopped);
}

}  // namespace

void LoadViewerFile(TViewerDocument& document, std::string_view fileName, const std::vector<TPageLine>& pageLines,
                    const TViewerOptions& options, const TLoadProgress& progress) {
  TDocumentBuilder builder(document, options);
  if (fileName == kNoFile) {
    builder.SetLoaded();
    for (const TPageLine& line : pageLines) {
      if (!builder.AddPageLine(line)) break;
    }
    builder.Close(false);
    return;
  }
  if (!FileExists(fileName)) {
    builder.AddMessage(std::string(fileName) + " not found");
    return;
  }
  File file;
  if (int code = file.Open(fileName, File::Mode::kRead); code != 0) {
    builder.AddMessage("Could not open " + std::string(fileName) + "\r\nError message: " + IoErrorText(code) +
                       "\r\n\r\nThis appears to be an internal program error.\r\nPlease inform the programmer.");
    return;
  }
  auto read = [&file](char* buffer, size_t size, int& errorCode) {
    std::optional<size_t> count = file.Read(buffer, size);
    if (!count) errorCode = file.LastCode();
    return count;
  };
  LoadBlocks(builder, fileName, read, pageLines, options, progress);
}

void LoadViewerBytes(TViewerDocument& document, std::string_view bytes, const std::vector<TPageLine>& pageLines,
                     const TViewerOptions& options, const TLoadProgress& progress) {
  TDocumentBuilder builder(document, options);
  size_t offset = 0;
  auto read = [&](char* buffer, size_t size, int&) -> std::optional<size_t> {
    size_t count = std::min(size, bytes.size() - offset);
    bytes.copy(buffer, count, offset);
    offset += count;
    return count;
  };
  LoadBlocks(builder, "", read, pageLines, options, progress);
}

bool ShowsLoadingBar(uint64_t fileSize, bool markup) { return fileSize > (markup ? 30000u : 60000u); }

std::string StatusPanel2(const TViewerOptions& options) {
  std::string text;
  if (options.noiseSuppression) text += 'B';
  if (options.wordWrap) text += 'W';
  return text;
}

std::string StatusPanel3(const TViewerDocument& document, const LocalDateTime* saved) {
  if (!document.Loaded()) return "";
  size_t count = document.LineCount();
  std::string text = "  " + std::to_string(count) + " line" + (count == 1 ? "" : "s");
  if (document.Incomplete()) text += " shown (incomplete)";
  if (saved != nullptr) text += ", saved " + ShortDateText(*saved) + " " + LongTimeText(*saved);
  return text;
}

}  // namespace loom
