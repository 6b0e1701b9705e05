// Shows a viewer document in a text document: the display lines one block each, with the
// formats of the model (bold, italic, underline, the sans font, size factors, colours, spacers).
#pragma once

#include <QFont>
#include <QTextCharFormat>
#include <cstddef>
#include <optional>
#include <vector>

#include "viewer/document.h"

class QTextDocument;

namespace loom {

class TDocumentView {
 public:
  // target: the text document that shows the lines; base: the fixed-pitch font of the text, sized
  // in points (so that printing keeps the sizes).
  TDocumentView(QTextDocument& target, const QFont& base);

  // Empties the text document.
  void Clear();
  // Appends the display lines from the first not yet shown up to (not including) upTo.
  void Append(const TViewerDocument& document, size_t upTo);
  // The display lines shown so far.
  size_t Shown() const { return shown_; }

 private:
  const QTextCharFormat& Format(const TViewerDocument& document, uint32_t style);

  QTextDocument& target_;
  QFont base_;
  size_t shown_ = 0;
  std::vector<std::optional<QTextCharFormat>> formats_;
};

}  // namespace loom
