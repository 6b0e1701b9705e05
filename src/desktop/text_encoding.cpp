// The two text encodings of the desktop programs.
#include "desktop/text_encoding.h"

#include <QByteArray>
#include <QFile>

#include "platform/codepage.h"

namespace loom {

// Converts between byte strings and QString, with UTF-16 as the step between for Windows-1252 and
// QFile's conversions for file names. Lengths are passed along with the pointers, so a NUL inside
// Windows-1252 text does not end it.
QString FromWindows1252(std::string_view bytes) {
  const std::u16string text = DecodeWindows1252(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToWindows1252(const QString& text) {
  return EncodeWindows1252(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString MessageText(std::string_view bytes) {
  QString text = FromWindows1252(bytes);
  // CR LF must go first: replacing lone CRs before it would turn each CR LF into two line ends.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString FromFileName(std::string_view name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

std::string ToFileName(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace loom
