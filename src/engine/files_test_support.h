// Test support for the engine's file units: a temporary home and output folder, a test host,
// and fresh engine records, with every engine file closed again after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/output.h"
#include "engine/record_reader.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {

class EngineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineFiles();
    ResetEngineRecords();
    SetHomeFolder(home.Path());
    EngineInfo.ProjectName = "LoomTool";
    EngineInfo.DefaultOutputFolder = home.Path();
  }
  void TearDown() override {
    ResetEngineFiles();
    SetHomeFolder("");
  }

  // The report text and category of the EParse that action raises; fails the test when it
  // raises nothing.
  template <typename Action>
  std::string ReportOf(Action action, int expectedCategory) {
    try {
      action();
    } catch (const EParse& error) {
      EXPECT_EQ(EngineState.LastErrorCategory, expectedCategory) << error.what();
      return error.what();
    }
    ADD_FAILURE() << "no error was raised";
    return std::string();
  }

  TempFolder home;
  ScopedTestHost host;
};

}  // namespace loom
