// TfrmHelpWindow: the plain help window that shows the command line's switch summary.
#pragma once

#include <QDialog>
#include <string_view>

class QLabel;
class QTextEdit;

namespace loom {

class TfrmHelpWindow : public QDialog {
 public:
  // Builds the window (object name frmHelpWindow): the caption line lblCaption, the text
  // redHelpText and the button btnOK (the default button).
  explicit TfrmHelpWindow(QWidget* parent = nullptr);

  // Empties the text; the next heading is the first one.
  void PrepareHelpWindow();
  // Texts are Windows-1252 bytes (the summary's separators are em dashes, 0x97).
  void SetHelpCaption(std::string_view text);
  // A heading in the heading style, with an empty line before it (except the first) and after it.
  void AddHelpWindowHeading(std::string_view text);
  void AddHelpWindowLine(std::string_view text);
  void AddHelpWindowBlank();

  // Shows the window modally: placement restored, caret and scroll at the start of the text;
  // the placement is saved when it closes. With LOOM_TEST_DIALOGS it is logged as "help" with
  // its caption and text instead.
  void ShowModal();

  // Fills the window with the switch summary for letter ('?' when asked for, otherwise the
  // unrecognized switch letter) and shows it.
  void ShowSwitchSummary(char letter);

 private:
  QLabel* caption_;
  QTextEdit* text_;
  bool firstHeading_ = true;
  int lines_ = 0;  // lines in the text so far
};

}  // namespace loom
