// Fonts, colours and placement shared by the windows of both desktop programs.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <string_view>

class QWidget;

namespace loom {

// The system's sans-serif font (what a Windows form asks for as "Arial") at pixelSize.
QFont SansFont(int pixelSize, bool bold = false);
// The system's fixed-pitch font (what a Windows form asks for as "Courier New") at pixelSize.
QFont MonospaceFont(int pixelSize);

// A colour written as $BBGGRR (blue in the high byte) as an RGB colour.
QColor ColourFromBgr(uint32_t bgr);

// Fills the widget's background with background and draws its text in text, so that a dark
// desktop theme never puts light text on a light background.
void SetColours(QWidget& widget, const QColor& background, const QColor& text);

// The window's position (and, for a sizeable window, its size) from section Window of the
// settings file under name (empty: the window's object name), kept on the primary screen as the
// settings store decides. Call before the window is shown.
void RestoreWindowPlacement(QWidget& window, bool sizeable, std::string_view name = {});
// Writes the window's position (and size, when sizeable) to section Window.
void SaveWindowPlacement(const QWidget& window, bool sizeable, std::string_view name = {});

}  // namespace loom
