// The checks of the Config section's values.
#include "script/config.h"

#include <cstdint>
#include <limits>
#include <string>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "engine/error_report.h"
#include "platform/codepage.h"
#include "script/dispatch.h"
#include "script/script_state.h"

namespace loom {

namespace {

// An optional "-" or "+", then nothing but digits, within the range of a record length.
bool ReadSignedDigits(std::string_view text, int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, so a lone "-" fails here as empty. Ten digits is the length of
  // 2147483647, and the cap keeps the sum below ten billion, far from overflowing int64_t; leading
  // zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // Ten digits can still be too large: 2147483647 passes and 2147483648 fails. The caller's value
  // is written after this last test, so a failed read leaves it as it was.
  if (number > std::numeric_limits<int32_t>::max()) return false;
  value = negative ? -number : number;
  return true;
}

}  // namespace

void ResetConfigValues() {
  TCfg& cfg = ScriptState.Cfg;
  cfg.RecLen = IntegerText(EngineInfo.RecLen);
  cfg.EnableOptionX = YesNoText(EngineInfo.EnableOptionX);
  cfg.EnableOptionY = YesNoText(EngineInfo.EnableOptionY);
  cfg.EnableOptionZ = YesNoText(EngineInfo.EnableOptionZ);
  cfg.SupportFiles.clear();
  cfg.Copyright.clear();
  cfg.Version.clear();
  cfg.Programmer.clear();
  cfg.Email.clear();
  cfg.License.clear();
}

void CheckConfigAtEndOfConfigStep() {
  if (UpperCase1252(EngineInfo.InpFileType) != "BINARY") return;
  int64_t recLen = 0;
  // ReadSignedDigits lets a minus through so that "-5" gets the message about positive values
  // below and "abc" the one about integers; "-0" reads as 0 and goes on to the Manual Read test.
  if (!ReadSignedDigits(ScriptState.Cfg.RecLen, recLen)) RaiseScriptError("$CfgRecLen must be an integer value");
  if (recLen < 0) RaiseScriptError("$CfgRecLen must be a positive integer value");
  if (recLen == 0 && !EngineInfo.ManualReadSupported) {
    RaiseScriptError("$CfgRecLen = 0 (Manual Read Mode) is not supported by " + EngineInfo.ProjectName);
  }
  EngineInfo.RecLen = static_cast<int>(recLen);
}

bool CheckConfigValues() {
  const TCfg& cfg = ScriptState.Cfg;
  int64_t recLen = 0;
  // recLen is 64 bits wide, so the upper bound has to be tested before the cast to int below.
  if (!ParseCount(cfg.RecLen, false, false, recLen) || recLen > std::numeric_limits<int32_t>::max()) {
    ShowErrorReport("Invalid $CfgRecLen value (" + cfg.RecLen + ") in Config section", false);
    return false;
  }
  EngineInfo.RecLen = static_cast<int>(recLen);

  // Each row binds references to the text and to the flag in EngineInfo, so ParseYesNo writes the
  // flag directly even though the table is const.
  const struct {
    char letter;
    const std::string& text;
    bool& flag;
  } options[] = {
      {'X', cfg.EnableOptionX, EngineInfo.EnableOptionX},
      {'Y', cfg.EnableOptionY, EngineInfo.EnableOptionY},
      {'Z', cfg.EnableOptionZ, EngineInfo.EnableOptionZ},
  };
  for (const auto& option : options) {
    if (!ParseYesNo(option.text, option.flag)) {
      ShowErrorReport(std::string("Invalid $CfgEnableOption") + option.letter + " setting (" + option.text +
                          ") in Config section -- must be Y or N",
                      false);
      return false;
    }
  }

  if (EngineInfo.Delimiter.size() != 1) {
    ShowErrorReport("Invalid $CfgDelimiter setting\r\n\r\nThe delimiter must be one character long", false);
  }
  return true;
}

}  // namespace loom
