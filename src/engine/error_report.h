// Error reports: the error file in the home folder, and the message or dialog that tells the
// user; and the close mode of the command line, which can silence them.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// The versions named by the error file (and the About text).
inline constexpr std::string_view kScriptingEngineVersion = "4.53.00";
inline constexpr std::string_view kUserInterfaceVersion = "3.30.01";
inline constexpr std::string_view kUserInterfaceCode = "QI";

// What the program does after a task started from the command line (switches /CS and /CA).
enum class TCloseMode : char {
  None = 'N',          // stay open
  IfSuccessful = 'S',  // close when the last error category is 0
  Always = 'A',        // close whatever happened; error reports show nothing
};

// The process-wide close mode: None at program start. The command line sets it.
TCloseMode CloseMode();
void SetCloseMode(TCloseMode mode);

// The full name of the error file: TEngineInfo.ErrorLogFileName, or ProjectName + "-Error.txt"
// when that is empty, in the home folder unless the name has a folder of its own.
std::string ErrorFileName();

// The content of the error file for message, as ShowErrorReport writes it (sections "Error
// Details" when the message is not empty, "File Information", "Diagnostic Description" when
// LastErrorCategory is not 0, "Program Information"; CR LF line ends). Control characters of the
// message other than tab, CR and LF are written in caret notation (^@ for NUL). Sets the
// labelled-value layout to 26, "." and 0.
std::string ErrorFileText(std::string_view message);

// The error file's rows that say where an error happened, "Processing step" (processingStep),
// "Input File Name" and "Records Read", those that have a value, each ended by CR LF, in the
// error file's layout (which it sets, as ErrorFileText does).
std::string ErrorLocationRows(std::string_view processingStep);

// Reports an error: replaces the error file with ErrorFileText(message), then, unless the close
// mode is Always, tells the user through the current host (the message with its control
// characters shown as in the file): a plain message when withDialog is
// false or the last error was a cancel (category 1; nothing then when message is empty),
// otherwise the error report dialog with the category, description, code and error location.
// When the error file cannot be written the report is still shown (under Always too), with a
// line naming the file and the reason appended to the message. Never raises.
void ShowErrorReport(std::string_view message, bool withDialog);

}  // namespace loom
