// The script compiler: a script file into the model of script/model.h, in two passes, with the
// compilation error reports and the warning about variables referenced only once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Checks the script name, compiles the script and reports its own errors through
// ShowErrorReport (as an error). An empty name, "None" or "(Not used by this application)"
// means no script: the script file name becomes "None" and the result is true. A name holding
// "?", "*" or ";" and a name that cannot be located on the search path are compilation errors
// (category 16). Returns true when there was nothing to compile or the script compiled; then
// ScriptPresent() tells which.
bool PrepareScript(const std::string& name);

// The name of a script given as text instead of a file (LoomRun's -e), as messages, the log and
// the error file show it.
inline constexpr const char* kCommandLineScriptName = "[command line]";
// The text that PrepareScript and CompileScript compile for the name kCommandLineScriptName
// (looked up nowhere);
// nothing (the default) makes that name an ordinary file name again.
void SetCommandLineScript(std::optional<std::string> text);

// Compiles ScriptFileName() (the command line's text for kCommandLineScriptName): pass 1 (lines, grammar, Config rules, block linking), pass 2
// (Break and Continue linked to their Again, Calls checked) and the referenced-once warning
// (ShowPlainMessage). Raises EParse: category 15 when the file cannot be read, 16 for the
// first grammar error (the partial script is released first).
void CompileScript();

// The same on a script's text already read (its lines descrambled when it is scrambled).
// ScriptFileName() names the script in messages.
void CompileScriptText(std::string_view text);

// Frees the compiled script. Unless an error has been raised, EngineState.Phase is "Close"
// while it runs and "None" afterwards.
void ReleaseScript();

// A script has been compiled by PrepareScript and not released since.
bool ScriptPresent();

// Full name of the script being or last compiled; "None" when there is none.
const std::string& ScriptFileName();
void SetScriptFileName(std::string_view name);

}  // namespace loom
