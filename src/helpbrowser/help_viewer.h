// Where LoomScan's titles open: the file viewer window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "helpbrowser/help_browser_presenter.h"

namespace loom::scan {

// Opens a viewer window for the request (not modal, a window of its own) and returns it; null
// when no viewer could be opened.
QPointer<QWidget> OpenHelpViewer(const TViewerRequest& request);

}  // namespace loom::scan
