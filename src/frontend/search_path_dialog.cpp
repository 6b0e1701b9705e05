// TfrmDefinePaths: builds the controls under their names, forwards every event to the presenter
// and shows the presenter's state.
#include "frontend/search_path_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"
#include "frontend/search_path_help.h"
#include "viewer/window/viewer_window.h"

namespace loom {

namespace {

// Builds the search path dialog and serves as the view of its presenter, which holds the state and
// makes the decisions. Widget signals go to the presenter's handlers; the presenter answers
// through the DefinePathsView methods, where Refresh copies its state into the widgets and Focus
// and ChooseFolder carry out requests. While Refresh runs, refreshing_ is set, so that the signals
// its own changes cause are not taken for user input. The widgets must exist before the
// presenter's OnShow, which already calls back into the view. Closing goes through done, which
// also ends the help viewer.
constexpr int kMinimumWidth = 548;
constexpr int kMinimumHeight = 404;

QPushButton* MakeButton(const char* name, const QString& text, bool tabStop, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
  // take over Enter. With this off, Enter stays with the button made default explicitly, which is
  // OK.
  button->setAutoDefault(false);
  // Buttons that are no tab stops never take the focus either, so that a click on one does not
  // count as leaving the default output folder box.
  if (!tabStop) button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

// The presenter is handed a dialog that is not built yet, which works because its constructor
// merely keeps the reference. Its first calls into the view come from OnShow, at the end of this
// constructor.
TfrmDefinePaths::TfrmDefinePaths(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      presenter_(*this) {
  setObjectName("frmDefinePaths");
  setWindowTitle("Define Search Path");
  setSizeGripEnabled(true);

  // Grid rows: 0 caption, 1 list, 2 gap, 3 caption, 4 output folder box, 5 gap, 6 the bottom
  // buttons across both columns. Column 1 holds the buttons beside the list and the box. Row 1 and
  // column 0 take the extra space when the dialog grows.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setHorizontalSpacing(10);
  layout->setVerticalSpacing(6);

  auto* lblDirs = new QLabel("&Search path:", this);
  lblDirs->setObjectName("lblDirs");
  lstDirs_ = new QListWidget(this);
  lstDirs_->setObjectName("lstDirs");
  lstDirs_->setSelectionMode(QAbstractItemView::SingleSelection);
  lstDirs_->setUniformItemSizes(true);
  lblDirs->setBuddy(lstDirs_);
  layout->addWidget(lblDirs, 0, 0);
  layout->addWidget(lstDirs_, 1, 0);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(0, 1);

  auto* listButtons = new QVBoxLayout;
  listButtons->setSpacing(6);
  btnMoveUp_ = MakeButton("btnMoveUp", "Move &Up", false, this);
  btnMoveDn_ = MakeButton("btnMoveDn", "Move &Down", false, this);
  btnAdd_ = MakeButton("btnAdd", "&Add to List", false, this);
  btnDrop_ = MakeButton("btnDrop", "Drop from List", false, this);
  listButtons->addWidget(btnMoveUp_);
  listButtons->addWidget(btnMoveDn_);
  listButtons->addSpacing(16);
  listButtons->addWidget(btnAdd_);
  listButtons->addWidget(btnDrop_);
  listButtons->addStretch(1);
  layout->addLayout(listButtons, 1, 1);

  lblDefaultOutDir_ = new QLabel("Default &output folder:", this);
  lblDefaultOutDir_->setObjectName("lblDefaultOutDir");
  cboDefaultOutDir_ = new QComboBox(this);
  cboDefaultOutDir_->setObjectName("cboDefaultOutDir");
  cboDefaultOutDir_->setEditable(true);
  // Enter must not add an entry by itself, because the list mirrors the presenter's history.
  cboDefaultOutDir_->setInsertPolicy(QComboBox::NoInsert);
  cboDefaultOutDir_->setMaxVisibleItems(SearchPathDialogPresenter::kHistoryDepth);
  cboDefaultOutDir_->setToolTip(FromWindows1252(kDefaultOutDirHint));
  // The history decides what the list holds; the completer would only second-guess it.
  cboDefaultOutDir_->setCompleter(nullptr);
  lblDefaultOutDir_->setBuddy(cboDefaultOutDir_);
  btnDefaultOutDir_ = MakeButton("btnDefaultOutDir", "&Browse", false, this);
  layout->addItem(new QSpacerItem(0, 8), 2, 0);
  layout->addWidget(lblDefaultOutDir_, 3, 0);
  layout->addWidget(cboDefaultOutDir_, 4, 0);
  layout->addWidget(btnDefaultOutDir_, 4, 1);

  auto* bottom = new QHBoxLayout;
  btnOK_ = MakeButton("btnOK", "OK", true, this);
  btnOK_->setDefault(true);
  btnCancel_ = MakeButton("btnCancel", "Cancel", true, this);
  btnHelp_ = MakeButton("btnHelp", "&Help", false, this);
  bottom->addStretch(1);
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  bottom->addWidget(btnHelp_);
  layout->addItem(new QSpacerItem(0, 8), 5, 0);
  layout->addLayout(bottom, 6, 0, 1, 2);

  for (QPushButton* button : {btnMoveUp_, btnMoveDn_, btnAdd_, btnDrop_, btnDefaultOutDir_, btnOK_, btnCancel_,
                              btnHelp_}) {
    // At least 96 wide, more where the caption needs it: a hint of 80 gives 96, a hint of 130
    // stays 130.
    button->setMinimumWidth(std::max(button->sizeHint().width(), 96));
  }
  // These four are the tab stops; the remaining buttons were made with NoFocus.
  setTabOrder(lstDirs_, cboDefaultOutDir_);
  setTabOrder(cboDefaultOutDir_, btnOK_);
  setTabOrder(btnOK_, btnCancel_);

  connect(lstDirs_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Refilling the list changes its current row as well. Without the guard that would reach the
    // presenter as a selection by the user.
    if (!refreshing_) presenter_.OnSelect(row);
  });
  connect(btnMoveUp_, &QPushButton::clicked, this, [this] { presenter_.OnMoveUp(); });
  connect(btnMoveDn_, &QPushButton::clicked, this, [this] { presenter_.OnMoveDown(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { presenter_.OnAdd(); });
  connect(btnDrop_, &QPushButton::clicked, this, [this] { presenter_.OnDrop(); });
  connect(cboDefaultOutDir_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    // The presenter stores the typed text without asking for a refresh, and checks it later, when
    // the box is left or OK is pressed.
    if (!refreshing_) presenter_.OnDefaultOutDirEdited(ToFileName(text));
  });
  connect(btnDefaultOutDir_, &QPushButton::clicked, this, [this] { presenter_.OnBrowse(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp_, &QPushButton::clicked, this, [this] { ShowHelp(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ShowHelp(); });
  // A filter is used because the check depends on the reason of the focus change, which no signal
  // of the box carries. The line edit inside the box has the box as its focus proxy, so the event
  // arrives at the box.
  cboDefaultOutDir_->installEventFilter(this);

  // Sizeable, never smaller than the designed size nor than the system font needs.
  setMinimumSize(minimumSizeHint().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
  resize(minimumSize());
  presenter_.OnShow();
  // Comes after the resize, so that the default size does not replace a restored placement.
  RestoreWindowPlacement(*this, true);
}

// Covers a dialog destroyed without passing through done(). After done() the pointer is already
// null and nothing happens.
TfrmDefinePaths::~TfrmDefinePaths() { CloseHelpViewer(); }

// ---------------------------------------------------------------------------------------------
// Showing the presenter's state

void TfrmDefinePaths::Refresh() {
  // Stays set until the last line, so an early return added in between would leave the dialog deaf
  // to the user's selections and edits.
  refreshing_ = true;
  const DefinePathsState& state = presenter_.State();
  QStringList folders;
  for (const std::string& folder : state.folders) folders << FromFileName(folder);
  QStringList shown;
  for (int i = 0; i < lstDirs_->count(); ++i) shown << lstDirs_->item(i)->text();
  // Rebuilt just when the folders differ from what is shown. A mere change of selection then
  // leaves the items and the scroll position alone.
  if (folders != shown) {
    lstDirs_->clear();
    lstDirs_->addItems(folders);
  }
  // After a rebuild no row is current, so the selection is set again here; -1 means that none is
  // selected.
  if (lstDirs_->currentRow() != state.selected) lstDirs_->setCurrentRow(state.selected);
  if (state.selected >= 0) lstDirs_->scrollToItem(lstDirs_->item(state.selected));
  btnMoveUp_->setEnabled(state.moveUpEnabled);
  btnMoveDn_->setEnabled(state.moveDownEnabled);
  btnAdd_->setEnabled(state.addEnabled);
  btnDrop_->setEnabled(state.dropEnabled);

  const bool used = state.defaultOutDirUsed;
  QStringList history;
  for (const std::string& item : state.defaultOutDir.items) history << FromFileName(item);
  QStringList listed;
  for (int i = 0; i < cboDefaultOutDir_->count(); ++i) listed << cboDefaultOutDir_->itemText(i);
  // When the setting is not used, the text is a placeholder message and not a file name, so it is
  // decoded differently.
  const QString text = used ? FromFileName(state.defaultOutDir.text) : FromWindows1252(state.defaultOutDir.text);
  if (history != listed) {
    cboDefaultOutDir_->clear();
    cboDefaultOutDir_->addItems(history);
  }
  // Must follow the refill, since clearing and filling the box changes its edit text too. An equal
  // text is not set again, because that would move the cursor.
  if (cboDefaultOutDir_->currentText() != text) cboDefaultOutDir_->setEditText(text);
  lblDefaultOutDir_->setEnabled(used);
  cboDefaultOutDir_->setEnabled(used);
  btnDefaultOutDir_->setEnabled(used);
  // Not used: greyed on the button face, as a field that is out of play.
  QPalette palette = QApplication::palette(cboDefaultOutDir_);
  if (!used) {
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
  }
  if (cboDefaultOutDir_->palette() != palette) cboDefaultOutDir_->setPalette(palette);
  refreshing_ = false;
}

// ---------------------------------------------------------------------------------------------
// The presenter's requests

void TfrmDefinePaths::Focus(DefinePathsControl control) {
  // setFocus() without a reason counts as OtherFocusReason, so when the presenter moves the focus
  // away from the output folder box, eventFilter treats it as leaving and queues the check.
  switch (control) {
    case DefinePathsControl::kList: lstDirs_->setFocus(); break;
    case DefinePathsControl::kDefaultOutDir: cboDefaultOutDir_->setFocus(); break;
    case DefinePathsControl::kOk: btnOK_->setFocus(); break;
  }
}

std::optional<std::string> TfrmDefinePaths::ChooseFolder(std::string_view title, std::string_view startFolder) {
  const QString caption = FromWindows1252(title);
  const QString start = FromFileName(startFolder);
  // With the dialog seam active the request is logged and answered as if the user had cancelled,
  // so the presenter adds or changes no folder.
  if (DialogSeamActive()) {
    LogDialog("folder", caption, start);
    return std::nullopt;
  }
  QFileDialog chooser(this, caption, start);
  chooser.setObjectName("dlgChooseFolder");
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
  // The name goes back as chosen; the presenter brings it into its shown form, without a trailing
  // "/".
  return ToFileName(chooser.selectedFiles().constFirst());
}

// ---------------------------------------------------------------------------------------------
// Events

void TfrmDefinePaths::OnOk() {
  // On false the dialog stays open: the output folder was refused, or replaced by the previous one
  // that the user should see first.
  if (presenter_.OnOk()) accept();
}

// Watches the output folder box for being left and has the presenter check it then. The event is
// never swallowed, so the box still handles its own focus change. Tab to OK is leaving and brings
// the check; a mouse click on OK is not, as OnOk checks the text.
bool TfrmDefinePaths::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboDefaultOutDir_ && event->type() == QEvent::FocusOut && !refreshing_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Qt has already switched to the new focus widget when FocusOut is delivered, so this is where
    // the focus is going.
    QWidget* next = QApplication::focusWidget();
    // Another window (a message, the chooser, the help viewer) or the box's own list taking the
    // focus is no leaving; a click on OK or Cancel is not either: OK checks the box itself and
    // Cancel leaves it as it is.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                         !(reason == Qt::MouseFocusReason && (next == btnOK_ || next == btnCancel_));
    if (leaving) {
      // After the focus change has been handled: the messages of the check are modal.
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The dialog may have been closed between queuing and running; a closed dialog must
            // not bring up messages any more.
            if (isVisible()) presenter_.OnDefaultOutDirLeft();
          },
          Qt::QueuedConnection);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmDefinePaths::done(int result) {
  // accept(), reject() and the title bar's close button all end up here. The placement is saved
  // first, while the window is still showing, because QDialog::done hides it.
  SaveWindowPlacement(*this, true);
  CloseHelpViewer();
  QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------
// Help

void TfrmDefinePaths::CloseHelpViewer() {
  // The QPointer turns null by itself once the viewer has been deleted, so a viewer the user
  // closed earlier leaves no dangling pointer.
  if (helpViewer_) helpViewer_->close();
  helpViewer_ = nullptr;
}

void TfrmDefinePaths::ShowHelp() {
  // If the output folder box had the focus, this counts as leaving it. Its check is queued and not
  // run at this point, so the help values below are read before it.
  lstDirs_->setFocus();
  CloseHelpViewer();
  // A copy, so the conversion below rewrites the names for the page and leaves the presenter's own
  // file names as they are.
  SearchPathHelpValues values = presenter_.HelpValues();
  // File names as the page's Windows-1252 text.
  for (std::string* name : {&values.defaultOutputFolder, &values.logFileName, &values.errorFileName,
                            &values.homeFolder, &values.firstFolder}) {
    *name = ToWindows1252(FromFileName(*name));
  }
  TViewerParams params;
  params.fileName = "None";
  params.settingsKey = "frmDSPHelp";
  params.caption = "Search Path Help";
  params.title = "Search Path Help";
  params.background = 0xFFFFFF;
  params.wordWrap = true;
  params.markup = true;
  // The page is built here in memory from the current values, so a viewer that is already open
  // does not follow later changes; asking for help again builds a new page.
  params.lines = BuildSearchPathHelp(values);
  // A window of the dialog: usable while the dialog is modal, closed with it.
  helpViewer_ = TfrmVevoZavura::Open(std::move(params), this).data();
}

}  // namespace loom
