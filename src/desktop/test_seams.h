// Two test seams of the desktop programs, inert unless their environment variable names a file:
//
// LOOM_TEST_DIALOGS=<file>: every dialog that would wait for the user appends one line to the
// file (UTF-8) instead of showing itself, and answers as its default button would (choosers and
// the print dialog answer Cancel). A line is kind|caption|text; an error report adds
// |category|description|code|step. Kinds: message, okcancel, yesno, input, report, help,
// chooser, file, folder, print.
//
// LOOM_TEST_WIDGETS=<file>: the main window writes its widgets to the file (WriteWidgetDump)
// once it is idle after its first showing, and closes.
//
// In every text of both files, "\", "|", CR, LF and TAB are written "\\", "\|", "\r", "\n" and
// "\t".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

class QWidget;

namespace loom {

// The text with "\", "|", CR, LF and TAB escaped as the seam files write them.
QString EscapeSeamText(const QString& text);

// The file of LOOM_TEST_DIALOGS, when the variable is set and not empty.
std::optional<QString> DialogLogPath();
// True when dialogs are logged instead of shown.
inline bool DialogSeamActive() { return DialogLogPath().has_value(); }
// Appends the line kind|field|field... (each field escaped) to the dialog log; nothing when the
// seam is not active. A log that cannot be written is reported on standard error.
void LogDialog(std::string_view kind, const QStringList& fields);
// Appends kind|caption|text.
inline void LogDialog(std::string_view kind, const QString& caption, const QString& text) {
  LogDialog(kind, QStringList{caption, text});
}

// The file of LOOM_TEST_WIDGETS, when the variable is set and not empty.
std::optional<QString> WidgetDumpPath();

// One line per descendant widget of root that has an object name (Qt's own inner widgets, named
// "qt_...", are left out), depth first in the order of their creation:
// objectName|class|visible|enabled|text|tooltip|checked, each line ended by LF. class is the
// nearest Qt class (QLabel, QComboBox, ...: a class of this program names its Qt base);
// visible and enabled are 1 or 0; text is a label's, button's or group box's caption with its
// "&", a line edit's text, a combo box's current text, a list's items joined by a TAB (a TAB
// inside an item is escaped), a text box's plain text or a progress bar's value; checked is 1 or
// 0 for check boxes and radio buttons and empty otherwise.
QString WidgetDumpText(const QWidget& root);
// Writes WidgetDumpText(root) anew to path in UTF-8. False (and a note on standard error) when
// the file cannot be written.
bool WriteWidgetDump(const QWidget& root, const QString& path);

}  // namespace loom
