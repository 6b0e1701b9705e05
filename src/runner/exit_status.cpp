// The exit status of a task program after its task.
#include "runner/exit_status.h"

#include <csignal>

#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {

int TaskExitStatus(int otherwise, int stopSignal) {
  if (stopSignal == SIGINT) return kExitInterrupted;
  if (stopSignal == SIGTERM) return kExitTerminated;
  if (!EngineState.ErrorRaised || EngineState.LastErrorCategory == kCatSuccess) return otherwise;
  // Only a stop request raises a cancel, and a person asked for it.
  if (EngineState.LastErrorCategory == kCatCancel) return kExitInterrupted;
  return EngineErrors[EngineState.LastErrorCategory].ErrorCode;
}

}  // namespace loom
