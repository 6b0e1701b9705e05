// Loading a file (or "None") and the page lines into a viewer document, in blocks of 2048
// bytes with a stop check between them; and the status bar texts of a loaded document.
#pragma once

#include <cstdint>
#include <functional>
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
