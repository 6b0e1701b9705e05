// The dialog log and the widget dump of the desktop programs' tests.
#include "desktop/test_seams.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>
#include <cstdio>

namespace loom {
namespace {

// Turns two environment variables into files of escaped text lines. The path lookups read the
// environment anew at each call, so a change made while the program runs counts from the next call
// on. LogDialog finds its own path and appends one line, while WriteWidgetDump takes the path from
// its caller and writes the text that AppendWidgetLines gathers in a recursive walk. Widget texts
// and dialog fields are escaped before they are joined, so a bare "|", TAB or LF is a separator.
std::optional<QString> PathFromEnvironment(const char* variable) {
  const QString path = qEnvironmentVariable(variable);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// The first class from the widget's own up to QObject that belongs to Qt: Qt's classes begin
// with "Q" and live in no namespace.
QString QtClassName(const QWidget& widget) {
  // For a loom::TCaptionLabel the first name fails both tests and its superclass QLabel is
  // returned. A class without Q_OBJECT already reports the meta-object of its base.
  for (const QMetaObject* meta = widget.metaObject(); meta != nullptr; meta = meta->superClass()) {
    const QLatin1StringView name(meta->className());
    if (name.startsWith(QLatin1Char('Q')) && !name.contains(QLatin1Char(':'))) return name;
  }
  return QStringLiteral("QWidget");
}

QString ItemTexts(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr) return {};
  QStringList items;
  // Reads column 0 of the rows directly under the view's root index, so nested rows of a tree are
  // left out.
  for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
    items << EscapeSeamText(model->index(row, 0, view.rootIndex()).data(Qt::DisplayRole).toString());
  }
  return items.join(QLatin1Char('\t'));
}

// The widget's text, already escaped.
QString WidgetText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return EscapeSeamText(label->text());
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return EscapeSeamText(button->text());
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return EscapeSeamText(combo->currentText());
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return EscapeSeamText(edit->text());
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return EscapeSeamText(group->title());
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) return EscapeSeamText(plain->toPlainText());
  if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) return EscapeSeamText(rich->toPlainText());
  if (const auto* progress = qobject_cast<const QProgressBar*>(&widget)) return QString::number(progress->value());
  // ItemTexts has escaped each item already. Escaping its result again would turn the separating
  // TABs into "\t".
  if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) return ItemTexts(*view);
  return {};
}

QString CheckedText(const QWidget& widget) {
  // A checkable push button gets an empty field too. The cast below is valid because both accepted
  // classes derive from QAbstractButton.
  if (qobject_cast<const QCheckBox*>(&widget) == nullptr && qobject_cast<const QRadioButton*>(&widget) == nullptr) {
    return {};
  }
  return static_cast<const QAbstractButton&>(widget).isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void AppendWidgetLines(const QWidget& parent, QString& out) {
  for (const QObject* child : parent.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // Layouts and other helper objects are children as well, but have no line.
    if (widget == nullptr) continue;
    const QString name = widget->objectName();
    // A skipped widget loses only its own line: the recursion below still visits its children.
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
      // Visible and enabled are the effective states: a child of a window not yet shown gives 0,
      // as does one inside a disabled parent for enabled.
      const QStringList fields{EscapeSeamText(name),
                               QtClassName(*widget),
                               widget->isVisible() ? QStringLiteral("1") : QStringLiteral("0"),
                               widget->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                               WidgetText(*widget),
                               EscapeSeamText(widget->toolTip()),
                               CheckedText(*widget)};
      out += fields.join(QLatin1Char('|'));
      out += QLatin1Char('\n');
    }
    AppendWidgetLines(*widget, out);
  }
}

}  // namespace

QString EscapeSeamText(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (QChar c : text) {
    // Escaping the backslash too keeps the text reversible: LF becomes one backslash and "n",
    // while a typed backslash and "n" becomes two backslashes and "n".
    switch (c.unicode()) {
      case '\\': escaped += QLatin1String("\\\\"); break;
      case '|': escaped += QLatin1String("\\|"); break;
      case '\r': escaped += QLatin1String("\\r"); break;
      case '\n': escaped += QLatin1String("\\n"); break;
      case '\t': escaped += QLatin1String("\\t"); break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::optional<QString> DialogLogPath() { return PathFromEnvironment("LOOM_TEST_DIALOGS"); }

void LogDialog(std::string_view kind, const QStringList& fields) {
  const std::optional<QString> path = DialogLogPath();
  if (!path) return;
  // The kind is written without escaping, so it must hold no "|" or line break.
  QString line = QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
  for (const QString& field : fields) line += QLatin1Char('|') + EscapeSeamText(field);
  line += QLatin1Char('\n');
  QFile file(*path);
  const QByteArray bytes = line.toUtf8();
  // The file is opened anew for each dialog and appended to, so earlier lines stay. A short write
  // counts as a failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "Cannot write the dialog log %s: %s\n", qPrintable(*path), qPrintable(file.errorString()));
  }
}

std::optional<QString> WidgetDumpPath() { return PathFromEnvironment("LOOM_TEST_WIDGETS"); }

QString WidgetDumpText(const QWidget& root) {
  QString out;
  AppendWidgetLines(root, out);
  return out;
}

bool WriteWidgetDump(const QWidget& root, const QString& path) {
  QFile file(path);
  const QByteArray bytes = WidgetDumpText(root).toUtf8();
  // QFile buffers what it writes, so flush is needed to notice an error such as a full disk before
  // true is returned. Each step runs only when the one before it succeeded.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    std::fprintf(stderr, "Cannot write the widget list %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

}  // namespace loom
