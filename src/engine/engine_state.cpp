// The process-wide engine records.
#include "engine/engine_state.h"

#include "engine/engine_info.h"

namespace loom {

// Defines the two process-wide records, and the helpers that restore their start values or keep a
// flag and its "Y"/"N" text in step.
TEngineInfo EngineInfo;
TEngineState EngineState;

void ResetEngineRecords() {
  EngineInfo = TEngineInfo{};
  EngineState = TEngineState{};
}

void SetEndOfData(bool flag) {
  EngineState.EndOfDataOn = flag;
  EngineState.EndOfData = flag ? "Y" : "N";
}

void SetTestMode(bool flag) {
  EngineState.TestModeOn = flag;
  EngineState.TestMode = flag ? "Y" : "N";
}

}  // namespace loom
