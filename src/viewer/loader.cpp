// Loading a viewer document.
#include "viewer/loader.h"

#include <algorithm>
#include <optional>

#include "common/file_helpers.h"
#include "platform/files.h"
#include "viewer/line_splitter.h"

namespace loom {

namespace {

// Drives a file's bytes through a block reader, the line splitter and the document builder. The
// constructors either finish the load on the spot or set up that chain with Begin; Step then moves
// one block along it until the data ends, a line is refused or a read fails. Ending sets done_,
// after which Step and Stop do nothing. LoadViewerFile and LoadViewerBytes run the same steps in a
// loop, and the status functions at the end describe the result.
constexpr std::string_view kNoFile = "None";

}  // namespace

TViewerLoad::TViewerLoad(TViewerDocument& document, std::string_view fileName, std::vector<TPageLine> pageLines,
                         const TViewerOptions& options)
    : builder_(std::make_unique<TDocumentBuilder>(document, options)),
      fileName_(fileName),
      pageLines_(std::move(pageLines)) {
  if (fileName == kNoFile) {
    builder_->SetLoaded();
    for (const TPageLine& line : pageLines_) {
      if (!builder_->AddPageLine(line)) break;
    }
    builder_->Close(false);
    done_ = true;
    return;
  }
  // Returns before Begin, so SetLoaded is not called and the page lines are left out; done_ keeps
  // Step from calling the reader, which is not set.
  if (!FileExists(fileName)) {
    builder_->AddMessage(fileName_ + " not found");
    done_ = true;
    return;
  }
  file_ = std::make_unique<File>();
  if (int code = file_->Open(fileName, File::Mode::kRead); code != 0) {
    // The system's message alone: a file held open elsewhere is no reason on this platform.
    builder_->AddMessage("Could not open " + fileName_ + "\r\nError message: " + IoErrorText(code) +
                         "\r\n\r\nThis appears to be an internal program error.\r\nPlease inform the programmer.");
    done_ = true;
    return;
  }
  // An unknown size counts as 0. This does no harm to the load, which reads until a block comes
  // back empty.
  fileSize_ = file_->Size().value_or(0);
  // The reader borrows the File that file_ owns. Finish releases it, but sets done_ too, so the
  // reader is not called afterwards.
  Begin([file = file_.get()](char* buffer, size_t size, int& errorCode) {
    std::optional<size_t> count = file->Read(buffer, size);
    if (!count) errorCode = file->LastCode();
    return count;
  });
}

TViewerLoad::TViewerLoad(TViewerDocument& document, TBytes source, std::vector<TPageLine> pageLines,
                         const TViewerOptions& options)
    : builder_(std::make_unique<TDocumentBuilder>(document, options)),
      pageLines_(std::move(pageLines)) {
  fileSize_ = source.bytes.size();
  // The offset lives in the closure and moves on with each call: 5000 bytes come as 2048, 2048,
  // 904 and then 0, which marks the end. The bytes are viewed, not copied.
  Begin([bytes = source.bytes, offset = size_t{0}](char* buffer, size_t size, int&) mutable -> std::optional<size_t> {
    size_t count = std::min(size, bytes.size() - offset);
    bytes.copy(buffer, count, offset);
    offset += count;
    return count;
  });
}

// Defined here because the header only forward-declares File and TLineSplitter, and unique_ptr
// needs the full types to delete them.
TViewerLoad::~TViewerLoad() = default;

void TViewerLoad::Begin(TBlockReader reader) {
  read_ = std::move(reader);
  builder_->SetLoaded();
  const TViewerOptions& options = builder_->Options();
  // The builder's answer to a line becomes the splitter's: once it refuses one, Feed returns false
  // and Step ends the load.
  splitter_ = std::make_unique<TLineSplitter>(
      options.displayWidth, options.wordWrap, options.markup,
      [builder = builder_.get()](std::string_view line) { return builder->AddFileLine(line); });
}

void TViewerLoad::Step() {
  if (done_) return;
  char buffer[kLoadBlockSize];
  int errorCode = 0;
  std::optional<size_t> count = read_(buffer, sizeof buffer, errorCode);
  // Zero bytes mean an empty file only on the first read; later they are the normal end.
  if (first_ && count && *count == 0) {
    builder_->AddMarker(kEmptyFileMarker);
    for (const TPageLine& line : pageLines_) {
      if (!builder_->AddPageLine(line)) break;
    }
    done_ = true;
    return;
  }
  first_ = false;
  if (!count) {
    builder_->AddMessage("Could not read " + fileName_ + "\r\nError message: " + IoErrorText(errorCode));
    Finish(true);
  } else if (*count == 0) {
    // Must come before the page lines, since the splitter still holds back the last bytes and an
    // unfinished line.
    splitter_->Finish();
    Finish(false);
  } else {
    bytesRead_ += *count;
    if (!splitter_->Feed(std::string_view(buffer, *count))) Finish(false);
  }
}

void TViewerLoad::Stop() {
  if (!done_) Finish(true);
}

void TViewerLoad::Finish(bool stopped) {
  // After a refused line the document takes no page lines, but it is still closed.
  if (!builder_->Refused()) {
    for (const TPageLine& line : pageLines_) {
      if (!builder_->AddPageLine(line)) break;
    }
  }
  builder_->Close(stopped);
  done_ = true;
  file_.reset();
}

namespace {

void RunLoad(TViewerLoad& load, const TLoadProgress& progress) {
  while (!load.Done()) {
    load.Step();
    // The block that ends the load is not reported, and a load done in its constructor reports
    // nothing. An empty progress function lets the load run through.
    if (!load.Done() && progress && !progress(load.BytesRead())) load.Stop();
  }
}

}  // namespace

void LoadViewerFile(TViewerDocument& document, std::string_view fileName, const std::vector<TPageLine>& pageLines,
                    const TViewerOptions& options, const TLoadProgress& progress) {
  TViewerLoad load(document, fileName, pageLines, options);
  RunLoad(load, progress);
}

void LoadViewerBytes(TViewerDocument& document, std::string_view bytes, const std::vector<TPageLine>& pageLines,
                     const TViewerOptions& options, const TLoadProgress& progress) {
  TViewerLoad load(document, TViewerLoad::TBytes{bytes}, pageLines, options);
  RunLoad(load, progress);
}

// The limits themselves show no bar: with markup 30000 gives false and 30001 true.
bool ShowsLoadingBar(uint64_t fileSize, bool markup) { return fileSize > (markup ? 30000u : 60000u); }

std::string StatusPanel2(const TViewerOptions& options) {
  std::string text;
  if (options.noiseSuppression) text += 'B';
  if (options.wordWrap) text += 'W';
  return text;
}

// One line reads "  1 line", none "  0 lines".
std::string StatusPanel3(const TViewerDocument& document, const LocalDateTime* saved) {
  if (!document.Loaded()) return "";
  size_t count = document.LineCount();
  std::string text = "  " + std::to_string(count) + " line" + (count == 1 ? "" : "s");
  if (document.Incomplete()) text += " shown (incomplete)";
  if (saved != nullptr) text += ", saved " + ShortDateText(*saved) + " " + LongTimeText(*saved);
  return text;
}

}  // namespace loom
