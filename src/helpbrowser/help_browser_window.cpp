// TfrmStartUp of LoomScan: builds the controls under their names and forwards to the presenter.
#include "helpbrowser/help_browser_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "desktop/desktop_application.h"
#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"
#include "helpbrowser/help_viewer.h"

namespace loom::scan {

namespace {

// Builds the list window and passes clicks, keys, activations and closing to HelpBrowserPresenter,
// which calls back through the view methods to fill the list, keep the placement and open viewers.
// The presenter owns the titles and the order; Refresh copies them into the controls. A row number
// in the list serves as the index into the presenter's titles, so both must keep the same
// sequence.
constexpr int kMinimumWidth = 380;
constexpr int kMinimumHeight = 420;

}  // namespace

// The presenter receives *this before the control pointers are set, so its constructor may keep
// the view but must not call it.
TfrmStartUp::TfrmStartUp(std::vector<std::string> args, QWidget* parent)
    : QWidget(parent), presenter_(*this, std::move(args)) {
  setObjectName("frmStartUp");
  setWindowTitle("LoomScan");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);

  auto* label = new QLabel("Click below to select the file to view", this);
  label->setObjectName("lblClickBelow");
  layout->addWidget(label);

  lstTitles_ = new QListWidget(this);
  lstTitles_->setObjectName("lstTitles");
  lstTitles_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list has the keyboard focus when a title is selected, so Return has to be caught here, in
  // eventFilter.
  lstTitles_->installEventFilter(this);
  layout->addWidget(lstTitles_, 1);
  connect(lstTitles_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { presenter_.OnTitleChosen(static_cast<size_t>(lstTitles_->row(item))); });

  auto* row = new QHBoxLayout();
  radSortByFolder_ = new QRadioButton("Group by &Folder", this);
  radSortByFolder_->setObjectName("radSortByFolder");
  radSortByName_ = new QRadioButton("Sort by &Name", this);
  radSortByName_->setObjectName("radSortByName");
  btnClose_ = new QPushButton("&Close", this);
  btnClose_->setObjectName("btnClose");
  btnClose_->setAutoDefault(false);
  row->addWidget(radSortByFolder_);
  row->addWidget(radSortByName_);
  row->addStretch(1);
  row->addWidget(btnClose_);
  layout->addLayout(row);

  // Changing the order toggles both buttons, one off and one on. Acting only on the one switched
  // on gives the presenter a single call.
  connect(radSortByFolder_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) presenter_.OnSortOrderChosen(TSortOrder::kByFolder);
  });
  connect(radSortByName_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) presenter_.OnSortOrderChosen(TSortOrder::kByName);
  });
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { presenter_.OnProgramInformation(); });
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, this, [this] { presenter_.OnRebuild(); });

  activation_ = new ActivationWatcher(*this, [this] { OnActivated(); });
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(minimumSize());
}

TfrmStartUp::~TfrmStartUp() = default;

void TfrmStartUp::FirstShow() { presenter_.OnFirstShow(); }

void TfrmStartUp::BringToFront() {
  // Raising alone does not bring back a minimised window, so it is restored first.
  if (isMinimized()) showNormal();
  raise();
  ShowAndActivate(*this);
}

void TfrmStartUp::OnActivated() {
  // The presenter hears of every activation; the widget dump below belongs to the first alone.
  presenter_.OnActivated();
  if (activatedOnce_) return;
  activatedOnce_ = true;
  std::optional<QString> dump = WidgetDumpPath();
  if (!dump) return;
  // After the events already queued (the list's repaint), so the dump shows what a person
  // would see; then the window closes as Close does.
  QTimer::singleShot(0, this, [this, path = *dump] {
    WriteWidgetDump(*this, path);
    close();
  });
}

void TfrmStartUp::Refresh() {
  // Without the blockers, setChecked would emit toggled and call OnSortOrderChosen from inside the
  // refresh that is showing that very order.
  const QSignalBlocker blockFolder(radSortByFolder_);
  const QSignalBlocker blockName(radSortByName_);
  const bool byFolder = presenter_.Order() == TSortOrder::kByFolder;
  radSortByFolder_->setChecked(byFolder);
  radSortByName_->setChecked(!byFolder);
  lstTitles_->clear();
  for (const TTitleItem& item : presenter_.Titles()) {
    // File names are system bytes and headings are Windows-1252, so the wrong conversion would
    // garble letters outside ASCII.
    lstTitles_->addItem(item.titleIsFileName ? FromFileName(item.title) : FromWindows1252(item.title));
  }
}

void TfrmStartUp::RestorePlacement() { RestoreWindowPlacement(*this, true); }

void TfrmStartUp::SavePlacement() { SaveWindowPlacement(*this, true); }

void TfrmStartUp::OpenViewer(const TViewerRequest& request) {
  // The QPointer turns null once the viewer is destroyed, so one the user has already closed is
  // not touched.
  if (lastViewer_) lastViewer_->close();
  lastViewer_ = OpenHelpViewer(request);
}

void TfrmStartUp::closeEvent(QCloseEvent* event) {
  // A window can receive more than one close event; the flag lets the settings be stored and the
  // viewers closed once.
  if (!closed_) {
    closed_ = true;
    presenter_.OnClose();
    // Closing the list ends the program: its viewers go with it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != this && window->isVisible()) window->close();
    }
  }
  event->accept();
}

bool TfrmStartUp::eventFilter(QObject* watched, QEvent* event) {
  // Return on a title opens it, as a click does.
  if (watched == lstTitles_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Enter is the key on the number pad. With no current item the row is -1, which as size_t
    // would become a huge index.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lstTitles_->currentRow() >= 0) {
      presenter_.OnTitleChosen(static_cast<size_t>(lstTitles_->currentRow()));
      // Returning true keeps the key from the list's own handling.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace loom::scan
