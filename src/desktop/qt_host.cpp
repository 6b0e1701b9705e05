// The host of the desktop programs.
#include "desktop/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "desktop/error_report_dialog.h"
#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"

namespace loom {
namespace {

// Turns the program's messages, questions and input requests into modal Qt boxes, or, with the
// dialog log active, into log entries answered with the default. Message, question and input
// methods test for the log before building a widget; the error report leaves that test to its
// dialog. Both questions go through Ask, and every message box through RunMessageBox. Text is
// decoded from Windows-1252 on the way to Qt and encoded again on the way back, while started
// programs use the file name conversion. The error report dialog is the only object kept between
// calls.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation: return QMessageBox::Information;
    case MessageIcon::kQuestion: return QMessageBox::Question;
    case MessageIcon::kWarning: return QMessageBox::Warning;
    case MessageIcon::kError: return QMessageBox::Critical;
    case MessageIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

// Shows a modal box on top of the other windows and returns the button pressed (the escape
// button when the box is closed otherwise).
QMessageBox::StandardButton RunMessageBox(std::string_view caption, const QString& text, MessageIcon icon,
                                          QMessageBox::StandardButton accept, QMessageBox::StandardButton reject,
                                          DefaultButton defaultButton) {
  // With no active window the parent is null and the box stands alone. It starts without buttons
  // because they are added below.
  QMessageBox box(BoxIcon(icon), FromWindows1252(caption), text, QMessageBox::NoButton, QApplication::activeWindow());
  // Messages quote script values and file names: never take them for markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.addButton(accept);
  if (reject != QMessageBox::NoButton) box.addButton(reject);
  // A box without a reject button falls back to accept, even if kReject was asked for.
  const bool rejectIsDefault = defaultButton == DefaultButton::kReject && reject != QMessageBox::NoButton;
  box.setDefaultButton(rejectIsDefault ? reject : accept);
  box.setEscapeButton(reject != QMessageBox::NoButton ? reject : accept);
  box.exec();
  // No clicked button means the box ended some other way; that counts as reject, or as accept when
  // there is only one button.
  QAbstractButton* clicked = box.clickedButton();
  return clicked != nullptr ? box.standardButton(clicked) : (reject != QMessageBox::NoButton ? reject : accept);
}

// True means the accept button. In log mode the answer follows defaultButton alone, so a kReject
// question yields false.
bool Ask(std::string_view kind, std::string_view caption, std::string_view text, MessageIcon icon,
         QMessageBox::StandardButton accept, QMessageBox::StandardButton reject, DefaultButton defaultButton) {
  if (DialogSeamActive()) {
    LogDialog(kind, FromWindows1252(caption), FromWindows1252(text));
    return defaultButton == DefaultButton::kAccept;
  }
  return RunMessageBox(caption, MessageText(text), icon, accept, reject, defaultButton) == accept;
}

}  // namespace

// Constructor and destructor are defined here, where TfrmCrashAndStop is a complete type. The
// header only declares it, and unique_ptr cannot delete an incomplete type.
QtHost::QtHost() = default;

QtHost::~QtHost() = default;

void QtHost::ShowPlainMessage(std::string_view caption, std::string_view text) {
  if (DialogSeamActive()) {
    LogDialog("message", FromWindows1252(caption), FromWindows1252(text));
    return;
  }
  // The two blanks are added only to the shown text, not to the logged one.
  RunMessageBox(caption, MessageText(text) + QStringLiteral("  "), MessageIcon::kNone, QMessageBox::Ok,
                QMessageBox::NoButton, DefaultButton::kAccept);
}

void QtHost::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  if (DialogSeamActive()) {
    LogDialog("message", FromWindows1252(caption), FromWindows1252(text));
    return;
  }
  RunMessageBox(caption, MessageText(text), icon, QMessageBox::Ok, QMessageBox::NoButton, DefaultButton::kAccept);
}

bool QtHost::AskOkCancel(std::string_view caption, std::string_view text, MessageIcon icon,
                         DefaultButton defaultButton) {
  return Ask("okcancel", caption, text, icon, QMessageBox::Ok, QMessageBox::Cancel, defaultButton);
}

bool QtHost::AskYesNo(std::string_view caption, std::string_view text, MessageIcon icon,
                      DefaultButton defaultButton) {
  return Ask("yesno", caption, text, icon, QMessageBox::Yes, QMessageBox::No, defaultButton);
}

// Cancelling gives nullopt, while OK on an empty field gives an empty string; callers must keep
// the two apart.
std::optional<std::string> QtHost::InputBox(std::string_view caption, std::string_view prompt,
                                            std::string_view defaultText, bool hideEcho) {
  if (DialogSeamActive()) {
    LogDialog("input", FromWindows1252(caption), FromWindows1252(prompt));
    return std::string(defaultText);
  }
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(FromWindows1252(caption));
  dialog.setLabelText(MessageText(prompt));
  dialog.setTextEchoMode(hideEcho ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(FromWindows1252(defaultText));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ToWindows1252(dialog.textValue());
}

void QtHost::ShowErrorReportDialog(const ErrorReportView& report) {
  // The dialog has no parent, so this host owns it. The flag is added once, before the first
  // showing, because changing window flags hides a visible widget.
  if (!errorReportDialog_) {
    errorReportDialog_ = std::make_unique<TfrmCrashAndStop>();
    errorReportDialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
  }
  errorReportDialog_->ShowReport(report);
}

std::string QtHost::GetClipboardText() { return ToWindows1252(QGuiApplication::clipboard()->text()); }

void QtHost::SetClipboardText(std::string_view text) { QGuiApplication::clipboard()->setText(FromWindows1252(text)); }

bool QtHost::OpenUrl(std::string_view url) {
  const QString text = FromWindows1252(url);
  const QUrl link(text, QUrl::TolerantMode);
  // A one-letter scheme would be a drive letter of another system: a file name.
  if (link.isValid() && link.scheme().size() > 1) return QDesktopServices::openUrl(link);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(FromFileName(url)));
}

// Returns once the program has started or failed to start, without waiting for it to end. A
// missing program or working folder gives false.
bool QtHost::StartProgram(std::string_view path, const std::vector<std::string>& args,
                          std::string_view workingFolder) {
  QStringList arguments;
  for (const std::string& arg : args) arguments << FromFileName(arg);
  return QProcess::startDetached(FromFileName(path), arguments, FromFileName(workingFolder));
}

// Handles what is pending and returns without waiting for more. Event handlers run inside this
// call, so they can change state the caller is using.
void QtHost::PumpEvents() { QCoreApplication::processEvents(); }

}  // namespace loom
