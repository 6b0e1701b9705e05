// TfrmStartUp, LoomTool's main window: the file and option fields, Start, progress while a task
// runs. The window builds and shows; MainWindowPresenter decides.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontend/main_window_presenter.h"
#include "viewer/window/viewer_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QKeyEvent;

namespace loom {

class ActivationWatcher;

class TfrmStartUp : public QWidget, private MainWindowView {
 public:
  // args: the program's arguments as given, without the program name.
  explicit TfrmStartUp(std::vector<std::string> args, QWidget* parent = nullptr);
  ~TfrmStartUp() override;

  // The first showing's work (settings, placement, fields, command line); call once, before the
  // window is shown.
  void FirstShow();
  MainWindowPresenter& Presenter() { return presenter_; }
  int ExitStatus() const { return presenter_.ExitStatus(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // MainWindowView
  void Refresh() override;
  void SetTimerActive(MainTimer timer, bool active) override;
  void FocusField(MainField field) override;
  void SelectInField(MainField field, size_t start, size_t length) override;
  void RestorePlacement() override;
  void SavePlacement() override;
  void ShowSwitchSummary(char letter) override;
  void ShowNormal() override;
  void IdleAfterFirstShowing() override;
  void CloseWindow(bool itself) override;
  void ShowSearchPathDialog() override;
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  void OpenViewer(ViewerRequest request) override;
  void CloseViewer(FileKind slot) override;
  void FocusViewButton(MainField field) override;
  bool ShowHelpChooser(const HelpChooserLayout& layout) override;

 public:
  // The viewer open in a slot, or nullptr.
  TfrmVevoZavura* Viewer(FileKind slot) const { return viewers_[static_cast<int>(slot)].data(); }

 private:
  void BuildBanner(QVBoxLayout* layout);
  void BuildFields(QVBoxLayout* layout);
  void BuildButtons(QVBoxLayout* layout);
  QComboBox* Combo(MainField field) const { return combos_[static_cast<int>(field)]; }
  // The field's text as the presenter holds it (file names in the file-name encoding, option
  // values in Windows-1252) and back.
  QString ToDisplay(MainField field, const std::string& text) const;
  std::string FromDisplay(MainField field, const QString& text) const;
  void RefreshCombo(MainField field);
  int FieldOf(const QObject* object) const;
  bool HandleKey(QKeyEvent* key);

  MainWindowPresenter presenter_;
  bool refreshing_ = false;
  std::array<QComboBox*, kMainFieldCount> combos_{};
  std::array<QLabel*, kMainFieldCount> captions_{};
  std::array<QToolButton*, kFileFieldCount> navButtons_{};
  std::array<QPushButton*, kFileFieldCount> viewButtons_{};
  QLabel* banner_ = nullptr;
  QWidget* bannerPanel_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* bytesInLabel_ = nullptr;
  QLabel* bytesIn_ = nullptr;
  QLabel* bytesOutLabel_ = nullptr;
  QLabel* bytesOut_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QCheckBox* autoview_ = nullptr;
  QCheckBox* append_ = nullptr;
  QPushButton* path_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  std::array<QTimer*, 3> timers_{};
  std::array<QPointer<TfrmVevoZavura>, kFileKindCount> viewers_{};
  std::string bannerFileShown_;
  ActivationWatcher* activation_ = nullptr;
};

}  // namespace loom
