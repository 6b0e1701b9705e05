// The plain message box of the whole program, shown through the current host.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// The caption of every plain message: the program name, set once at start-up (empty before).
void SetMessageCaption(std::string_view caption);
const std::string& MessageCaption();

// Shows text in a message box with an OK button, on top, captioned MessageCaption(), and returns
// when it is closed.
void ShowPlainMessage(std::string_view text);

}  // namespace loom
