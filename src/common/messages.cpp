// The plain message box, shown through the current host.
#include "common/messages.h"

#include "platform/host.h"

namespace loom {

namespace {

std::string& Caption() {
  static std::string caption;
  return caption;
}

}  // namespace

void SetMessageCaption(std::string_view caption) { Caption() = std::string(caption); }

const std::string& MessageCaption() { return Caption(); }

void ShowPlainMessage(std::string_view text) { CurrentHost().ShowPlainMessage(Caption(), text); }

}  // namespace loom
