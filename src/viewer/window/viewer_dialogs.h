// The viewer's three small dialogs: find text from the top (TfrmTBFind), go to a line number
// (TfrmTBLineNum) and the viewer options (TfrmTBOpts). Each is modal to its viewer, has a fixed
// size and keeps its placement in section Window; the viewer acts on their answers.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/history.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace loom {

// Find text: cboFindText with its history, chkMatchCase, chkWholeWord, btnFind (only enabled
// with a text) and CancelBtn. Filled from the settings when made; on OK the text, its history
// and both options are stored ("cboFindText.Text", "frmTBFind.chkMatchCase", ...).
class TfrmTBFind : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTBFind(QWidget* parent);
  // Stores the text, the history and the options in the settings (after OK).
  void StoreSettings();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void AddTextToHistory();

  HistoryBox history_;
  QComboBox* cboFindText_ = nullptr;
  QCheckBox* chkMatchCase_ = nullptr;
  QCheckBox* chkWholeWord_ = nullptr;
  QPushButton* btnFind_ = nullptr;
};

// Go to line: lblLinesInFile, medGotoLine (up to five digits, from "frmTBLineNum.medGotoLine")
// and OKBtn, CancelBtn. OK with a text stores it and accepts; OK with none cancels.
class TfrmTBLineNum : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTBLineNum(QWidget* parent);
  void SetLinesText(const QString& text);
  // The typed line number, trimmed (Windows-1252).
  std::string Typed() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QLabel* lblLinesInFile_ = nullptr;
  QLineEdit* medGotoLine_ = nullptr;
};

// The viewer options: lblCurrentFName, chkWordWrap, chkTextify, chkTooLarging, medMaxAddLines
// and btnOK, btnCancel. When shown, the too-large check box and the line limit come from the
// settings.
class TfrmTBOpts : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTBOpts(QWidget* parent);
  // The viewer's part: its file name ("Options" for none) and its two flags.
  void SetViewer(const QString& fileName, bool wordWrap, bool noise);
  bool WordWrap() const;
  bool Noise() const;
  bool TooLarging() const;
  std::string MaxAddLines() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QLabel* lblCurrentFName_ = nullptr;
  QCheckBox* chkWordWrap_ = nullptr;
  QCheckBox* chkTextify_ = nullptr;
  QCheckBox* chkTooLarging_ = nullptr;
  QLineEdit* medMaxAddLines_ = nullptr;
};

// The line limit of the options dialog's text: "-", "_", "+" and "." removed, trimmed and read
// as a whole number; nothing when it is no number.
std::optional<int64_t> ReadMaxAddLines(std::string_view typed);
// The range a line limit is accepted in.
inline constexpr int64_t kMaxAddLinesLimit = 99999;

}  // namespace loom
