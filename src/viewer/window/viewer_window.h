// TfrmVevoZavura, the file viewer window of both desktop programs: a file (or "None") and the
// lines handed over, shown as the viewer's document model makes them, with links, the back
// history, find, go to line, options, printing and the viewer's own help.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/document.h"
#include "viewer/links.h"
#include "viewer/page_line.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QTextDocument;
class QPushButton;
class QTimer;
class QKeyEvent;

namespace loom {

class TDocumentView;
class TViewerLoad;
class TfrmTBLineNum;
class TfrmTBOpts;

// What a viewer is opened with.
struct TViewerParams {
  std::string fileName = "None";  // the file to show (system file-name bytes); "None": only the lines
  std::string settingsKey;        // placement and display width are stored under it ("frmBrowseInput")
  std::string caption;            // the window caption (Windows-1252)
  std::string title;              // above the text (Windows-1252); empty: the file name
  uint32_t background = 0xFFFFFF;  // the text area's colour once loaded, written $BBGGRR
  bool wordWrap = false;
  bool markup = false;            // help markup, clickable links, the loading bar for smaller files
  std::vector<TPageLine> lines;   // shown after the file's content (not split at the width)
  std::string folderList;         // folders separated by ";" where relative file links are looked for
};

// The display widths of cboWidth.
inline constexpr int kDisplayWidths[] = {80, 100, 150, 200, 250, 500, 1000, 2500, 5000, 10000};

class TfrmVevoZavura : public QWidget {
  Q_OBJECT

 public:
  // A viewer that deletes itself when closed. owner: nullptr for a window of its own; otherwise
  // the viewer is a window of owner, is deleted with it and stays usable while owner is a
  // modal dialog (the search path dialog's help). The viewer loads when it is first shown.
  TfrmVevoZavura(TViewerParams params, QWidget* owner = nullptr);
  ~TfrmVevoZavura() override;

  // Makes a viewer, shows and activates it. Keep the result as a QPointer: it becomes null when
  // the user closes the window.
  static QPointer<TfrmVevoZavura> Open(TViewerParams params, QWidget* owner = nullptr);
  // The viewer's help: one shared viewer of "Help-VevoZavura.txt" in the home folder, shown
  // again when it is open already. Nothing when the file is missing.
  static QPointer<TfrmVevoZavura> ShowViewerHelp(QWidget* owner = nullptr);
  // The viewer a file link opened last (closed before the next one opens), and the help viewer.
  static TfrmVevoZavura* LinkedFileViewer();
  static TfrmVevoZavura* HelpViewer();

  const TViewerParams& Params() const { return params_; }
  const TViewerDocument& Document() const { return document_; }
  bool Loading() const { return load_ != nullptr; }
  bool WordWrap() const { return wordWrap_; }
  bool NoiseSuppression() const { return noise_; }

  // Loads again: keeping the place (the first visible line's text stays at the top), or going to
  // the top.
  void Reload(bool keepPlace);
  // Reloads, keeping the place, when the file changed since it was loaded (F5, activation).
  void ReloadIfChanged();
  // Stops a load as Esc does.
  void StopLoading();
  // Find: the dialog, then a search from the top; Search repeats the search stored in the
  // settings (any viewer's last one) from the top or after the selection.
  void RunFindDialog();
  void Search(bool fromTop);
  void GotoLine();
  void RunOptionsDialog();
  // Runs the link under a click at a display line and column (0-based), as a click does.
  void ClickAt(size_t line, size_t column);
  // Back to the newest place of the history (Backspace).
  void GoBack();
  // Asks, then prints through the print dialog (P, Ctrl+P).
  void Print();
  // Prints the whole text to printer: margins of 1 inch left and right, 0.75 inch top and
  // bottom, the document named after the title.
  void PrintTo(QPrinter& printer);

  // The first visible line and the caret's display line and column (0-based).
  int FirstVisibleLine() const;
  std::pair<size_t, size_t> CaretPosition() const;
  // Puts the caret at a display line's start and scrolls that line to the top.
  void ShowLineAtTop(size_t line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void OnActivated();
  bool HandleKey(QKeyEvent* key, bool textFocused);
  void StartLoad(bool goToTop, std::optional<int> keepPosition);
  void LoadSome();
  void FinishLoad();
  void SetLoadingState(bool loading);
  void UpdateCaretPanel();
  void UpdateStatus();
  void ScrollCaretLineToTop();
  void PushPlace();
  void RunLinkAction(const TLinkAction& action);
  void OnWidthChosen(int index);
  std::optional<int64_t> FileStamp() const;
  QString TitleText() const;

  TViewerParams params_;
  QWidget* owner_ = nullptr;
  TViewerDocument document_;
  std::unique_ptr<TViewerLoad> load_;
  std::unique_ptr<TDocumentView> view_;
  QTextDocument* loadDocument_ = nullptr;  // filled while loading, shown once the load ends
  TBackHistory history_;
  bool wordWrap_ = false;
  bool noise_ = false;
  bool shownWordWrap_ = false;
  bool shownNoise_ = false;
  bool tooLarging_ = true;
  bool stopRequested_ = false;
  bool goToTop_ = true;
  bool loadedOnce_ = false;
  bool isHelpViewer_ = false;
  std::optional<int> keepPosition_;
  std::optional<int64_t> stamp_;

  QLabel* lblFileName_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QLabel* lblLoading_ = nullptr;
  QProgressBar* barLoading_ = nullptr;
  QComboBox* cboWidth_ = nullptr;
  QPushButton* btnOptions_ = nullptr;
  QPushButton* btnClose_ = nullptr;
  QPushButton* btnHelp_ = nullptr;
  QPushButton* btnFind_ = nullptr;
  QPushButton* btnFindAgain_ = nullptr;
  QWidget* pnlTop_ = nullptr;
  QWidget* pnlButtons_ = nullptr;
  QLabel* panels_[3] = {};
  QTimer* loadTimer_ = nullptr;
  QPointer<TfrmTBLineNum> lineDialog_;
  QPointer<TfrmTBOpts> optionsDialog_;
};

}  // namespace loom
