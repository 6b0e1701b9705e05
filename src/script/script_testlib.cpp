// Test support for the script folder.
#include "script/script_testlib.h"

#include "common/messages.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/home.h"
#include "script/compiler.h"
#include "script/script_state.h"

namespace loom {

ScriptFixture::ScriptFixture() {
  ResetEngineRecords();
  ResetScriptState();
  SetHomeFolder(folder_.Path());
  SetMessageCaption("LoomTool");
  // The desktop program's values that the compiler reads.
  EngineInfo.ProjectName = "LoomTool";
  EngineInfo.ManualReadSupported = true;
  EngineInfo.ConfigSettable =
      "/$CfgCopyright/$CfgVersion/$CfgProgrammer/$CfgEmail/$CfgLicense/$CfgEnableOptionX/$CfgCaptionX/$CfgHintX"
      "/$CfgEnableOptionY/$CfgCaptionY/$CfgHintY/$CfgEnableOptionZ/$CfgCaptionZ/$CfgHintZ/$CfgDefaultIFN"
      "/$CfgDefaultOFN/$CfgOutFileType/$CfgInpFileType/$CfgDelimiter/$CfgRecLen";
}

ScriptFixture::~ScriptFixture() {
  ResetScriptState();
  ResetEngineRecords();
  // Members are destroyed after this body, so the home folder setting is cleared while folder_
  // still exists.
  SetHomeFolder("");
}

std::string ScriptFixture::CompileText(std::string_view text) {
  SetScriptFileName(folder_.Write("ScrTest.txt", text));
  try {
    CompileScript();
  } catch (const EParse& error) {
    // Only EParse becomes a return value; an exception of another type passes through to the test.
    return error.what();
  }
  return "";
}

void ScriptFixture::MustCompile(std::string_view text) {
  std::string error = CompileText(text);
  // A failed ASSERT_EQ returns from this helper only, so the calling test body runs on unless it
  // checks for the failure.
  ASSERT_EQ(error, "") << "script:\n" << text;
}

std::string ScriptFixture::CompileErrorDetail(std::string_view text) {
  std::string error = CompileText(text);
  if (error.empty()) return "(compiled)";
  if (EngineState.LastErrorCategory != kCatCompilation) return "(category " + std::to_string(EngineState.LastErrorCategory) + ") " + error;
  // Headline "Script compilation error", "Line n of name:", the line; then the detail.
  size_t quoted = error.find(":\r\n");
  size_t detail = error.find("\r\n\r\n", quoted == std::string::npos ? 0 : quoted + 3);
  return detail == std::string::npos ? error : error.substr(detail + 4);
}

TScriptLine& ScriptFixture::Line(int n) {
  TScriptLine* line = ScriptState.Script.FirstLine();
  // Follows the list n - 1 steps, so 1 or less gives the first line; running off the end throws
  // instead of returning a null reference.
  for (int i = 1; i < n && line != nullptr; ++i) line = line->Next;
  if (line == nullptr) throw std::out_of_range("no such script line");
  return *line;
}

}  // namespace loom
