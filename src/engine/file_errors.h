// The system's message for a failed operation on one of the engine's files.
#pragma once

#include <string>

#include "common/file_helpers.h"

namespace loom {

// IoErrorText of a file layer code (File::LastCode, the results of RemoveFile and the like).
inline std::string FileErrorText(int code) { return IoErrorText(code); }

}  // namespace loom
