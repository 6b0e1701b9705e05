// Window positions and sizes kept in section Window of the settings file, against a plain model.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// A window as placement sees it: its component name, its rectangle, whether the user can size
// it, and the primary screen's size.
struct PlacementModel {
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool sizeable = false;
  int screenWidth = 0;
  int screenHeight = 0;
};

// Restores the rectangle from section Window (keys name.Left, .Top and, for a sizeable window,
// .Width, .Height; name empty means the model's name). A position missing from the file is the
// centred one. A window that cannot be sized takes the stored position only when it is on the
// screen within 15 pixels left and right and 10 at the bottom; otherwise it is centred, each
// coordinate at least 0. Leaves the current section at "Settings".
void RestorePlacement(PlacementModel& window, std::string_view name = {});

// Writes name.Left and .Top, and for a sizeable window .Width and .Height, to section Window.
// Leaves the current section at "Settings".
void SavePlacement(const PlacementModel& window, std::string_view name = {});

}  // namespace loom
