// Test support for the script folder: a fixture with clean engine and script records, a test
// host, a temporary home folder and the desktop program's host values; helpers that compile a
// script from text and return the error it raised.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "platform/test_host.h"
#include "script/model.h"

namespace loom {

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture();
  ~ScriptFixture() override;

  // Writes the script as "ScrTest.txt" in the temporary folder and compiles it with
  // CompileScript. Returns the message of the EParse it raised, or "" when it compiled.
  std::string CompileText(std::string_view text);
  // The same, failing the test when the script does not compile.
  void MustCompile(std::string_view text);
  // The detail of a compilation error: the text after the quoted line (the message itself).
  std::string CompileErrorDetail(std::string_view text);

  // The n-th compiled line (from 1).
  TScriptLine& Line(int n);

  TestHost& host() { return *host_; }
  ScopedTestHost host_;
  TempFolder folder_;
};

}  // namespace loom
