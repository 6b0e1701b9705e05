// TfrmStartUp: builds the controls under their names, forwards every event to the presenter and
// shows the presenter's state.
#include "frontend/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "desktop/desktop_application.h"
#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"
#include "frontend/help_chooser.h"
#include "frontend/help_window.h"
#include "frontend/search_path_dialog.h"
#include "platform/files.h"
#include "platform/host.h"
#include "runner/command_line.h"
#include "viewer/window/viewer_window.h"

namespace loom {

namespace {

// Builds the main window and keeps it a thin view of presenter_. Signals, timers, keys and focus
// changes go to the presenter, which holds the state; Refresh copies that state back into the
// controls, and the other request methods move the focus, run timers or open dialogs and viewers
// for it. The flag refreshing_ keeps changes made by Refresh from coming back as user input. The
// constructor builds all controls before it installs the key filter and the stream wait check, and
// FirstShow is called on the finished window.
constexpr int kMinimumWidth = 620;
constexpr int kMinimumHeight = 550;
constexpr int kBannerHeight = 84;
const QColor kBannerColour(241, 240, 247);

// A label that reports clicks (the output and script captions, the banner picture).
class ClickableLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Set by the owner after construction. While it is empty, a click is handled as on a plain
  // QLabel.
  std::function<void(Qt::KeyboardModifiers)> onClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && onClick && isEnabled()) {
      onClick(event->modifiers());
      event->accept();
      return;
    }
    QLabel::mousePressEvent(event);
  }
};

// The built-in banner: the product name on the banner panel's colour, drawn for the window's
// width. A "Logo-" file in the home folder replaces it.
QPixmap DefaultBanner(int width, int height) {
  QPixmap picture(width, height);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0.0, QColor(38, 60, 120));
  gradient.setColorAt(1.0, QColor(92, 122, 188));
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(QColor(255, 255, 255));
  painter.setFont(SansFont(26, true));
  // Taking 16 pixels off the bottom raises the centred line: in a height of 84 its middle lies at
  // 34 and not at 42. The second line is centred between 40 and 78, at 59, and so sits below the
  // name.
  QRect text = picture.rect().adjusted(24, 0, -24, -16);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dataloom"));
  painter.setPen(QColor(214, 224, 245));
  painter.setFont(SansFont(13));
  painter.drawText(picture.rect().adjusted(26, 40, -24, -6), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Data files converted by scripts"));
  painter.setFont(SansFont(13, true));
  painter.drawText(picture.rect().adjusted(24, 0, -24, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Power Tool"));
  return picture;
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

void SetShown(QWidget* widget, bool visible, bool enabled) {
  widget->setVisible(visible);
  widget->setEnabled(enabled);
}

// The window whose presenter a wait for a stream asks (one main window a process).
TfrmStartUp* g_streamWaitWindow = nullptr;

}  // namespace

// The presenter is made before the controls, because BuildFields takes the names of the combo
// boxes from its state.
TfrmStartUp::TfrmStartUp(std::vector<std::string> args, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      presenter_(*this, std::move(args)) {
  setObjectName("frmStartUp");
  setWindowTitle("Dataloom Power Tool");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(10);
  BuildBanner(layout);
  BuildFields(layout);
  layout->addStretch(1);
  BuildButtons(layout);

  // Both arrays are indexed by the value of MainTimer, so their order must follow that type. The
  // timers are only prepared here; SetTimerActive starts and stops them.
  const char* timerNames[3] = {"tmrAutoStart", "tmrRunConfig", "tmrProgress"};
  const int intervals[3] = {50, 25, 100};
  for (int i = 0; i < 3; ++i) {
    auto* timer = new QTimer(this);
    timer->setObjectName(timerNames[i]);
    timer->setInterval(intervals[i]);
    const auto which = static_cast<MainTimer>(i);
    connect(timer, &QTimer::timeout, this, [this, which] { presenter_.OnTimer(which); });
    timers_[i] = timer;
  }

  // Key preview: the window sees every key of its controls first.
  qApp->installEventFilter(this);
  activation_ = new ActivationWatcher(*this, [this] { presenter_.OnActivated(); });
  // The task runs on this window's thread: a wait for a FIFO or a pipe keeps handling the
  // window's events, and Cancel ends it.
  g_streamWaitWindow = this;
  // Handling events may destroy the window, so the pointer is read after ProcessMessagesNow and
  // tested for null before the presenter is asked. A captured this could be stale by then.
  SetStreamWaitCheck([] {
    CurrentHost().ProcessMessagesNow();
    return g_streamWaitWindow != nullptr && g_streamWaitWindow->presenter_.OnStreamWait();
  });

  // Not sizeable; laid out for the system font, never smaller than the designed client area.
  QSize size = sizeHint().expandedTo(QSize(kMinimumWidth, kMinimumHeight));
  // The size hint counts only once all rows are in the layout, and the banner can be drawn only
  // when the final width is known, so these steps come last.
  setFixedSize(size);
  banner_->setPixmap(DefaultBanner(size.width(), kBannerHeight));
}

TfrmStartUp::~TfrmStartUp() {
  // Only the window that is registered takes the check away, so one that has been replaced does
  // not disable its successor's.
  if (g_streamWaitWindow == this) {
    SetStreamWaitCheck(nullptr);
    g_streamWaitWindow = nullptr;
  }
  qApp->removeEventFilter(this);
}

void TfrmStartUp::BuildBanner(QVBoxLayout* layout) {
  auto* panel = new QFrame(this);
  panel->setObjectName("pnlBanner");
  panel->setFixedHeight(kBannerHeight);
  SetColours(*panel, kBannerColour, QColor(0, 0, 0));
  auto* stack = new QGridLayout(panel);
  stack->setContentsMargins(0, 0, 0, 0);

  auto* banner = new ClickableLabel(panel);
  banner->setObjectName("imgBanner");
  banner->setCursor(Qt::PointingHandCursor);
  banner->setAlignment(Qt::AlignCenter);
  banner->onClick = [this](Qt::KeyboardModifiers) { presenter_.OnBannerClicked(); };
  banner_ = banner;
  bannerPanel_ = banner;
  // The banner and the progress panel share cell 0, 0 of the grid. Refresh decides which of them
  // is visible, and the panel's fixed height keeps the fields below from moving.
  stack->addWidget(banner, 0, 0);

  // The progress display takes the banner's place while a task runs.
  progressPanel_ = new QWidget(panel);
  progressPanel_->setObjectName("pnlProgress");
  auto* grid = new QGridLayout(progressPanel_);
  grid->setContentsMargins(16, 8, 16, 8);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  progress_ = new QProgressBar(progressPanel_);
  progress_->setObjectName("barProgress");
  progress_->setTextVisible(false);
  // A range of 0 to 0 makes the bar show activity without a position, until Refresh sets a
  // maximum.
  progress_->setRange(0, 0);
  bytesInLabel_ = MakeLabel("lblBytesInLabel", "Bytes In", progressPanel_);
  bytesIn_ = MakeLabel("lblBytesIn", "0", progressPanel_);
  bytesOutLabel_ = MakeLabel("lblBytesOutLabel", "Bytes Out", progressPanel_);
  bytesOut_ = MakeLabel("lblBytesOut", "0", progressPanel_);
  for (QLabel* figure : {bytesIn_, bytesOut_}) {
    figure->setMinimumWidth(110);
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  note_ = MakeLabel("lblShowNote", "ShowNote", progressPanel_);
  note_->setAlignment(Qt::AlignCenter);
  cancel_ = new QPushButton("&Cancel", progressPanel_);
  cancel_->setObjectName("btnCancel");
  connect(cancel_, &QPushButton::clicked, this, [this] { presenter_.OnCancel(); });
  grid->addWidget(progress_, 0, 0, 1, 5);
  // Cancel stands in column 5 beside both rows: the bar above spans columns 0 to 4, and the
  // figures and the note fill the same columns below.
  grid->addWidget(cancel_, 0, 5, 2, 1, Qt::AlignVCenter);
  grid->addWidget(bytesInLabel_, 1, 0);
  grid->addWidget(bytesIn_, 1, 1);
  grid->addWidget(note_, 1, 2);
  grid->addWidget(bytesOutLabel_, 1, 3);
  grid->addWidget(bytesOut_, 1, 4);
  grid->setColumnStretch(2, 1);
  stack->addWidget(progressPanel_, 0, 0);
  // The items are hidden one by one and not just through their panel, because the panel is also
  // shown when Cancel alone is visible.
  for (QWidget* item : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(bytesInLabel_),
                        static_cast<QWidget*>(bytesIn_), static_cast<QWidget*>(bytesOutLabel_),
                        static_cast<QWidget*>(bytesOut_), static_cast<QWidget*>(note_),
                        static_cast<QWidget*>(cancel_)}) {
    item->hide();
  }
  cancel_->setEnabled(false);
  layout->addWidget(panel);
}

void TfrmStartUp::BuildFields(QVBoxLayout* layout) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(16, 6, 16, 0);
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(0, 120);
  grid->setVerticalSpacing(10);

  // The name and caption arrays are indexed by MainField and must keep its order. The file fields
  // come first, so the shorter arrays below serve the indices under kFileFieldCount.
  const char* captionNames[kMainFieldCount] = {"lblInputFile",   "lblOutputFile", "lblScriptFile",
                                               "lblSupportFile", "lblParameterX", "lblParameterY",
                                               "lblParameterZ"};
  const char* captionTexts[kMainFieldCount] = {"&Input file", "&Output file", "&Script file", "S&upport file",
                                               "Option &X",   "Option &Y",    "Option &Z"};
  const char* navNames[kFileFieldCount] = {"btnNavInput", "btnNavOutput", "btnNavScript", "btnNavSupport"};
  const char* viewNames[kFileFieldCount] = {"btnBrowseInput", "btnBrowseOutput", "btnBrowseScript",
                                            "btnBrowseSupport"};

  // The grid row runs ahead of the field index, because the check boxes and the ruled line take
  // rows of their own. Output is in row 1 and its check boxes in row 2, so the script is in row 3;
  // the rule in row 5 puts Option X in row 6.
  int row = 0;
  for (int i = 0; i < kMainFieldCount; ++i) {
    const auto field = static_cast<MainField>(i);
    ClickableLabel* caption = new ClickableLabel(captionTexts[i], this);
    caption->setObjectName(captionNames[i]);
    captions_[i] = caption;

    auto* combo = new QComboBox(this);
    combo->setObjectName(presenter_.State().fields[i].box.name.c_str());
    combo->setEditable(true);
    // The list belongs to the presenter's history. With another policy, Return would make the
    // combo box add the typed text to its own list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(MainWindowPresenter::kHistoryDepth);
    combo->setMinimumContentsLength(40);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Suggestions from the history in a list; what was typed stays as it was typed.
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo->setCompleter(completer);
    combo->lineEdit()->installEventFilter(this);
    combo->installEventFilter(this);
    caption->setBuddy(combo);
    combos_[i] = combo;

    connect(combo, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
      // Setting the text in RefreshCombo also raises this signal. Without the test, the presenter
      // would receive its own text as typing.
      if (!refreshing_) presenter_.OnFieldTextChanged(field, FromDisplay(field, text));
    });
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, field, combo](int) {
      if (refreshing_) return;
      // The text is handed over before the choice is reported, so the presenter already holds the
      // chosen entry when OnDropDownChosen runs. The signal comes for a user's choice, not for
      // changes made by code.
      presenter_.OnFieldTextChanged(field, FromDisplay(field, combo->currentText()));
      presenter_.OnDropDownChosen(field);
    });

    grid->addWidget(caption, row, 0);
    grid->addWidget(combo, row, 1);
    if (i < kFileFieldCount) {
      auto* nav = new QToolButton(this);
      nav->setObjectName(navNames[i]);
      nav->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
      nav->setAutoRaise(true);
      // A click on this button or on View leaves the focus in the field, so it does not count as
      // leaving the field.
      nav->setFocusPolicy(Qt::NoFocus);
      // The fields keep their width while the images are hidden during a task.
      QSizePolicy policy = nav->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      nav->setSizePolicy(policy);
      connect(nav, &QToolButton::clicked, this, [this, i] { presenter_.OnBrowse(i); });
      navButtons_[i] = nav;
      auto* view = new QPushButton("View", this);
      view->setObjectName(viewNames[i]);
      view->setFocusPolicy(Qt::NoFocus);
      connect(view, &QPushButton::clicked, this, [this, i] { presenter_.OnView(i); });
      viewButtons_[i] = view;
      grid->addWidget(nav, row, 2);
      grid->addWidget(view, row, 3);
    }
    ++row;

    if (field == MainField::kOutput) {
      auto* checks = new QHBoxLayout;
      autoview_ = new QCheckBox(" &Autoview", this);
      autoview_->setObjectName("chkBrowseOutput");
      autoview_->setToolTip("View the output file after processing");
      // Ticked before the signal is connected, so this start value is not reported as a user's
      // change.
      autoview_->setChecked(true);
      append_ = new QCheckBox("App&end", this);
      append_->setObjectName("chkAppendOutput");
      append_->setToolTip("Add output to the end of the file if it already exists");
      for (QCheckBox* check : {autoview_, append_}) {
        check->setFocusPolicy(Qt::NoFocus);
        checks->addWidget(check);
      }
      checks->addStretch(1);
      connect(autoview_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) presenter_.OnAutoviewChanged(on);
      });
      connect(append_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) presenter_.OnAppendChanged(on);
      });
      grid->addLayout(checks, row, 1);
      ++row;
    }
    if (field == MainField::kSupport) {
      auto* rule = new QFrame(this);
      rule->setFrameShape(QFrame::HLine);
      rule->setFrameShadow(QFrame::Sunken);
      grid->addWidget(rule, row, 0, 1, 4);
      ++row;
    }
  }
  captions_[static_cast<int>(MainField::kOutput)]->setToolTip("Click to copy input path");
  captions_[static_cast<int>(MainField::kOutput)]->setCursor(Qt::PointingHandCursor);
  // The cast back holds because each caption was created as a ClickableLabel in the loop above.
  static_cast<ClickableLabel*>(captions_[static_cast<int>(MainField::kOutput)])->onClick =
      [this](Qt::KeyboardModifiers) { presenter_.OnOutputCaptionClicked(); };
  static_cast<ClickableLabel*>(captions_[static_cast<int>(MainField::kScript)])->onClick =
      [this](Qt::KeyboardModifiers modifiers) {
        presenter_.OnScriptCaptionClicked((modifiers & Qt::ControlModifier) != 0);
      };
  layout->addLayout(grid);
}

void TfrmStartUp::BuildButtons(QVBoxLayout* layout) {
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  auto* ruleRow = new QHBoxLayout;
  ruleRow->setContentsMargins(16, 0, 16, 0);
  ruleRow->addWidget(rule);
  layout->addLayout(ruleRow);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(16, 0, 16, 0);
  auto makeButton = [this](const char* name, const QString& text, bool tabStop) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setMinimumWidth(88);
    // Tab passes over such a button, but a click still gives it the focus.
    if (!tabStop) button->setFocusPolicy(Qt::ClickFocus);
    return button;
  };
  path_ = makeButton("btnOptions", "Path", false);
  help_ = makeButton("btnHelp", "Help", false);
  start_ = makeButton("btnStart", "Start", true);
  start_->setDefault(true);
  start_->setEnabled(false);
  exit_ = makeButton("btnExit", "Exit", true);
  row->addWidget(path_);
  row->addWidget(help_);
  row->addStretch(1);
  row->addWidget(start_);
  row->addWidget(exit_);
  connect(path_, &QPushButton::clicked, this, [this] {
    // The focus moves to Start before the presenter acts. If it stayed here, the next Return would
    // click Path again, since HandleKey gives Return to a focused button other than Start.
    start_->setFocus();
    presenter_.OnPath();
  });
  connect(help_, &QPushButton::clicked, this, [this] {
    start_->setFocus();
    presenter_.OnHelp();
  });
  connect(start_, &QPushButton::clicked, this, [this] { presenter_.OnStart(); });
  connect(exit_, &QPushButton::clicked, this, [this] { presenter_.OnExit(); });
  layout->addLayout(row);
}

void TfrmStartUp::FirstShow() { presenter_.OnFirstShow(); }

// ---------------------------------------------------------------------------------------------
// Showing the presenter's state

QString TfrmStartUp::ToDisplay(MainField field, const std::string& text) const {
  // File fields hold file names and are converted as such; the three options are Windows-1252
  // text. FromDisplay must make the same choice, or text read back from a field would differ from
  // the state.
  return static_cast<int>(field) < kFileFieldCount ? FromFileName(text) : FromWindows1252(text);
}

std::string TfrmStartUp::FromDisplay(MainField field, const QString& text) const {
  return static_cast<int>(field) < kFileFieldCount ? ToFileName(text) : ToWindows1252(text);
}

void TfrmStartUp::RefreshCombo(MainField field) {
  const FieldState& state = presenter_.State().fields[static_cast<int>(field)];
  QComboBox* combo = Combo(field);
  QStringList items;
  for (const std::string& item : state.box.items) items << ToDisplay(field, item);
  QStringList current;
  for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
  const QString text = ToDisplay(field, state.box.text);
  // The list is rebuilt only when it differs. clear also empties the edit line, so the text is put
  // back at once.
  if (items != current) {
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
  }
  if (combo->currentText() != text) {
    // The caret and selection stay where they were when the field has the focus.
    QLineEdit* edit = combo->lineEdit();
    const int cursor = edit->cursorPosition();
    combo->setEditText(text);
    // The old caret position is limited to the new length: a caret at 9 in a text that is now 5
    // long goes to 5.
    if (combo->hasFocus()) edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
  }
  combo->setEnabled(state.enabled);
  captions_[static_cast<int>(field)]->setEnabled(state.enabled);
  // kOptionX stands here only for its encoding: hints are Windows-1252 text for file fields too.
  const QString hint = ToDisplay(MainField::kOptionX, state.hint);
  if (combo->toolTip() != hint) combo->setToolTip(hint);
  // A placeholder sits on the button face, as a field that is not in use.
  QPalette palette = QApplication::palette(combo);
  if (state.placeholderLook) {
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
  }
  if (combo->palette() != palette) combo->setPalette(palette);
}

void TfrmStartUp::Refresh() {
  // A setter below can lead to another request to refresh; it is dropped while one is running.
  if (refreshing_) return;
  // While this is set, signals from the controls are not passed on. Disabling a field that has the
  // focus also moves the focus, and eventFilter then does not report the field as left.
  refreshing_ = true;
  const MainWindowState& state = presenter_.State();
  const QString title = FromWindows1252(state.caption);
  // An empty caption keeps the title that the constructor set.
  if (!state.caption.empty() && windowTitle() != title) setWindowTitle(title);
  for (int i = 0; i < 3; ++i) {
    captions_[static_cast<int>(MainField::kOptionX) + i]->setText(FromWindows1252(state.optionCaptions[i]));
  }
  for (int i = 0; i < kMainFieldCount; ++i) RefreshCombo(static_cast<MainField>(i));
  autoview_->setChecked(state.autoview);
  append_->setChecked(state.append);
  append_->setEnabled(state.appendEnabled);
  start_->setEnabled(state.startEnabled);
  exit_->setEnabled(state.exitEnabled);
  help_->setEnabled(state.helpEnabled);
  path_->setEnabled(state.pathEnabled);
  for (int i = 0; i < kFileFieldCount; ++i) {
    viewButtons_[i]->setEnabled(state.viewEnabled[i]);
    SetShown(navButtons_[i], state.browseImagesVisible, state.browseImageEnabled[i]);
  }
  if (state.bannerFile != bannerFileShown_) {
    // The name is noted before the picture is loaded, so a file that cannot be read is not tried
    // again at each refresh. The picture shown until then stays.
    bannerFileShown_ = state.bannerFile;
    QPixmap logo(FromFileName(state.bannerFile));
    if (!logo.isNull()) banner_->setPixmap(logo);
  }
  banner_->setVisible(state.bannerVisible);
  for (QWidget* item : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(bytesInLabel_),
                        static_cast<QWidget*>(bytesIn_), static_cast<QWidget*>(bytesOutLabel_),
                        static_cast<QWidget*>(bytesOut_), static_cast<QWidget*>(note_)}) {
    item->setVisible(state.progressVisible);
  }
  progressPanel_->setVisible(state.progressVisible || state.cancelVisible);
  // The range is set before the position, because QProgressBar ignores a value outside its range.
  if (progress_->maximum() != state.progressMaximum) progress_->setRange(0, state.progressMaximum);
  progress_->setValue(state.progressPosition);
  bytesIn_->setText(QString::fromStdString(state.bytesIn));
  bytesOut_->setText(QString::fromStdString(state.bytesOut));
  note_->setText(FromWindows1252(state.note));
  SetShown(cancel_, state.cancelVisible, state.cancelEnabled);
  refreshing_ = false;
}

// ---------------------------------------------------------------------------------------------
// The presenter's requests

void TfrmStartUp::SetTimerActive(MainTimer timer, bool active) {
  QTimer* qtimer = timers_[static_cast<int>(timer)];
  // Starting a running QTimer begins its interval anew, so repeated requests would keep putting
  // the next tick off.
  if (active && !qtimer->isActive()) qtimer->start();
  if (!active) qtimer->stop();
}

void TfrmStartUp::FocusField(MainField field) { Combo(field)->setFocus(); }

void TfrmStartUp::SelectInField(MainField field, size_t start, size_t length) {
  const std::string& text = presenter_.State().fields[static_cast<int>(field)].box.text;
  // The presenter counts bytes and the line edit counts characters, so both parts are converted
  // and measured. With a first letter of two bytes, start 2 becomes position 1. A start beyond the
  // end of the text makes substr throw; a length beyond it is cut.
  const int from = static_cast<int>(ToDisplay(field, text.substr(0, start)).size());
  const int count = static_cast<int>(ToDisplay(field, text.substr(start, length)).size());
  Combo(field)->lineEdit()->setSelection(from, count);
}

void TfrmStartUp::RestorePlacement() { RestoreWindowPlacement(*this, false); }

void TfrmStartUp::SavePlacement() { SaveWindowPlacement(*this, false); }

void TfrmStartUp::ShowSwitchSummary(char letter) {
  TfrmHelpWindow help(this);
  help.ShowSwitchSummary(letter);
}

void TfrmStartUp::ShowNormal() {
  if (isMinimized()) showNormal();
}

void TfrmStartUp::IdleAfterFirstShowing() {
  std::optional<QString> dump = WidgetDumpPath();
  // Without a dump path the window just stays open. With one, it writes its widgets and asks to
  // exit, so a test run ends by itself.
  if (!dump) return;
  // After the events already queued (the repaint of the last change), so the dump shows what
  // a person would see.
  QTimer::singleShot(0, this, [this, path = *dump] {
    WriteWidgetDump(*this, path);
    presenter_.OnExit();
  });
}

void TfrmStartUp::ShowSearchPathDialog() {
  TfrmDefinePaths dialog(this);
  dialog.exec();
}

std::optional<std::string> TfrmStartUp::ChooseFile(const FileDialogRequest& request) {
  const QString title = FromWindows1252(request.title);
  const QString folder = FromFileName(request.folder);
  QStringList filters;
  for (const std::string& filter : DialogFiltersFor(request.filter, request.pattern)) filters << FromFileName(filter);
  // Under the seam the request is logged and answered like a cancelled dialog, so the caller needs
  // no case of its own.
  if (DialogSeamActive()) {
    LogDialog("file", QStringList{title, folder, FromFileName(request.pattern)} + filters);
    return std::nullopt;
  }
  QFileDialog chooser(this, title, folder);
  chooser.setObjectName("dlgOpenFile");
  chooser.setOptions(QFileDialog::DontUseNativeDialog);
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // Names are matched as the task's own wildcards match them: without regard to letter case.
  chooser.setFilter(chooser.filter() & ~QDir::CaseSensitive);
  chooser.setNameFilters(filters);
  if (!filters.isEmpty()) chooser.selectNameFilter(filters.constFirst());
  // An accepted dialog without a file counts as cancelled too, which also keeps constFirst below
  // from reading an empty list.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
  return ToFileName(chooser.selectedFiles().constFirst());
}

void TfrmStartUp::OpenViewer(ViewerRequest request) {
  // There is at most one viewer for each slot, held by a QPointer that turns null when the viewer
  // is deleted. The old viewer is closed before the new one takes its place.
  QPointer<TfrmVevoZavura>& slot = viewers_[static_cast<int>(request.slot)];
  if (slot) slot->close();
  TViewerParams params;
  params.fileName = request.fileName;
  params.settingsKey = request.settingsName;
  // The names cross over here: the request's windowTitle becomes the viewer's caption, and the
  // request's caption becomes its title.
  params.caption = request.windowTitle;
  params.title = request.caption;
  params.background = request.background;
  params.wordWrap = request.wordWrap;
  params.markup = request.markup;
  params.lines = std::move(request.lines);
  params.folderList = request.folderList;
  slot = TfrmVevoZavura::Open(std::move(params), this);
}

void TfrmStartUp::CloseViewer(FileKind slot) {
  // Nothing happens when the slot never had a viewer or its viewer is already gone.
  if (QPointer<TfrmVevoZavura>& viewer = viewers_[static_cast<int>(slot)]) viewer->close();
}

// The button's NoFocus policy only bars Tab and clicks, so setting the focus from code still
// works. The field must be a file field, as the options have no such button.
void TfrmStartUp::FocusViewButton(MainField field) { viewButtons_[static_cast<int>(field)]->setFocus(); }

bool TfrmStartUp::ShowHelpChooser(const HelpChooserLayout& layout) {
  TfrmShowMyHelp chooser(layout, this);
  return chooser.Ask();
}

void TfrmStartUp::CloseWindow(bool itself) {
  if (itself) {
    // The widgets are written while the window is still open. A close that was not started by the
    // program writes none here.
    if (std::optional<QString> dump = WidgetDumpPath()) WriteWidgetDump(*this, *dump);
  }
  close();
}

void TfrmStartUp::closeEvent(QCloseEvent* event) {
  // The close button and CloseWindow both end up here, so the presenter can refuse either of them,
  // and the window then stays open.
  if (presenter_.OnCloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

int TfrmStartUp::FieldOf(const QObject* object) const {
  for (int i = 0; i < kMainFieldCount; ++i) {
    // The combo box and its line edit count as the same field. Other objects give -1, and so does
    // null when no widget has the focus.
    if (object == combos_[i] || object == combos_[i]->lineEdit()) return i;
  }
  return -1;
}

bool TfrmStartUp::HandleKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_Control) {
    // Both press and release are reported, so the presenter can follow whether Ctrl is held. The
    // key is passed on, because the controls need it for their own shortcuts.
    presenter_.OnCtrlKey(key->type() == QEvent::KeyPress);
    return false;
  }
  if (key->type() != QEvent::KeyPress) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      QWidget* focus = QApplication::focusWidget();
      // A focused button other than Start takes Return itself, as on the original desktop.
      if (auto* button = qobject_cast<QAbstractButton*>(focus); button != nullptr && button != start_) {
        // A disabled button is not clicked, but Return is still used up and does not start the
        // task.
        if (button->isEnabled()) button->click();
        return true;
      }
      // The field being edited is finished first, as a click on Start would.
      if (int field = FieldOf(focus); field >= 0) presenter_.OnFieldLeft(static_cast<MainField>(field));
      // The answer is not looked at: Return ends here whether or not the presenter did something
      // with it.
      presenter_.OnKey(MainKey::kReturn);
      return true;
    }
    // For this key and the function keys the presenter's answer decides: true stops the key, false
    // lets it go on to the focused control.
    case Qt::Key_Escape: return presenter_.OnKey(MainKey::kEscape);
    case Qt::Key_F1: return presenter_.OnKey(MainKey::kF1);
    case Qt::Key_F2: return presenter_.OnKey(MainKey::kF2);
    case Qt::Key_F3: return presenter_.OnKey(MainKey::kF3);
    case Qt::Key_F5: return presenter_.OnKey(MainKey::kF5);
    case Qt::Key_F6: return presenter_.OnKey(MainKey::kF6);
    case Qt::Key_F7: return presenter_.OnKey(MainKey::kF7);
    case Qt::Key_F9: return presenter_.OnKey(MainKey::kF9);
    default: return false;
  }
}

bool TfrmStartUp::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sits on the application and so sees the keys of dialogs and viewers as well;
  // comparing the window leaves those alone.
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    // Every key reaches the application's filter once for each object on its way; take it at
    // the widget that has the focus.
    if (watched == QApplication::focusWidget() || watched == this) {
      if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
    }
    return false;
  }
  if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
    int field = FieldOf(watched);
    // FieldOf also matches the line edit, but only focus events of the combo box itself count as
    // entering or leaving.
    if (field >= 0 && watched == combos_[field]) {
      auto* focus = static_cast<QFocusEvent*>(event);
      // A drop-down list or a completer popup taking the focus, or another window becoming the
      // active one (a message box, another program), is no leaving or entering of the field.
      const Qt::FocusReason reason = focus->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !refreshing_) {
        if (type == QEvent::FocusIn) {
          presenter_.OnFieldEntered(static_cast<MainField>(field));
        } else {
          presenter_.OnFieldLeft(static_cast<MainField>(field));
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace loom
