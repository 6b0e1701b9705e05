// The screenshot seam: the program grabs its own windows from the screen after a delay.
#include "desktop/screenshot_seam.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

namespace loom {

void ArmScreenshot(std::string_view programName) {
  const QString file = qEnvironmentVariable("LOOM_TEST_SCREENSHOT");
  if (file.isEmpty()) return;
  bool ok = false;
  int delay = qEnvironmentVariableIntValue("LOOM_TEST_SCREENSHOT_DELAY", &ok);
  if (!ok) delay = 1500;
  QTimer::singleShot(delay, qApp, [file, program = std::string(programName)] {
    QRect area;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) area = area.united(window->frameGeometry());
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    area = area.adjusted(-16, -16, 16, 16).intersected(screen->geometry());
    QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!picture.save(file, "PNG")) {
      std::fprintf(stderr, "%s: could not write %s\n", program.c_str(), qPrintable(file));
    }
  });
}

}  // namespace loom
