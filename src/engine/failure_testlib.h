// Test support: the report and category of the engine error that a piece of code raises.
#pragma once

#include <functional>
#include <string>

#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {

struct Failure {
  std::string message;
  int category = -1;
};

// The report and category of the EParse that body raises; an empty message when it raises none.
inline Failure FailureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const EParse& error) {
    return {error.what(), EngineState.LastErrorCategory};
  }
  return {};
}

}  // namespace loom
