// The screenshot seam of the desktop programs, inert unless LOOM_TEST_SCREENSHOT is set.
#pragma once

#include <string_view>

namespace loom {

// With LOOM_TEST_SCREENSHOT=<file.png> set, grabs from the screen, LOOM_TEST_SCREENSHOT_DELAY
// milliseconds (default 1500) after the call, the area of the program's visible windows (with a
// margin) into the file, and runs on. The timer fires in modal dialogs too, since they handle
// events. A file that cannot be written is reported on standard error under programName.
// With LOOM_TEST_SCREENSHOT_CLICK=<objectName[,objectName...]> also set, the buttons of those
// names are clicked one after another, a third of the delay apart, before the picture is taken
// (a dialog a click opens is then in the picture). Needs a QApplication.
void ArmScreenshot(std::string_view programName);

}  // namespace loom
