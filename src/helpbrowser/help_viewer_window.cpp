// LoomScan's titles open in the file viewer window.
#include <utility>

#include "desktop/text_encoding.h"
#include "helpbrowser/help_viewer.h"
#include "viewer/window/viewer_window.h"

namespace loom::scan {

// Copies the request into the viewer's parameters and opens the window from them, converting file
// names to Windows-1252 on the way. The title is converted only when titleIsFileName is set;
// otherwise it passes through as it came.
QPointer<QWidget> OpenHelpViewer(const TViewerRequest& request) {
  TViewerParams params;
  params.fileName = request.path;
  params.settingsKey = request.settingsKey;
  params.caption = ToWindows1252(FromFileName(request.path));
  params.title = request.titleIsFileName ? ToWindows1252(FromFileName(request.title)) : request.title;
  params.background = request.background;
  params.wordWrap = request.wordWrap;
  params.markup = request.markup;
  params.folderList = request.folderList;
  return QPointer<QWidget>(TfrmVevoZavura::Open(std::move(params)).data());
}

}  // namespace loom::scan
