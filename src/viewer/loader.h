// Loading a file (or "None") and the page lines into a viewer document, in blocks of 2048
// bytes with a stop check between them; and the status bar texts of a loaded document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "viewer/document.h"

namespace loom {

// The bytes a load reads at a time.
inline constexpr size_t kLoadBlockSize = 2048;

// Called after every block with the bytes read so far; returning false stops the load as Esc
// does (the document gets " LOADING INTERRUPTED ").
using TLoadProgress = std::function<bool(uint64_t bytesRead)>;

class TLineSplitter;
class File;

// A load made one block at a time, so that a window can handle its events between blocks
// (and stop the load there). The document and the load must outlive nothing but each other.
class TViewerLoad {
 public:
  // Starts loading fileName ("None": no file) followed by the page lines into document. A load
  // without a file, of a missing file or of one that cannot be opened is done at once (the
  // last two with their message and nothing loaded).
  TViewerLoad(TViewerDocument& document, std::string_view fileName, std::vector<TPageLine> pageLines,
              const TViewerOptions& options);
  // The same for a file that holds bytes (kept by the caller while the load runs).
  struct TBytes {
    std::string_view bytes;
  };
  TViewerLoad(TViewerDocument& document, TBytes source, std::vector<TPageLine> pageLines,
              const TViewerOptions& options);
  ~TViewerLoad();
  TViewerLoad(const TViewerLoad&) = delete;
  TViewerLoad& operator=(const TViewerLoad&) = delete;

  bool Done() const { return done_; }
  // Reads and splits the next block of kLoadBlockSize bytes. At the end of the file, at a line
  // refused by the line limit or at a read error, ends the load: the page lines and the closing
  // marker (or the empty-file marker and the page lines). Nothing once done.
  void Step();
  // Ends the load as Esc does: the page lines and " LOADING INTERRUPTED ". Nothing once done.
  void Stop();
  // The bytes read so far, and the size of the file (0 without one).
  uint64_t BytesRead() const { return bytesRead_; }
  uint64_t FileSize() const { return fileSize_; }

 private:
  using TBlockReader = std::function<std::optional<size_t>(char* buffer, size_t size, int& errorCode)>;
  void Begin(TBlockReader reader);
  void Finish(bool stopped);

  std::unique_ptr<TDocumentBuilder> builder_;
  std::unique_ptr<TLineSplitter> splitter_;
  std::unique_ptr<File> file_;
  TBlockReader read_;
  std::string fileName_;
  std::vector<TPageLine> pageLines_;
  uint64_t bytesRead_ = 0;
  uint64_t fileSize_ = 0;
  bool first_ = true;
  bool done_ = false;
};

// Loads fileName ("None": no file) followed by the page lines into document.
// - A missing file records fileName + " not found", a file that cannot be opened the
//   "Could not open" message; nothing is loaded then (not even the page lines).
// - An empty file shows the " FILE IS EMPTY " marker and then the page lines.
// - Otherwise the file's lines (TLineSplitter), then the page lines (not split at the width),
//   then the closing marker. A read error records a "Could not read" message and ends the load
//   as a stop request does. The line limit ends it with the too-large marker and no page lines.
void LoadViewerFile(TViewerDocument& document, std::string_view fileName, const std::vector<TPageLine>& pageLines,
                    const TViewerOptions& options, const TLoadProgress& progress = {});

// The same load for a file that holds bytes (tests, fuzzing, benchmarks).
void LoadViewerBytes(TViewerDocument& document, std::string_view bytes, const std::vector<TPageLine>& pageLines,
                     const TViewerOptions& options, const TLoadProgress& progress = {});

// Whether the loading bar is shown for a file of this size: above 30000 bytes with markup,
// 60000 without.
bool ShowsLoadingBar(uint64_t fileSize, bool markup);

// Status panel 2: "B" when noise suppression is on, then "W" when word wrap is on.
std::string StatusPanel2(const TViewerOptions& options);

// Status panel 3 once loading has ended: empty when nothing was loaded; else two blanks, the
// line count, " line" and "s" unless it is 1, " shown (incomplete)" when incomplete, and, when
// the file's date is given, ", saved " with its short date and long time.
std::string StatusPanel3(const TViewerDocument& document, const LocalDateTime* saved = nullptr);

}  // namespace loom
