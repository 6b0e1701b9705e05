// Showing a viewer document in a text document.
#include "viewer/window/document_view.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <string>

#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"

namespace loom {

// Copies the lines of a viewer document into a QTextDocument, a part at a time. Append continues
// from shown_, the number of lines already copied, so it can be called again as a document grows.
// Format builds each character format once and keeps it by style number. Both belong to one
// document, so Clear must come before showing another. The target is held by reference and has to
// outlive the view.
TDocumentView::TDocumentView(QTextDocument& target, const QFont& base) : target_(target), base_(base) {
  target_.setUndoRedoEnabled(false);
  target_.setDefaultFont(base_);
}

void TDocumentView::Clear() {
  target_.clear();
  shown_ = 0;
  formats_.clear();
}

const QTextCharFormat& TDocumentView::Format(const TViewerDocument& document, uint32_t style) {
  // Growing the vector can move the cached formats, so a returned reference is good only until the
  // next call.
  if (formats_.size() <= style) formats_.resize(style + 1);
  std::optional<QTextCharFormat>& format = formats_[style];
  if (format) return *format;
  const TTextStyle& model = document.Style(style);
  QTextCharFormat made;
  if (model.bold) made.setFontWeight(QFont::Bold);
  if (model.italic) made.setFontItalic(true);
  if (model.underline) made.setFontUnderline(true);
  if (model.sans) made.setFontFamilies(QStringList{SansFont(12).family()});
  if (!model.sizeFactor.empty()) {
    // The factor is relative to the base font: "1.5" on a 10 point base gives 15 points.
    made.setFontPointSize(base_.pointSizeF() * std::stod(model.sizeFactor));
  }
  if (model.colour >= 0) made.setForeground(QColor(QRgb(static_cast<uint32_t>(model.colour))));
  if (model.spacerPoints > 0) {
    // Set after the size factor, so a spacer's height replaces it.
    made.setFontPointSize(static_cast<qreal>(model.spacerPoints));
  }
  format = made;
  return *format;
}

void TDocumentView::Append(const TViewerDocument& document, size_t upTo) {
  const auto& lines = document.Lines();
  upTo = std::min(upTo, lines.size());
  if (shown_ >= upTo) return;
  QTextCursor cursor(&target_);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  // Plain lines are gathered and inserted in one piece; a line with formats goes piece by piece.
  QString plain;
  const QTextCharFormat standard;
  for (size_t i = shown_; i < upTo; ++i) {
    const TDisplayLine& line = lines[i];
    // The line break goes before each line except the document's first, so no empty block trails
    // the text and a later Append joins on correctly.
    if (i > 0) plain += QChar('\n');
    if (line.runs.empty() && (line.breakStyle == 0 || !line.text.empty())) {
      plain += FromWindows1252(line.text);
      continue;
    }
    // Flushing first keeps the order and creates this line's own block, which setBlockCharFormat
    // below relies on.
    if (!plain.isEmpty()) cursor.insertText(plain, standard);
    plain.clear();
    for (size_t r = 0; r < line.runs.size(); ++r) {
      const size_t from = line.runs[r].column;
      // A run reaches to the column of the next one, or to the end: runs at 0 and 5 in 9 bytes
      // cover 0 to 4 and 5 to 8.
      const size_t to = r + 1 < line.runs.size() ? line.runs[r + 1].column : line.text.size();
      if (to > from) {
        cursor.insertText(FromWindows1252(std::string_view(line.text).substr(from, to - from)),
                          Format(document, line.runs[r].style));
      }
    }
    if (line.runs.empty()) cursor.insertText(FromWindows1252(line.text), standard);
    // An empty line takes its height from the format of its line break (a spacer).
    if (line.text.empty() && line.breakStyle != 0) cursor.setBlockCharFormat(Format(document, line.breakStyle));
  }
  if (!plain.isEmpty()) cursor.insertText(plain, standard);
  cursor.endEditBlock();
  shown_ = upTo;
}

}  // namespace loom
