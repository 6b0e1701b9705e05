// TfrmDefinePaths, the search path dialog: the folders of the search path in their order and the
// default output folder. The dialog builds and shows; SearchPathDialogPresenter decides.
#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/search_path_dialog_presenter.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace loom {

class TfrmDefinePaths : public QDialog, private DefinePathsView {
 public:
  // Builds the dialog and fills it from the search path and the settings (placement included).
  explicit TfrmDefinePaths(QWidget* parent = nullptr);
  ~TfrmDefinePaths() override;

  SearchPathDialogPresenter& Presenter() { return presenter_; }
  // The help viewer this dialog opened, while it is open.
  QWidget* HelpViewer() const { return helpViewer_; }
  // Help (the button and F1): the list takes the focus and the page opens in a viewer that stays
  // usable while the dialog is open; one already open is closed first.
  void ShowHelp();

  // Closing either way saves the placement and closes the help viewer; OK has saved its values
  // by then, Cancel nothing.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // DefinePathsView
  void Refresh() override;
  void Focus(DefinePathsControl control) override;
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view startFolder) override;

  void OnOk();
  void CloseHelpViewer();

  SearchPathDialogPresenter presenter_;
  bool refreshing_ = false;
  QListWidget* lstDirs_ = nullptr;
  QPushButton* btnMoveUp_ = nullptr;
  QPushButton* btnMoveDn_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnDrop_ = nullptr;
  QLabel* lblDefaultOutDir_ = nullptr;
  QComboBox* cboDefaultOutDir_ = nullptr;
  QPushButton* btnDefaultOutDir_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnHelp_ = nullptr;
  QPointer<QWidget> helpViewer_;
};

}  // namespace loom
