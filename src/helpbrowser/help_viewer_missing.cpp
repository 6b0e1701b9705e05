// A build without the file viewer window: a chosen title says so instead of opening.
#include "common/messages.h"
#include "desktop/text_encoding.h"
#include "helpbrowser/help_viewer.h"

namespace loom::scan {

QPointer<QWidget> OpenHelpViewer(const TViewerRequest& request) {
  ShowPlainMessage("The file viewer is not part of this build, so\r\n" + ToWindows1252(FromFileName(request.path)) +
                   "\r\ncannot be shown.");
  return {};
}

bool HaveViewerWindow() { return false; }

}  // namespace loom::scan
