// The error report dialog: "Processing Halted", the report's message and the four values of the
// error (category, description, code, processing step), closed with OK.
#pragma once

#include <QDialog>

#include "platform/host.h"

class QLabel;
class QPlainTextEdit;

namespace loom {

class TfrmCrashAndStop : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog (object name frmCrashAndStop) with its banner pnlBanner/lblBanner, the
  // message box memMessage, the group grpDetails with the labels lblCategory, lblDescription,
  // lblErrorCode, lblProcessingStep and their values lblCategoryValue, lblDescriptionValue,
  // lblErrorCodeValue, lblProcessingStepValue, and the button btnOK (default and cancel button).
  explicit TfrmCrashAndStop(QWidget* parent = nullptr);

  // Fills the caption, the message (CR LF, CR and LF each end a line) and the four values.
  void SetReport(const ErrorReportView& report);

  // Shows the report modally and returns when the dialog is closed: the placement is restored
  // before and saved after. With the dialog log active (LOOM_TEST_DIALOGS) the report is logged
  // instead and nothing is shown.
  void ShowReport(const ErrorReportView& report);

 private:
  QPlainTextEdit* message_;
  QLabel* category_;
  QLabel* description_;
  QLabel* errorCode_;
  QLabel* processingStep_;
};

}  // namespace loom
