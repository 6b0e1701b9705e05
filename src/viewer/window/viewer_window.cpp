// TfrmVevoZavura: builds the controls under their names, loads a block at a time between the
// window's events, shows the document model's lines and runs the model's actions.
#include "viewer/window/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/file_names.h"
#include "common/messages.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "viewer/find.h"
#include "viewer/loader.h"
#include "viewer/window/document_view.h"
#include "viewer/window/viewer_dialogs.h"

namespace loom {

namespace {

// The text's font size in points: points keep their size on paper too.
constexpr double kTextPointSize = 10;

// The size given to MonospaceFont does not last: a QFont holds either a pixel or a point size, and
// setPointSizeF replaces it.
QFont TextFont() {
  QFont font = MonospaceFont(13);
  font.setPointSizeF(kTextPointSize);
  return font;
}
// Must agree with the "25000" that the options dialog shows when the setting is absent, or the
// dialog would show a limit other than the one in force.
constexpr int kDefaultMaxAddLines = 25000;
// How long one turn of loading reads blocks before the window handles its events again.
constexpr int kLoadSliceMs = 15;
const QColor kTextColour(0, 0, 0);
const QColor kButtonFace(240, 240, 240);
constexpr uint32_t kHelpBackground = 0xFEFEFE;
constexpr std::string_view kHelpFileName = "Help-VevoZavura.txt";

// Holds the one viewer opened by a link. Viewers delete themselves on closing, and the QPointer
// then turns null, so the slot needs no clearing. HelpSlot works the same way for the help viewer.
QPointer<TfrmVevoZavura>& LinkedSlot() {
  static QPointer<TfrmVevoZavura> viewer;
  return viewer;
}
QPointer<TfrmVevoZavura>& HelpSlot() {
  static QPointer<TfrmVevoZavura> viewer;
  return viewer;
}

// The viewer's help file, looked for once (for each home folder: tests change it).
const std::string& HelpFile() {
  static std::string home;
  static std::string file;
  // An empty home folder equals the initial value of home, so the second test makes the search run
  // again until there is a home folder. A missing help file is remembered too, as an empty name,
  // and is not looked for again until the folder changes.
  if (home != HomeFolder() || home.empty()) {
    home = HomeFolder();
    file = ShippedFile(kHelpFileName);
    if (!FileExists(file)) file.clear();
  }
  return file;
}

QPushButton* MakeButton(const char* name, const QString& caption, const QString& tip, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setAutoDefault(false);
  // A click on a button does not take the focus from the text, so the keys that depend on
  // textFocused in HandleKey go on working afterwards.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// For display in a question only. The arguments "a" and "b c" give a heading line followed by two
// indented lines, one argument in quotes on each; the caller adds the question mark.
std::string QuotedArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "with no arguments";
  std::string text = "with the arguments";
  for (const std::string& argument : arguments) text += "\r\n    \"" + argument + "\"";
  return text;
}

}  // namespace

// Loads nothing yet. The load starts when the window is first activated, through OnActivated, and
// then runs in slices from loadTimer_; an interval of 0 fires whenever the event loop has handled
// its waiting events.
TfrmVevoZavura::TfrmVevoZavura(TViewerParams params, QWidget* owner)
    : QWidget(owner, Qt::Window), params_(std::move(params)), owner_(owner) {
  setObjectName("frmVevoZavura");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(FromWindows1252(params_.caption));
  wordWrap_ = params_.wordWrap;
  tooLarging_ = ReadSettingYN("TooLarging", true);
  BuildControls();
  loadTimer_ = new QTimer(this);
  loadTimer_->setInterval(0);
  connect(loadTimer_, &QTimer::timeout, this, [this] { LoadSome(); });
  new ActivationWatcher(*this, [this] { OnActivated(); });
  resize(760, 560);
}

TfrmVevoZavura::~TfrmVevoZavura() = default;

// The viewer belongs to owner and deletes itself on closing, so callers get a QPointer and have to
// test it before a later use.
QPointer<TfrmVevoZavura> TfrmVevoZavura::Open(TViewerParams params, QWidget* owner) {
  auto* viewer = new TfrmVevoZavura(std::move(params), owner);
  ShowAndActivate(*viewer);
  return viewer;
}

// Keeps a single help viewer: an open one is brought to the front, otherwise one is made. Returns
// null when there is no help file.
QPointer<TfrmVevoZavura> TfrmVevoZavura::ShowViewerHelp(QWidget* owner) {
  QPointer<TfrmVevoZavura>& help = HelpSlot();
  if (help) {
    ShowAndActivate(*help);
    help->raise();
    return help;
  }
  if (HelpFile().empty()) return nullptr;
  TViewerParams params;
  params.fileName = HelpFile();
  params.settingsKey = "frmTBHelp";
  params.caption = params.title = "File Viewer Help";
  params.background = kHelpBackground;
  params.wordWrap = params.markup = true;
  auto* viewer = new TfrmVevoZavura(std::move(params), owner);
  // Set before the window is shown, because showing can start the load, and SetLoadingState reads
  // the flag to keep the Help button off in the help viewer itself.
  viewer->isHelpViewer_ = true;
  help = viewer;
  ShowAndActivate(*viewer);
  return help;
}

TfrmVevoZavura* TfrmVevoZavura::LinkedFileViewer() { return LinkedSlot(); }
TfrmVevoZavura* TfrmVevoZavura::HelpViewer() { return HelpSlot(); }

void TfrmVevoZavura::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlTop_ = new QWidget(this);
  pnlTop_->setObjectName("pnlTop");
  auto* top = new QHBoxLayout(pnlTop_);
  top->setContentsMargins(10, 8, 10, 6);
  lblFileName_ = new QLabel(pnlTop_);
  lblFileName_->setObjectName("lblFileName");
  QFont bold = lblFileName_->font();
  bold.setBold(true);
  lblFileName_->setFont(bold);
  lblFileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblFileName_->setMinimumWidth(100);
  // With the Ignored policy a long file name cannot widen the window; the label takes the room
  // that is left, down to its minimum of 100 pixels.
  lblFileName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* widthLabel = new QLabel("Width", pnlTop_);
  widthLabel->setObjectName("lblWidth");
  cboWidth_ = new QComboBox(pnlTop_);
  cboWidth_->setObjectName("cboWidth");
  cboWidth_->setToolTip("Display width: longer lines are broken at this many characters");
  cboWidth_->setFocusPolicy(Qt::TabFocus);
  // The width is also kept as item data, which StartLoad searches with findData and OnWidthChosen
  // stores.
  for (int width : kDisplayWidths) cboWidth_->addItem(QString::number(width), width);
  widthLabel->setBuddy(cboWidth_);
  top->addWidget(lblFileName_, 1);
  top->addSpacing(12);
  top->addWidget(widthLabel);
  top->addWidget(cboWidth_);
  // activated is emitted for a choice by the user, not for setCurrentIndex, so the selection made
  // in StartLoad does not set off another load.
  connect(cboWidth_, &QComboBox::activated, this, [this](int index) { OnWidthChosen(index); });
  layout->addWidget(pnlTop_);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("redVevoZavura");
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setWordWrapMode(QTextOption::NoWrap);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setFont(TextFont());
  text_->setUndoRedoEnabled(false);
  text_->setFrameShape(QFrame::StyledPanel);
  SetColours(*text_, ColourFromBgr(params_.background), kTextColour);
  // Both objects need the filter: keys arrive at the text area, mouse events at its viewport.
  // Mouse tracking delivers moves without a pressed button, which the link cursor depends on.
  text_->installEventFilter(this);
  text_->viewport()->installEventFilter(this);
  text_->viewport()->setMouseTracking(true);
  connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateCaretPanel(); });
  connect(text_, &QPlainTextEdit::selectionChanged, this, [this] { UpdateCaretPanel(); });
  auto* textFrame = new QWidget(this);
  auto* textLayout = new QVBoxLayout(textFrame);
  textLayout->setContentsMargins(6, 0, 6, 0);
  textLayout->addWidget(text_);
  layout->addWidget(textFrame, 1);

  pnlButtons_ = new QWidget(this);
  pnlButtons_->setObjectName("pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons_);
  buttons->setContentsMargins(10, 8, 10, 8);
  lblLoading_ = new QLabel("Loading  (Esc = Stop)  ", this);
  lblLoading_->setObjectName("lblLoading");
  barLoading_ = new QProgressBar(this);
  barLoading_->setObjectName("barLoading");
  barLoading_->setTextVisible(false);
  barLoading_->setMaximumWidth(220);
  lblLoading_->hide();
  barLoading_->hide();
  btnFind_ = MakeButton("btnFind", "&Find...", "Find text from the top (F, Ctrl+F)", pnlButtons_);
  btnFindAgain_ = MakeButton("btnFindAgain", "Find &Again", "Repeat the last find (F3, R)", pnlButtons_);
  btnOptions_ = MakeButton("btnOptions", "&Options...", "Word wrap, noise suppression and the line limit", pnlButtons_);
  btnHelp_ = MakeButton("btnHelp", "&Help", "How to use the file viewer (F1)", pnlButtons_);
  btnClose_ = MakeButton("btnClose", "Close", "Close the viewer (Esc)", pnlButtons_);
  auto* loadingRow = new QHBoxLayout;
  loadingRow->setContentsMargins(0, 0, 0, 0);
  loadingRow->addWidget(lblLoading_);
  loadingRow->addWidget(barLoading_, 1);
  buttons->addLayout(loadingRow, 1);
  for (QPushButton* button : {btnFind_, btnFindAgain_, btnOptions_, btnHelp_, btnClose_}) {
    button->setMinimumWidth(88);
    buttons->addWidget(button);
  }
  connect(btnFind_, &QPushButton::clicked, this, [this] { RunFindDialog(); });
  connect(btnFindAgain_, &QPushButton::clicked, this, [this] { Search(false); });
  connect(btnOptions_, &QPushButton::clicked, this, [this] { RunOptionsDialog(); });
  connect(btnHelp_, &QPushButton::clicked, this, [this] { ShowViewerHelp(owner_); });
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
  // With the filter on these controls too, the viewer's keys work while one of them has the focus.
  // HandleKey then gets textFocused as false and leaves Enter and Space to the control.
  for (QWidget* child : {static_cast<QWidget*>(cboWidth_), static_cast<QWidget*>(btnFind_),
                         static_cast<QWidget*>(btnFindAgain_), static_cast<QWidget*>(btnOptions_),
                         static_cast<QWidget*>(btnHelp_), static_cast<QWidget*>(btnClose_)}) {
    child->installEventFilter(this);
  }
  layout->addWidget(pnlButtons_);

  auto* status = new QStatusBar(this);
  status->setObjectName("sbrBot");
  status->setSizeGripEnabled(true);
  // A width of 0 marks the panel that stretches over the remaining room.
  const int widths[3] = {110, 50, 0};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(status);
    panels_[i]->setObjectName(QString("sbrBotPanel%1").arg(i + 1));
    panels_[i]->setFrameShape(QFrame::StyledPanel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    if (widths[i] > 0) panels_[i]->setFixedWidth(widths[i]);
    status->addWidget(panels_[i], widths[i] > 0 ? 0 : 1);
  }
  layout->addWidget(status);
  setFocusProxy(text_);
}

// The file name "None" marks a viewer without a file throughout this class: it has no stamp, is
// loaded once on activation and is not watched for changes.
QString TfrmVevoZavura::TitleText() const {
  if (!params_.title.empty()) return FromWindows1252(params_.title);
  if (params_.fileName == "None") return QStringLiteral("ExplicitTitle should be set");
  return FromFileName(params_.fileName);
}

void TfrmVevoZavura::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, for instance after minimising, and must not
  // undo what the user has toggled meanwhile. On a real show, noise suppression starts off and
  // word wrap starts as the parameters say.
  if (!event->spontaneous()) {
    RestoreWindowPlacement(*this, true, params_.settingsKey);
    noise_ = false;
    wordWrap_ = params_.wordWrap;
    shownNoise_ = noise_;
    shownWordWrap_ = wordWrap_;
    stamp_.reset();
  }
  QWidget::showEvent(event);
}

// Runs when the window becomes active. The first time it starts the load; later it reloads if the
// file has changed on disk, so coming back from an editor shows the new text at the old place.
void TfrmVevoZavura::OnActivated() {
  lblFileName_->setText(TitleText());
  if (Loading()) return;
  if (params_.fileName == "None") {
    if (!loadedOnce_) StartLoad(true, std::nullopt);
    return;
  }
  if (!loadedOnce_) {
    StartLoad(true, std::nullopt);
  } else {
    ReloadIfChanged();
  }
}

void TfrmVevoZavura::changeEvent(QEvent* event) {
  // Saves the placement when the window loses activation while it is still visible; closeEvent
  // saves it for the closing case.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
    SaveWindowPlacement(*this, true, params_.settingsKey);
  }
  QWidget::changeEvent(event);
}

void TfrmVevoZavura::closeEvent(QCloseEvent* event) {
  if (Loading()) {
    // The load is never on the stack here: it runs a slice at a time from the event loop, so
    // dropping it now ends it, and the window is deleted later from the event loop.
    loadTimer_->stop();
    load_.reset();
    // The view writes into loadDocument_ through a reference, so it goes before the document does.
    // The pointer is cleared because the document was not yet handed to the text area.
    view_.reset();
    delete loadDocument_;
    loadDocument_ = nullptr;
    SetLoadingState(false);
  }
  wordWrap_ = shownWordWrap_;
  noise_ = shownNoise_;
  SaveWindowPlacement(*this, true, params_.settingsKey);
  QWidget::closeEvent(event);
}

std::optional<int64_t> TfrmVevoZavura::FileStamp() const {
  if (params_.fileName == "None") return std::nullopt;
  QFileInfo info(FromFileName(params_.fileName));
  if (!info.exists()) return std::nullopt;
  // Mixes time and size into one number that is compared for equality and has no other meaning.
  // With the time unchanged, growth from 100 to 101 bytes still changes it, as the size part goes
  // from 104857600 to 105906176.
  return info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20);
}

// Ignored while a load runs. The place is kept as the character position where the first visible
// line starts, since line numbers shift with width or wrap. Added line breaks shift characters as
// well, so the text returns to about the same place.
void TfrmVevoZavura::Reload(bool keepPlace) {
  if (Loading()) return;
  std::optional<int> position;
  if (keepPlace && loadedOnce_) {
    QTextBlock first = text_->document()->findBlockByNumber(FirstVisibleLine());
    if (first.isValid()) position = first.position();
  }
  StartLoad(!keepPlace, position);
}

void TfrmVevoZavura::ReloadIfChanged() {
  if (Loading() || params_.fileName == "None") return;
  // A file that has vanished gives an empty stamp, which differs from the stored one and causes
  // one reload; after that both are empty and the viewer rests.
  if (!loadedOnce_ || FileStamp() != stamp_) Reload(true);
}

// Sets a flag and leaves the work to the next LoadSome, so a key handler can call it without
// ending the load itself.
void TfrmVevoZavura::StopLoading() {
  if (Loading()) stopRequested_ = true;
}

// Prepares a load and returns; the timer does the reading. The flags and settings are read here,
// so callers have to change wordWrap_, noise_ or a setting first.
void TfrmVevoZavura::StartLoad(bool goToTop, std::optional<int> keepPosition) {
  loadedOnce_ = true;
  // Means that the caret is to be placed after the load; whether at the top or at the kept place
  // is decided by keepPosition_.
  goToTop_ = goToTop || keepPosition.has_value();
  keepPosition_ = keepPosition;
  stopRequested_ = false;

  int width = ReadSettingInt(params_.settingsKey + ".DisplayWidth", 80);
  if (width < 1) width = 80;
  int index = cboWidth_->findData(width);
  // A stored width that the list does not offer is added to it, so the box shows the width
  // actually used.
  if (index < 0) {
    cboWidth_->addItem(QString::number(width), width);
    index = cboWidth_->count() - 1;
  }
  cboWidth_->setCurrentIndex(index);

  TViewerOptions options;
  options.displayWidth = static_cast<size_t>(width);
  options.wordWrap = wordWrap_;
  options.markup = params_.markup;
  options.noiseSuppression = noise_;
  // A limit from the settings may be out of range, so it is forced into 1 to 99999: 0 becomes 1
  // and 250000 becomes 99999.
  options.maxAddLines = std::clamp<int64_t>(ReadSettingInt("MaxAddLines", kDefaultMaxAddLines), 1, kMaxAddLinesLimit);
  options.tooLarging = tooLarging_;

  // The remembered places are positions in the old text and would point elsewhere in the new one.
  history_.Clear();
  text_->document()->clear();
  // The lines go into a document of their own that no layout follows while it grows; the text
  // area takes it once the load ends.
  loadDocument_ = new QTextDocument(text_);
  view_ = std::make_unique<TDocumentView>(*loadDocument_, TextFont());
  // Taken before the loader is made: if the file changes during the load, the stamp is already
  // outdated and the next activation reloads it.
  stamp_ = FileStamp();
  load_ = std::make_unique<TViewerLoad>(document_, params_.fileName, params_.lines, options);
  SetLoadingState(true);
  if (ShowsLoadingBar(load_->FileSize(), params_.markup)) {
    // The range is the file size less one block. The maximum before the subtraction keeps a file
    // smaller than a block at 0 instead of wrapping round, and the cap at INT32_MAX fits the bar's
    // int.
    barLoading_->setRange(0, static_cast<int>(std::min<uint64_t>(
                                 std::max<uint64_t>(load_->FileSize(), kLoadBlockSize) - kLoadBlockSize, INT32_MAX)));
    barLoading_->setValue(0);
    lblLoading_->show();
    barLoading_->show();
  }
  // The load may be complete as soon as it is made; it then ends at once and the timer is not
  // started.
  if (load_->Done()) {
    FinishLoad();
  } else {
    loadTimer_->start();
  }
}

// One turn of the timer: reads blocks for about 15 ms, passes the new lines to the view and
// returns to the event loop. A single long Step can overrun the slice, as the time is checked
// between steps.
void TfrmVevoZavura::LoadSome() {
  if (!load_) return;
  QElapsedTimer slice;
  slice.start();
  while (!load_->Done() && !stopRequested_ && slice.elapsed() < kLoadSliceMs) load_->Step();
  // After a requested stop, the load ends through FinishLoad like a complete one, so the lines
  // already in document_ are shown.
  if (stopRequested_) load_->Stop();
  if (!load_->Done()) {
    // The last line may still become the too-large marker: it is added once the load ends.
    if (!document_.Lines().empty()) view_->Append(document_, document_.Lines().size() - 1);
    if (barLoading_->isVisible()) {
      barLoading_->setValue(static_cast<int>(std::min<uint64_t>(load_->BytesRead(), barLoading_->maximum())));
    }
    return;
  }
  loadTimer_->stop();
  FinishLoad();
}

void TfrmVevoZavura::FinishLoad() {
  // Adds the rest, including the last line that LoadSome held back, before the loader and the view
  // are dropped.
  view_->Append(document_, document_.Lines().size());
  load_.reset();
  view_.reset();
  // QPlainTextEdit requires a document with this kind of layout. It is set after the filling, so
  // no layout work was done for the growing text.
  loadDocument_->setDocumentLayout(new QPlainTextDocumentLayout(loadDocument_));
  // The text area deletes the document it made itself; one of ours that it showed goes here.
  QPointer<QTextDocument> shown = text_->document();
  text_->setDocument(loadDocument_);
  // The QPointer turns null if setDocument has already deleted the old document, so it is not
  // deleted twice.
  if (shown && shown->parent() == text_) delete shown;
  // The text area shows this document now; closeEvent deletes whatever this pointer still holds.
  loadDocument_ = nullptr;
  if (goToTop_) {
    QTextCursor cursor(text_->document());
    if (keepPosition_) {
      // characterCount includes the closing separator, so the last valid position is one less: a
      // document with "abc" counts 4 and allows 0 to 3. A reloaded text may be shorter than the
      // kept position.
      cursor.setPosition(std::min(*keepPosition_, text_->document()->characterCount() - 1));
    }
    text_->setTextCursor(cursor);
  }
  lblLoading_->hide();
  barLoading_->hide();
  SetLoadingState(false);
  if (goToTop_) {
    if (keepPosition_) {
      ScrollCaretLineToTop();
    } else {
      text_->verticalScrollBar()->setValue(0);
      text_->horizontalScrollBar()->setValue(0);
    }
  }
  text_->setFocus();
  // The load's messages come last, from the event loop: the window may be closed while one is
  // shown, and nothing of the load is left on the stack then.
  const std::vector<std::string> messages = document_.Messages();
  if (!messages.empty()) {
    // With this as the context, the call is dropped if the viewer is deleted first. The messages
    // are captured by value, so the loop does not touch the viewer while a message box is open.
    QTimer::singleShot(0, this, [messages] {
      for (const std::string& message : messages) ShowPlainMessage(message);
    });
  }
}

// Switches the whole window between loading and reading. Calls with true and false have to be
// paired, since true stops the viewport from painting. Both callers that pass false have dropped
// load_ before.
void TfrmVevoZavura::SetLoadingState(bool loading) {
  for (QWidget* part : {pnlTop_, pnlButtons_}) part->setEnabled(!loading);
  for (QWidget* control : {static_cast<QWidget*>(cboWidth_), static_cast<QWidget*>(btnFind_),
                           static_cast<QWidget*>(btnFindAgain_), static_cast<QWidget*>(btnOptions_),
                           static_cast<QWidget*>(btnClose_)}) {
    control->setEnabled(!loading);
  }
  // Enabling the panel does not enable a button that was itself disabled, so Help stays off in the
  // help viewer and where no help file exists.
  btnHelp_->setEnabled(!loading && !HelpFile().empty() && !isHelpViewer_);
  if (loading) {
    panels_[2]->setText(FromWindows1252(" Reading ") + FromFileName(NamePart(params_.fileName)) +
                        QStringLiteral(" (Esc = Stop)"));
    SetColours(*text_, kButtonFace, kTextColour);
    setCursor(Qt::WaitCursor);
    text_->viewport()->setCursor(Qt::WaitCursor);
    // Draws the emptied grey area at once, because painting is switched off on the next line and a
    // pending update would not be seen.
    text_->viewport()->repaint();
    text_->viewport()->setUpdatesEnabled(false);
  } else {
    text_->viewport()->setUpdatesEnabled(true);
    SetColours(*text_, ColourFromBgr(params_.background), kTextColour);
    unsetCursor();
    text_->viewport()->setCursor(Qt::IBeamCursor);
    text_->viewport()->update();
    UpdateStatus();
  }
}

void TfrmVevoZavura::UpdateStatus() {
  UpdateCaretPanel();
  TViewerOptions options;
  options.noiseSuppression = noise_;
  options.wordWrap = wordWrap_;
  panels_[1]->setText(QString::fromStdString(StatusPanel2(options)));
  std::optional<LocalDateTime> saved;
  if (params_.fileName != "None") {
    // The time is read from disk at each update; without a file, or if it cannot be found,
    // StatusPanel3 gets a null pointer.
    if (std::optional<FileInfo> info = GetFileInfo(params_.fileName)) saved = info->modified;
  }
  panels_[2]->setText(FromWindows1252(StatusPanel3(document_, saved ? &*saved : nullptr)));
}

void TfrmVevoZavura::UpdateCaretPanel() {
  if (Loading()) return;
  const QTextCursor cursor = text_->textCursor();
  // Line and column are shown counting from 1, followed by the length of a selection. A caret at
  // block 4, column 0 with 6 characters selected gives "5:1/6".
  QString text = QString("%1:%2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1);
  if (cursor.hasSelection()) text += QString("/%1").arg(cursor.selectionEnd() - cursor.selectionStart());
  panels_[0]->setText(text);
}

// The vertical bar of a QPlainTextEdit counts lines, and with wrapping off one block is one line,
// so its value is a block number. Turning on line wrapping in the control would break this.
int TfrmVevoZavura::FirstVisibleLine() const { return text_->verticalScrollBar()->value(); }

std::pair<size_t, size_t> TfrmVevoZavura::CaretPosition() const {
  const QTextCursor cursor = text_->textCursor();
  return {static_cast<size_t>(cursor.blockNumber()), static_cast<size_t>(cursor.positionInBlock())};
}

void TfrmVevoZavura::ScrollCaretLineToTop() {
  text_->ensureCursorVisible();
  QScrollBar* bar = text_->verticalScrollBar();
  // Near the end the bar cannot go as far as the caret line. With a maximum of 960 and the caret
  // in block 990 it stops at 960, and the line appears 30 rows below the top.
  bar->setValue(std::min(text_->textCursor().blockNumber(), bar->maximum()));
}

// The line counts from 0; one past the end shows the last line.
void TfrmVevoZavura::ShowLineAtTop(size_t line) {
  QTextBlock block = text_->document()->findBlockByNumber(static_cast<int>(line));
  if (!block.isValid()) block = text_->document()->lastBlock();
  QTextCursor cursor(block);
  text_->setTextCursor(cursor);
  ScrollCaretLineToTop();
}

// To be called before the caret or the view moves, so that GoBack can return to what was seen.
void TfrmVevoZavura::PushPlace() {
  history_.Push(TViewPlace{FirstVisibleLine(), text_->textCursor().position()});
}

void TfrmVevoZavura::GoBack() {
  std::optional<TViewPlace> place = history_.Pop();
  if (!place) return;
  QScrollBar* bar = text_->verticalScrollBar();
  QTextCursor cursor(text_->document());
  cursor.setPosition(std::min<int>(static_cast<int>(place->caret), text_->document()->characterCount() - 1));
  text_->setTextCursor(cursor);
  // The bar is set last, so the remembered first line decides the view whatever placing the caret
  // did to it.
  bar->setValue(std::min<int>(static_cast<int>(place->firstVisibleLine), bar->maximum()));
}

// Takes the text and options from the settings, not from a dialog, so Find Again repeats the last
// stored search. Does nothing without a text or during a load.
void TfrmVevoZavura::Search(bool fromTop) {
  const std::string text = ReadSetting("cboFindText.Text", "");
  if (text.empty() || Loading()) return;
  TFindOptions options;
  options.matchCase = ReadSettingYN("frmTBFind.chkMatchCase", false);
  options.wholeWord = ReadSettingYN("frmTBFind.chkWholeWord", false);
  QTextCursor cursor = text_->textCursor();
  if (fromTop) {
    // Setting the position also drops the selection, so the search below does not continue from an
    // earlier match. The caret stays at the top even when nothing is found.
    cursor.setPosition(0);
    text_->setTextCursor(cursor);
  }
  TTextPos from;
  // Continues behind the selection, which after a find is the last match. If its end is at 131 in
  // a block starting at 120, the search goes on from column 11. Without a selection the caret
  // position is not used.
  if (cursor.hasSelection()) {
    const QTextBlock block = text_->document()->findBlock(cursor.selectionEnd());
    from = TTextPos{static_cast<size_t>(block.blockNumber()),
                    static_cast<size_t>(cursor.selectionEnd() - block.position())};
  }
  std::optional<TTextPos> found = FindText(document_, text, options, from);
  if (!found) {
    ShowPlainMessage(NotFoundMessage(text));
    return;
  }
  // Done after the search has succeeded, so a miss adds no place for Backspace to return to.
  PushPlace();
  text_->setFocus();
  const QTextBlock block = text_->document()->findBlockByNumber(static_cast<int>(found->line));
  QTextCursor match(block);
  match.setPosition(block.position() + static_cast<int>(found->column));
  // The length in bytes serves as a length in characters because Windows-1252 uses one byte for
  // each. The selection ends with the caret behind the match, where the next search begins.
  match.setPosition(block.position() + static_cast<int>(found->column + text.size()), QTextCursor::KeepAnchor);
  text_->setTextCursor(match);
  ScrollCaretLineToTop();
  // Two lines of context above the match.
  QScrollBar* bar = text_->verticalScrollBar();
  if (bar->value() > 2) bar->setValue(bar->value() - 2);
}

// Makes a new dialog for each search. open returns at once, and the search runs from the finished
// signal; StoreSettings comes first there because Search reads the settings it writes.
void TfrmVevoZavura::RunFindDialog() {
  if (Loading()) return;
  auto* dialog = new TfrmTBFind(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
    text_->setFocus();
    if (result != QDialog::Accepted) return;
    dialog->StoreSettings();
    Search(true);
  });
  dialog->open();
}

void TfrmVevoZavura::GotoLine() {
  if (Loading()) return;
  // The dialog is made once and reused, and the connection is made with it: connecting at each
  // opening would run the handler several times for one answer.
  if (!lineDialog_) {
    lineDialog_ = new TfrmTBLineNum(this);
    lineDialog_->setWindowModality(Qt::WindowModal);
    connect(lineDialog_, &QDialog::finished, this, [this](int result) {
      text_->setFocus();
      if (result != QDialog::Accepted) return;
      ShowLineAtTop(GotoLineTarget(document_, lineDialog_->Typed()));
    });
  }
  // Set at each opening, since the document may have been reloaded since the last one.
  lineDialog_->SetLinesText(FromWindows1252(LinesInFileText(document_)));
  lineDialog_->open();
}

void TfrmVevoZavura::RunOptionsDialog() {
  if (Loading()) return;
  if (!optionsDialog_) {
    optionsDialog_ = new TfrmTBOpts(this);
    optionsDialog_->setWindowModality(Qt::WindowModal);
    connect(optionsDialog_, &QDialog::finished, this, [this](int result) {
      text_->setFocus();
      if (result != QDialog::Accepted) return;
      noise_ = optionsDialog_->Noise();
      wordWrap_ = optionsDialog_->WordWrap();
      const std::string typed = optionsDialog_->MaxAddLines();
      std::optional<int64_t> limit = ReadMaxAddLines(typed);
      const int64_t inForce = ReadSettingInt("MaxAddLines", kDefaultMaxAddLines);
      // A text that is no number leaves the limit as it is without a message; a number out of
      // range, such as 0, is reported. An unchanged limit is not written to the settings.
      if (limit && (*limit < 1 || *limit > kMaxAddLinesLimit)) {
        ShowPlainMessage("The maximum number of lines must be from 1 to 99,999.\r\nIt stays at " +
                         std::to_string(inForce) + ".");
      } else if (limit && *limit != inForce) {
        WriteSettingInt("MaxAddLines", *limit);
      }
      if (optionsDialog_->TooLarging() != tooLarging_) {
        tooLarging_ = optionsDialog_->TooLarging();
        WriteSettingYN("TooLarging", tooLarging_);
      }
      // Comes after the flags and settings are updated, as StartLoad reads them. It reloads after
      // every accepted answer, changed or not, and goes to the top.
      Reload(false);
    });
  }
  optionsDialog_->SetViewer(params_.fileName == "None" ? QStringLiteral("Options") : FromFileName(params_.fileName),
                            wordWrap_, noise_);
  optionsDialog_->open();
}

// Gathers what ClickAction needs to decide on the click; the decision comes back as a value and
// RunLinkAction carries it out.
void TfrmVevoZavura::ClickAt(size_t line, size_t column) {
  TLinkContext context;
  context.fileName = params_.fileName;
  context.homeFolder = HomeFolder();
  context.folderList = params_.folderList;
  context.programFolder = InstalledProgramFolder();
  RunLinkAction(ClickAction(document_, params_.markup, line, column, context));
}

void TfrmVevoZavura::RunLinkAction(const TLinkAction& action) {
  switch (action.kind) {
    case TLinkAction::Kind::kNone:
      break;
    case TLinkAction::Kind::kJump:
      // Remembers the place first, so Backspace returns from the jump.
      PushPlace();
      ShowLineAtTop(action.line);
      break;
    case TLinkAction::Kind::kMessage:
      ShowPlainMessage(action.text);
      break;
    case TLinkAction::Kind::kOpenUrl:
      if (!CurrentHost().OpenUrl(action.text)) ShowPlainMessage("Could not open " + action.text);
      break;
    case TLinkAction::Kind::kStartProgram: {
      if (action.ask) {
        const std::string question = "Start the program\r\n\r\n    " + action.program + "\r\n\r\n" +
                                     QuotedArguments(action.arguments) + "?";
        // The reject button is the default, so pressing Enter alone does not start the program.
        // The question is asked if the action calls for it.
        if (!CurrentHost().AskYesNo(MessageCaption(), question, MessageIcon::kQuestion, DefaultButton::kReject)) {
          break;
        }
      }
      if (!CurrentHost().StartProgram(action.program, action.arguments, action.workingFolder)) {
        ShowPlainMessage("Could not start " + action.program);
      }
      break;
    }
    case TLinkAction::Kind::kViewFile: {
      // The previous linked viewer may be this one. Closing deletes it later from the event loop,
      // so its members can still be read below.
      if (QPointer<TfrmVevoZavura>& previous = LinkedSlot()) previous->close();
      TViewerParams params;
      params.fileName = action.path;
      params.settingsKey = action.settingsKey;
      params.caption = "Linked file";
      params.title = action.title;
      params.background = 0xFFFFFF;
      params.markup = action.markup;
      params.wordWrap = action.wordWrap;
      params.folderList = params_.folderList;
      // Owned by this viewer's owner and not by the viewer itself, so the new window survives when
      // this one is closed.
      LinkedSlot() = Open(std::move(params), owner_);
      break;
    }
  }
}

void TfrmVevoZavura::OnWidthChosen(int index) {
  if (Loading() || index < 0) return;
  // Stored before the reload, because StartLoad takes the width from the setting and not from the
  // box.
  WriteSettingInt(params_.settingsKey + ".DisplayWidth", cboWidth_->itemData(index).toInt());
  Reload(true);
}

void TfrmVevoZavura::Print() {
  if (Loading()) return;
  const QString title = lblFileName_->text();
  const std::string question = "Print \"" + ToWindows1252(title) + "\"?    ";
  if (!CurrentHost().AskOkCancel("Print", question, MessageIcon::kQuestion, DefaultButton::kAccept)) return;
  // With the dialog seam active the request is logged and no printer is touched.
  if (DialogSeamActive()) {
    LogDialog("print", QStringLiteral("Print"), title);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPointer<TfrmVevoZavura> self(this);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted || !self) return;
  PrintTo(printer);
}

void TfrmVevoZavura::PrintTo(QPrinter& printer) {
  printer.setDocName(lblFileName_->text());
  constexpr double kInch = 25.4;
  // The margins are in millimetres, in the order left, top, right, bottom: one inch at the sides
  // and 0.75 * 25.4 = 19.05 above and below.
  printer.setPageMargins(QMarginsF(kInch, 0.75 * kInch, kInch, 0.75 * kInch), QPageLayout::Millimeter);
  text_->print(&printer);
}

void TfrmVevoZavura::keyPressEvent(QKeyEvent* event) {
  // A key that a child did not use can arrive here after the filter has declined it. It is
  // declined again, as a false textFocused merely takes Enter and Space away from the handled
  // keys.
  if (!HandleKey(event, false)) QWidget::keyPressEvent(event);
}

bool TfrmVevoZavura::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != text_->viewport()) {
    return HandleKey(static_cast<QKeyEvent*>(event), watched == text_);
  }
  if (watched == text_->viewport() && params_.markup && !Loading()) {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Releasing the button after dragging over text leaves a selection and does not count as a
      // click on a link.
      if (mouse->button() == Qt::LeftButton && !text_->textCursor().hasSelection()) {
        const QTextCursor at = text_->cursorForPosition(mouse->position().toPoint());
        const size_t line = static_cast<size_t>(at.blockNumber());
        const size_t column = static_cast<size_t>(at.positionInBlock());
        // After the release has been handled: the action may open or close windows.
        QTimer::singleShot(0, this, [this, line, column] { ClickAt(line, column); });
      }
    } else if (event->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QTextCursor at = text_->cursorForPosition(mouse->position().toPoint());
      const bool overLink = LinkAtClick(document_, true, static_cast<size_t>(at.blockNumber()),
                                        static_cast<size_t>(at.positionInBlock())) != nullptr;
      text_->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Returns true when the key is used up, and the filter then keeps it from the control. textFocused
// tells whether it was meant for the text area.
bool TfrmVevoZavura::HandleKey(QKeyEvent* key, bool textFocused) {
  // Shift and the keypad flag are masked out, so Shift+R counts as plain R and Enter on the keypad
  // as plain Enter.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool plain = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const int code = key->key();
  if (code == Qt::Key_Escape && plain) {
    if (Loading()) {
      StopLoading();
    } else {
      close();
    }
    return true;
  }
  // While loading, keys other than a plain Escape are swallowed, so no command can act on a
  // half-filled document.
  if (Loading()) return true;
  switch (code) {
    case Qt::Key_Backspace:
      if (!plain) return false;
      GoBack();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On a button or the width box, Enter belongs to that control and is passed on; Space is
      // treated likewise below.
      if (!plain || !textFocused) return false;
      Search(false);
      return true;
    case Qt::Key_F3:
      Search(false);
      return true;
    case Qt::Key_Space:
      if (!plain || !textFocused) return false;
      text_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      return true;
    case Qt::Key_F1:
      ShowViewerHelp(owner_);
      return true;
    case Qt::Key_F5:
      ReloadIfChanged();
      return true;
    default:
      break;
  }
  if (ctrl) {
    switch (code) {
      case Qt::Key_L:
      case Qt::Key_R:
        Search(false);
        return true;
      case Qt::Key_P:
        Print();
        return true;
      case Qt::Key_F:
      case Qt::Key_Q:
        RunFindDialog();
        return true;
      default:
        return false;  // copying and selecting (Ctrl+C, Ctrl+A, Ctrl+Insert) as everywhere
    }
  }
  // Combinations with Alt pass through here, so the button shortcuts such as Alt+F still work.
  if (!plain) return false;
  switch (code) {
    case Qt::Key_R:
      Search(false);
      return true;
    case Qt::Key_B:
      // Flipped before the reload, which passes the flag to the loader; the wrap key below follows
      // the same order.
      noise_ = !noise_;
      Reload(true);
      return true;
    case Qt::Key_W:
      wordWrap_ = !wordWrap_;
      Reload(true);
      return true;
    case Qt::Key_G:
      GotoLine();
      return true;
    case Qt::Key_P:
      Print();
      return true;
    case Qt::Key_F:
    case Qt::Key_Slash:
    case Qt::Key_Backslash:
      RunFindDialog();
      return true;
    default:
      break;
  }
  // Every other character key is swallowed; keys that move or select (arrows, pages, Tab) pass.
  const QString text = key->text();
  // Arrow keys carry no text and Tab carries a control character, so both give false; a letter
  // without a command gives true.
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace loom
