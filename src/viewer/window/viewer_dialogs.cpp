// The viewer's find, go-to-line and options dialogs.
#include "viewer/window/viewer_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <optional>

#include "common/settings.h"
#include "common/text.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"

namespace loom {

namespace {

// Builds three modal dialogs in code and turns what is typed into settings or into answers for the
// caller. Each constructor makes the controls, connects OK and Cancel, and fixes the size last.
// OK, Cancel and the close button all end in the done override, which saves the placement before
// QDialog::done reports the result. The options dialog stores none of its answers itself, so the
// caller reads its getters after acceptance. The line and options dialogs refill fields from the
// settings when shown, so one object can be opened repeatedly.
constexpr int kHistoryDepth = 8;
// CustomizeWindowHint switches off the default title bar parts, so the title and the close button
// have to be asked for by name here.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Push buttons in a QDialog are auto-default unless told otherwise, and a focused Cancel would
// then take the Enter key. With this off, Enter goes to the one button that is given
// setDefault(true).
QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// The row has no parent when it is returned; the caller's addLayout takes ownership of it.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : {ok, cancel}) {
    button->setMinimumWidth(88);
    row->addWidget(button);
  }
  return row;
}

// Up to five digits, as the masked edits of the dialogs take them.
QLineEdit* NumberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(5);
  // Zero digits are allowed so that the field can be emptied while typing; an empty text therefore
  // reaches the code that reads it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), edit));
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("000000") + 16);
  return edit;
}

// A fixed size that the system font never clips.
void FixSize(QDialog& dialog) { dialog.setFixedSize(dialog.sizeHint()); }

}  // namespace

// Strips the separators first, so "25.000" is read as 25000, and a minus sign is dropped rather
// than making the number negative. The range is not checked here: 0 comes back as 0, and the
// caller compares it with kMaxAddLinesLimit.
std::optional<int64_t> ReadMaxAddLines(std::string_view typed) {
  const std::string cleaned = RemoveChars(typed, "-_+.", false, true);
  int64_t value = 0;
  if (!ParseCount(cleaned, true, false, value)) return std::nullopt;
  return value;
}

TfrmTBFind::TfrmTBFind(QWidget* parent) : QDialog(parent, kDialogFlags) {
  setObjectName("frmTBFind");
  setWindowTitle("File Viewer - Find Text from Top");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  auto* label = new QLabel("Find &Text", this);
  label->setObjectName("lblFindText");
  cboFindText_ = new QComboBox(this);
  cboFindText_->setObjectName("cboFindText");
  cboFindText_->setEditable(true);
  // The list is filled from history_ alone; without NoInsert, Enter in the field would make the
  // combo box add an item of its own.
  cboFindText_->setInsertPolicy(QComboBox::NoInsert);
  cboFindText_->setMaxVisibleItems(kHistoryDepth);
  cboFindText_->setMinimumWidth(320);
  label->setBuddy(cboFindText_);
  chkMatchCase_ = new QCheckBox("&Case-sensitive", this);
  chkMatchCase_->setObjectName("chkMatchCase");
  chkWholeWord_ = new QCheckBox("Match &whole words only", this);
  chkWholeWord_->setObjectName("chkWholeWord");
  btnFind_ = MakeButton("btnFind", "&Find", this);
  btnFind_->setDefault(true);
  QPushButton* cancel = MakeButton("CancelBtn", "Cancel", this);
  layout->addWidget(label);
  layout->addWidget(cboFindText_);
  layout->addSpacing(6);
  layout->addWidget(chkMatchCase_);
  layout->addWidget(chkWholeWord_);
  layout->addSpacing(10);
  layout->addLayout(ButtonRow(btnFind_, cancel));

  history_.name = "cboFindText";
  history_.dropDownCount = kHistoryDepth;
  // The fields are filled before editTextChanged is connected, so the state of btnFind_ has to be
  // set by hand once below. From then on the connection keeps it in step with the text.
  LoadHistory(history_, "", kHistoryDepth);
  for (const std::string& item : history_.items) cboFindText_->addItem(FromWindows1252(item));
  cboFindText_->setEditText(FromWindows1252(history_.text));
  chkMatchCase_->setChecked(ReadSettingYN("frmTBFind.chkMatchCase", false));
  chkWholeWord_->setChecked(ReadSettingYN("frmTBFind.chkWholeWord", false));
  btnFind_->setEnabled(!cboFindText_->currentText().isEmpty());

  connect(cboFindText_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { btnFind_->setEnabled(!text.isEmpty()); });
  connect(btnFind_, &QPushButton::clicked, this, [this] {
    const std::string text = ToWindows1252(cboFindText_->currentText());
    if (text.empty()) {
      reject();
      return;
    }
    WriteSetting("frmTBFind.edtFindText", text);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  cboFindText_->installEventFilter(this);
  FixSize(*this);
}

// Moves the typed text into history_ and rebuilds the list from it. Clearing an editable combo box
// also clears its text, so the text is kept aside and put back as typed, not as converted to
// Windows-1252. Signals are blocked meanwhile, or btnFind_ would be switched off and on.
void TfrmTBFind::AddTextToHistory() {
  history_.text = ToWindows1252(cboFindText_->currentText());
  AddToHistory(history_, "", true);
  const QString text = cboFindText_->currentText();
  cboFindText_->blockSignals(true);
  cboFindText_->clear();
  for (const std::string& item : history_.items) cboFindText_->addItem(FromWindows1252(item));
  cboFindText_->setEditText(text);
  cboFindText_->blockSignals(false);
}

// Takes the text from the field again, so the stored text is the one accepted. The viewer must
// call this before it searches, because the search reads its text and options from the settings.
void TfrmTBFind::StoreSettings() {
  history_.text = ToWindows1252(cboFindText_->currentText());
  SaveHistory(history_);
  WriteSettingYN("frmTBFind.chkMatchCase", chkMatchCase_->isChecked());
  WriteSettingYN("frmTBFind.chkWholeWord", chkWholeWord_->isChecked());
}

bool TfrmTBFind::eventFilter(QObject* watched, QEvent* event) {
  // Opening the drop-down list also takes the focus from the field, with PopupFocusReason.
  // Rebuilding the items at that moment would change the list while it opens, so that case is left
  // out.
  if (watched == cboFindText_ && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    AddTextToHistory();
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmTBFind::showEvent(QShowEvent* event) {
  RestoreWindowPlacement(*this, false);
  QDialog::showEvent(event);
  cboFindText_->setFocus();
  // With the old text selected, the first key typed replaces it.
  cboFindText_->lineEdit()->selectAll();
}

void TfrmTBFind::done(int result) {
  AddTextToHistory();
  SaveWindowPlacement(*this, false);
  QDialog::done(result);
}

TfrmTBLineNum::TfrmTBLineNum(QWidget* parent) : QDialog(parent, kDialogFlags) {
  setObjectName("frmTBLineNum");
  setWindowTitle("File Viewer - Go to Line Number");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  lblLinesInFile_ = new QLabel(this);
  lblLinesInFile_->setObjectName("lblLinesInFile");
  lblLinesInFile_->setAlignment(Qt::AlignCenter);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("Go to line number", this);
  label->setObjectName("lblGotoLine");
  medGotoLine_ = NumberEdit("medGotoLine", this);
  label->setBuddy(medGotoLine_);
  row->addStretch(1);
  row->addWidget(label);
  row->addWidget(medGotoLine_);
  row->addStretch(1);
  QPushButton* ok = MakeButton("OKBtn", "&OK", this);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton("CancelBtn", "&Cancel", this);
  layout->addWidget(lblLinesInFile_);
  layout->addSpacing(8);
  layout->addLayout(row);
  layout->addSpacing(12);
  layout->addLayout(ButtonRow(ok, cancel));
  connect(ok, &QPushButton::clicked, this, [this] {
    const std::string typed = Typed();
    // Blanks count as no number, since Typed trims them, and OK then acts as Cancel and leaves the
    // stored number alone.
    if (typed.empty()) {
      reject();
      return;
    }
    WriteSetting("frmTBLineNum.medGotoLine", typed);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(300);
  FixSize(*this);
}

void TfrmTBLineNum::SetLinesText(const QString& text) { lblLinesInFile_->setText(text); }

std::string TfrmTBLineNum::Typed() const { return std::string(TrimBlanks(ToWindows1252(medGotoLine_->text()))); }

void TfrmTBLineNum::showEvent(QShowEvent* event) {
  RestoreWindowPlacement(*this, false);
  // Read at each showing because the dialog object is reused: a number typed and then cancelled is
  // gone the next time, and the last accepted one, or 1, is back.
  medGotoLine_->setText(FromWindows1252(ReadSetting("frmTBLineNum.medGotoLine", "1")));
  QDialog::showEvent(event);
  medGotoLine_->setFocus();
  medGotoLine_->selectAll();
}

void TfrmTBLineNum::done(int result) {
  SaveWindowPlacement(*this, false);
  QDialog::done(result);
}

TfrmTBOpts::TfrmTBOpts(QWidget* parent) : QDialog(parent, kDialogFlags) {
  setObjectName("frmTBOpts");
  setWindowTitle("File Viewer Options");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  lblCurrentFName_ = new QLabel(this);
  lblCurrentFName_->setObjectName("lblCurrentFName");
  lblCurrentFName_->setAlignment(Qt::AlignCenter);
  // QFontInfo gives the size in pixels even when the dialog's font is set in points, where
  // QFont::pixelSize would return -1.
  lblCurrentFName_->setFont(SansFont(QFontInfo(font()).pixelSize(), true));
  chkWordWrap_ = new QCheckBox(" &Word wrap", this);
  chkWordWrap_->setObjectName("chkWordWrap");
  chkTextify_ = new QCheckBox(" &Binary file noise suppression", this);
  chkTextify_->setObjectName("chkTextify");
  chkTooLarging_ = new QCheckBox("  \"File too large to load\" warning", this);
  chkTooLarging_->setObjectName("chkTooLarging");
  medMaxAddLines_ = NumberEdit("medMaxAddLines", this);
  auto* maxLabel = new QLabel("Maximum number of lines\nto load (up to 99,999)", this);
  maxLabel->setObjectName("lblMaxAddLines");
  maxLabel->setBuddy(medMaxAddLines_);
  auto* maxRow = new QHBoxLayout;
  maxRow->addWidget(medMaxAddLines_);
  maxRow->addWidget(maxLabel, 1);
  auto* toggled = new QLabel(
      "These options can also be toggled in the viewer, using the shortcut keys indicated.", this);
  toggled->setObjectName("lblToggled");
  auto* permanent = new QLabel("These options permanently change viewer settings. A typical value is 25,000 lines.", this);
  permanent->setObjectName("lblPermanent");
  for (QLabel* note : {toggled, permanent}) note->setWordWrap(true);
  chkWordWrap_->setToolTip("W key");
  chkTextify_->setToolTip("B key");
  QPushButton* ok = MakeButton("btnOK", "&OK", this);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton("btnCancel", "&Cancel", this);

  layout->addWidget(lblCurrentFName_);
  layout->addSpacing(8);
  layout->addWidget(chkWordWrap_);
  layout->addWidget(chkTextify_);
  layout->addWidget(toggled);
  layout->addSpacing(10);
  layout->addWidget(chkTooLarging_);
  layout->addLayout(maxRow);
  layout->addWidget(permanent);
  layout->addSpacing(12);
  layout->addLayout(ButtonRow(ok, cancel));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedWidth(380);
  setFixedHeight(sizeHint().height());
}

// To be called before each opening: showEvent refills just the warning box and the line limit, so
// these two boxes would otherwise keep what was left from the previous opening.
void TfrmTBOpts::SetViewer(const QString& fileName, bool wordWrap, bool noise) {
  lblCurrentFName_->setText(fileName);
  chkWordWrap_->setChecked(wordWrap);
  chkTextify_->setChecked(noise);
}

bool TfrmTBOpts::WordWrap() const { return chkWordWrap_->isChecked(); }
bool TfrmTBOpts::Noise() const { return chkTextify_->isChecked(); }
bool TfrmTBOpts::TooLarging() const { return chkTooLarging_->isChecked(); }
// Returns the raw text, possibly empty; ReadMaxAddLines turns it into a number.
std::string TfrmTBOpts::MaxAddLines() const { return ToWindows1252(medMaxAddLines_->text()); }

void TfrmTBOpts::showEvent(QShowEvent* event) {
  RestoreWindowPlacement(*this, false);
  chkTooLarging_->setChecked(ReadSettingYN("TooLarging", true));
  medMaxAddLines_->setText(FromWindows1252(ReadSetting("MaxAddLines", "25000")));
  QDialog::showEvent(event);
}

void TfrmTBOpts::done(int result) {
  SaveWindowPlacement(*this, false);
  QDialog::done(result);
}

}  // namespace loom
