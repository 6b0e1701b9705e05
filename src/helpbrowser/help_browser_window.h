// TfrmStartUp, LoomScan's window: the list of help titles, the two sort orders and Close. The
// window builds and shows; HelpBrowserPresenter decides.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "helpbrowser/help_browser_presenter.h"

class QListWidget;
class QRadioButton;
class QPushButton;

namespace loom {
class ActivationWatcher;
}

namespace loom::scan {

class TfrmStartUp : public QWidget, private HelpBrowserView {
 public:
  // args: the program's arguments as given, without the program name.
  explicit TfrmStartUp(std::vector<std::string> args, QWidget* parent = nullptr);
  ~TfrmStartUp() override;

  // The first showing's work (settings, placement, command line, the list); call once, before
  // the window is shown.
  void FirstShow();
  // Brings the window to the front, out of its minimised state (a link to LoomScan in one of its
  // own viewers).
  void BringToFront();
  HelpBrowserPresenter& Presenter() { return presenter_; }
  // The viewer the window opened last, while it is open.
  QWidget* LastViewer() const { return lastViewer_.data(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // HelpBrowserView
  void Refresh() override;
  void RestorePlacement() override;
  void SavePlacement() override;
  void OpenViewer(const TViewerRequest& request) override;

  void OnActivated();

  HelpBrowserPresenter presenter_;
  QListWidget* lstTitles_ = nullptr;
  QRadioButton* radSortByFolder_ = nullptr;
  QRadioButton* radSortByName_ = nullptr;
  QPushButton* btnClose_ = nullptr;
  QPointer<QWidget> lastViewer_;
  ActivationWatcher* activation_ = nullptr;
  bool activatedOnce_ = false;
  bool closed_ = false;
};

}  // namespace loom::scan
