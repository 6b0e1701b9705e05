// Fonts, colours and placement shared by the windows of both desktop programs.
#include "desktop/widget_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <string>

#include "common/placement.h"

namespace loom {

// Gives the windows fonts sized in pixels, palette colours and a stored placement. Placement goes
// through a PlacementModel: ModelOf fills it from the window, and then it is either saved or
// handed to RestorePlacement, whose values are applied to the window.
QFont SansFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont MonospaceFont(int pixelSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(pixelSize);
  return font;
}

QColor ColourFromBgr(uint32_t bgr) {
  // 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Bits above the low 24 are ignored.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

void SetColours(QWidget& widget, const QColor& background, const QColor& text) {
  QPalette palette = widget.palette();
  // Different widgets paint their background from different roles, such as Base for text fields
  // and Button for buttons, so all three are set.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    palette.setColor(role, background);
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  widget.setPalette(palette);
  // Without this a plain child widget would let its parent's background show through.
  widget.setAutoFillBackground(true);
}

namespace {

PlacementModel ModelOf(const QWidget& window, bool sizeable, std::string_view name) {
  PlacementModel model;
  model.name = name.empty() ? window.objectName().toStdString() : std::string(name);
  // The position includes the window frame and the size does not, which matches what move() and
  // resize() expect. Mixing them would shift or grow the window with each save and restore.
  const QRect frame = window.frameGeometry();
  model.left = frame.left();
  model.top = frame.top();
  model.width = window.width();
  model.height = window.height();
  model.sizeable = sizeable;
  // Without a screen the model keeps its own initial screen size.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    model.screenWidth = screen->geometry().width();
    model.screenHeight = screen->geometry().height();
  }
  return model;
}

}  // namespace

void RestoreWindowPlacement(QWidget& window, bool sizeable, std::string_view name) {
  PlacementModel model = ModelOf(window, sizeable, name);
  RestorePlacement(model);
  // A window that is not sizeable keeps its present size and is only moved.
  if (sizeable) window.resize(model.width, model.height);
  window.move(model.left, model.top);
}

void SaveWindowPlacement(const QWidget& window, bool sizeable, std::string_view name) {
  SavePlacement(ModelOf(window, sizeable, name));
}

}  // namespace loom
