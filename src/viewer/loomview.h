// The loomview command: runs the viewer's document model on a file and prints what the viewer
// shows, one item a line, so that tests and people can see it without a display.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/document.h"

namespace loom {

// Bytes in double quotes' inner form: printable ASCII as it is except '"' and '\' (written \"
// and \\), every other byte \xHH with upper-case hex digits.
std::string QuoteBytes(std::string_view bytes);

// The name of a format: its parts joined by ",", in the order b, i, u, sans, x<factor>,
// c<RRGGBB>, spx<points>; empty for the default format.
std::string StyleName(const TTextStyle& style);

// Writes the listing of a loaded document: the display lines with their formats, the anchors,
// the links, the messages, the incomplete flag, the line count and status panels 2 and 3.
void WriteListing(std::ostream& out, const TViewerDocument& document, const TViewerOptions& options);

// Runs loomview with its arguments (without the program name); returns the exit status: 0 when
// the model ran, 2 for a usage error (explained on err).
int RunLoomView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace loom
