// The screenshot seam: the program grabs its own windows from the screen after a delay.
#include "desktop/screenshot_seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>

namespace loom {
namespace {

// A visible, enabled button of that name: in the modal dialog on top when there is one, so
// that a dialog's own button wins over one of the window below it, else in any window.
QAbstractButton* FindButton(const QString& name) {
  QWidget* modal = QApplication::activeModalWidget();
  QWidgetList windows = QApplication::topLevelWidgets();
  if (modal != nullptr) {
    windows.removeAll(modal);
    windows.prepend(modal);
  }
  for (QWidget* window : windows) {
    if (!window->isVisible()) continue;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(name)) {
      if (button->isVisible() && button->isEnabled()) return button;
    }
  }
  return nullptr;
}

void ArmClicks(const QStringList& names, int step, const std::string& program) {
  for (qsizetype i = 0; i < names.size(); ++i) {
    // Each click has a timer of its own: a click that opens a modal dialog returns only when
    // the dialog closes, and the later clicks must still reach the dialog.
    QTimer::singleShot(step * static_cast<int>(i + 1), qApp, [name = names[i], program] {
      if (QAbstractButton* button = FindButton(name)) {
        button->click();
      } else {
        std::fprintf(stderr, "%s: no button %s to click\n", program.c_str(), qPrintable(name));
      }
    });
  }
}

}  // namespace

void ArmScreenshot(std::string_view programName) {
  const QString file = qEnvironmentVariable("LOOM_TEST_SCREENSHOT");
  if (file.isEmpty()) return;
  bool ok = false;
  int delay = qEnvironmentVariableIntValue("LOOM_TEST_SCREENSHOT_DELAY", &ok);
  if (!ok) delay = 1500;
  const QStringList clicks =
      qEnvironmentVariable("LOOM_TEST_SCREENSHOT_CLICK").split(',', Qt::SkipEmptyParts);
  ArmClicks(clicks, delay / 3 / std::max<int>(1, static_cast<int>(clicks.size())), std::string(programName));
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
