// Window positions and sizes kept in section Window of the settings file.
#include "common/placement.h"

#include <algorithm>

#include "common/settings.h"

namespace loom {

// Moves a window's rectangle between a model and the settings file, under keys made of a name
// prefix and the coordinate. Both functions switch the shared current section to Window for their
// reads or writes and set it to Settings before returning, because setting calls without a section
// argument depend on it.
void RestorePlacement(PlacementModel& window, std::string_view name) {
  std::string prefix(name.empty() ? std::string_view(window.name) : name);
  SetSettingsSection("Window");
  if (window.sizeable) {
    window.height = ReadSettingInt(prefix + ".Height", window.height);
    window.width = ReadSettingInt(prefix + ".Width", window.width);
  }
  // The size has to be read first, since centring uses it: a 400 wide window on a 1000 wide screen
  // gets left 300.
  int centredLeft = (window.screenWidth - window.width) / 2;
  int centredTop = (window.screenHeight - window.height) / 2;
  int left = ReadSettingInt(prefix + ".Left", centredLeft);
  int top = ReadSettingInt(prefix + ".Top", centredTop);
  SetSettingsSection("Settings");

  // Compared in 64 bits: stored values may be anywhere in the int range.
  bool onScreen = int64_t{window.screenWidth} + 15 >= int64_t{left} + window.width &&
                  int64_t{window.screenHeight} + 10 >= int64_t{top} + window.height && left >= -15 && top >= -15;
  // For that window, left 615 ends at 1015 and is kept, while 616 is centred unless the window is
  // sizeable.
  if (window.sizeable || onScreen) {
    window.left = left;
    window.top = top;
  } else {
    window.left = std::max(centredLeft, 0);
    window.top = std::max(centredTop, 0);
  }
}

void SavePlacement(const PlacementModel& window, std::string_view name) {
  std::string prefix(name.empty() ? std::string_view(window.name) : name);
  SetSettingsSection("Window");
  WriteSettingInt(prefix + ".Left", window.left);
  WriteSettingInt(prefix + ".Top", window.top);
  if (window.sizeable) {
    WriteSettingInt(prefix + ".Width", window.width);
    WriteSettingInt(prefix + ".Height", window.height);
  }
  SetSettingsSection("Settings");
}

}  // namespace loom
