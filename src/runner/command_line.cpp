// Reading the command line and building the switch summary.
#include "runner/command_line.h"

#include "engine/engine_info.h"
#include "engine/error_report.h"

namespace loom {

namespace {

// Works on plain ASCII without the locale; digits, "_", "?" and bytes above 127 pass unchanged.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of /A, /C or /E: exactly one character, upper-cased; 0 otherwise.
char SingleLetterValue(const std::string& value) { return value.size() == 1 ? UpperAscii(value[0]) : 0; }

}  // namespace

// One pass that fills values as it goes. An early return hands back what was read so far: for
// "/R", "R", "/Ix" RunAtStart is true, ErrorMessage is set and InputFile stays unset. Callers
// therefore have to look at ErrorMessage and StoppedAtUnknownSwitch before using the fields.
CommandLineValues ReadCommandLine(const std::vector<std::string>& args) {
  CommandLineValues values;
  for (const std::string& arg : args) {
    // The length test comes first because arg[1] is read below; it also turns the empty argument
    // and a lone "/" into errors.
    if (arg.size() < 2 || arg[0] != '/') {
      values.ErrorMessage = "Incorrectly formatted command-line parameter:\r\n" + arg;
      return values;
    }
    char letter = UpperAscii(arg[1]);
    // Whatever follows the letter, possibly nothing: "/O" gives an empty string, which still
    // counts as given. A later switch of the same letter overwrites it.
    std::string value = arg.substr(2);
    switch (letter) {
      case 'I': values.InputFile = value; break;
      case 'O': values.OutputFile = value; break;
      case 'S': values.ScriptFile = value; break;
      case 'U': values.SupportFile = value; break;
      case 'X': values.OptionX = value; break;
      case 'Y': values.OptionY = value; break;
      case 'Z': values.OptionZ = value; break;
      // The value is not looked at for the flags /R, /T, /_ and /?, so "/Rabc" acts like "/R".
      case 'R': values.RunAtStart = true; break;
      case 'T': values.TestMode = true; break;
      case '_': values.TimeRun = true; break;
      // Asking for help does not end the reading; switches after it still take effect.
      case '?': values.SummaryLetters.push_back('?'); break;
      case 'C': {
        // A missing or longer value yields 0 and fails the test below, so "/C" and "/CSA" are
        // rejected just like "/CX".
        char mode = SingleLetterValue(value);
        if (mode != 'S' && mode != 'A') {
          values.ErrorMessage =
              "The /C (Close) switch must be set to /CS (Close if successful) or /CA (Close always)";
          return values;
        }
        values.CloseMode = mode;
        break;
      }
      case 'A':
      case 'E': {
        // The two Yes/No switches share their check; the letter then picks the message and the
        // field. "/ay" sets Autoview to true, "/EN" sets Append to false, and "/AYES" is an error
        // because its value has three characters.
        char flag = SingleLetterValue(value);
        if (flag != 'Y' && flag != 'N') {
          values.ErrorMessage = letter == 'A' ? "The /A (Autoview) switch must be set to /AY (Yes) or /AN (No)"
                                              : "The /E (Append) switch must be set to /EY (Yes) or /EN (No)";
          return values;
        }
        (letter == 'A' ? values.Autoview : values.Append) = flag == 'Y';
        break;
      }
      default:
        // The letter is stored upper-cased, so "/q" is reported as Q. Earlier entries stay: "/?"
        // followed by "/q" leaves '?' and 'Q'.
        values.SummaryLetters.push_back(letter);
        values.StoppedAtUnknownSwitch = true;
        return values;
    }
  }
  return values;
}

// The letter is shown as passed, without changing its case; ReadCommandLine has already
// upper-cased it.
std::string SwitchSummaryCaption(char letter) {
  if (letter == '?') return EngineInfo.ProjectName + " - Command Line Help";
  return std::string("Unrecognized command-line switch:  /") + letter;
}

namespace {

// 12 em dashes (byte 0x97), two blanks, 66 em dashes.
std::string SeparatorLine() { return std::string(12, '\x97') + "  " + std::string(66, '\x97'); }

// The empty test looks at the caption as configured. Just the first "&" is taken out: "Cust&omer"
// becomes "Customer", while "A&&B" becomes "A&B".
std::string OptionCaption(const std::string& caption, char letter) {
  if (caption.empty()) return std::string("Option") + letter;
  std::string shown = caption;
  if (size_t amp = shown.find('&'); amp != std::string::npos) shown.erase(amp, 1);
  return shown;
}

}  // namespace

// Built anew on each call, since the option captions and the error file name come from settings
// that can change. The test addresses lines by index and expects 42 of them, so adding or moving a
// line means adjusting it.
std::vector<SummaryLine> SwitchSummaryLines() {
  const std::string separator = SeparatorLine();
  auto text = [](std::string line) { return SummaryLine{SummaryLine::kText, std::move(line)}; };
  auto heading = [](std::string line) { return SummaryLine{SummaryLine::kHeading, std::move(line)}; };
  return {
      heading("Command Line Parameter Summary"),
      text(separator),
      text("Switch        Meaning"),
      text(separator),
      text("/I\"filename\"  Specify input file name"),
      text("/O\"filename\"  Specify output file name"),
      text("/S\"filename\"  Specify script file name (/S\"None\" = No scripting)"),
      text("/U\"filename\"  Specify support file name"),
      text(separator),
      text("/R            Run (i.e. process) immediately"),
      text(separator),
      text("/CS           Close after processing (if successful)"),
      text("/CA           Close after processing (always)"),
      text(separator),
      text("/AY           Turn on autoview (view output after processing)"),
      text("/AN           Turn off autoview"),
      text(separator),
      text("/EY           Turn on append (add to end of the output file)"),
      text("/EN           Turn off append"),
      text(separator),
      text("/T            Test mode (set script variable $TestMode to 'Y')"),
      text(separator),
      text("/X\"setting\"   Set values for " + OptionCaption(EngineInfo.CaptionX, 'X')),
      text("/Y\"setting\"   Set values for " + OptionCaption(EngineInfo.CaptionY, 'Y')),
      text("/Z\"setting\"   Set values for " + OptionCaption(EngineInfo.CaptionZ, 'Z')),
      text(separator),
      text("/?            Displays this help window"),
      text(separator),
      heading("More about the /C Switch"),
      text("/Cx  does not imply /R"),
      text("/Cx  suppresses autoview, even if it is turned on by /AY"),
      text("/CA  suppresses pop-up error messages (/CS will display them and wait)"),
      text(""),
      text("After processing, you can check for the existence of the file"),
      text(ErrorFileName()),
      text("to determine if a serious error occurred."),
      heading("Notes"),
      text("Use double quotes (\") around parameters if they contain spaces."),
      text(""),
      text("Since the program remembers settings, it is strongly recommended that when you"),
      text("use command line parameters in a batch file or a Windows shortcut, you specify"),
      text("all of the parameters."),
  };
}

// The dashes of the separators are single 0x97 bytes, so the result is not valid UTF-8 as it
// stands.
std::string SwitchSummaryText(char letter) {
  std::string out = SwitchSummaryCaption(letter) + "\n\n";
  bool firstHeading = true;
  for (const SummaryLine& line : SwitchSummaryLines()) {
    if (line.kind == SummaryLine::kHeading) {
      // The caption already ends with an empty line, so the first heading adds none before itself;
      // a second one would otherwise appear.
      if (!firstHeading) out += "\n";
      firstHeading = false;
      out += line.text + "\n\n";
    } else {
      out += line.text + "\n";
    }
  }
  return out;
}

}  // namespace loom
