// LoomRun's own options and its usage text.
#include "runner/console_options.h"

#include <string_view>

namespace loom {

namespace {

// The option that an argument is, with its value when written "--name=value".
struct OptionArgument {
  // A view into the argument it was split from, so that string has to outlive this object.
  std::string_view name;
  // Unset when there was no "=", but set and empty for "--log=", which therefore counts as a
  // given, empty value.
  std::optional<std::string> inlineValue;
};

// Takes a reference and returns a view into it; passing a temporary string would leave name
// dangling.
OptionArgument SplitOption(const std::string& arg) {
  size_t equals = arg.find('=');
  // Splitting is limited to arguments that begin with "--", so a switch such as "/Xa=b" stays
  // whole, and "-e=x" is not recognized as "-e".
  if (!arg.starts_with("--") || equals == std::string::npos) return {arg, std::nullopt};
  // The first "=" separates, later ones belong to the value: "--log=a=b.txt" gives the name
  // "--log" and the value "a=b.txt".
  return {std::string_view(arg).substr(0, equals), arg.substr(equals + 1)};
}

}  // namespace

// Options and switches may be mixed freely. An argument is either recognized here or passed on
// untouched to ReadCommandLine. When error is set, the fields filled before it remain, so error
// has to be checked first: "-h" followed by a lone "--log" returns both help and an error.
ConsoleOptions ReadConsoleOptions(const std::vector<std::string>& args) {
  ConsoleOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    OptionArgument option = SplitOption(arg);
    // The branches that need a value just choose where it goes; the code after them fetches it in
    // one place. Branches without a value use continue and so do not reach that code with a null
    // target.
    std::optional<std::string>* target = nullptr;
    const char* needs = "";
    if (option.name == "-e" || option.name == "--script-text") {
      // An empty text, as in -e "", still sets scriptText and so differs from no -e at all.
      target = &options.scriptText;
      needs = "the text of a script";
    } else if (option.name == "--log") {
      target = &options.logFile;
      needs = "a file name";
    } else if (option.name == "--error-file") {
      target = &options.errorFile;
      // Help and version accept no value. "--help=x" falls through to the switches, where
      // ReadCommandLine reports it as incorrectly formatted because it does not start with "/".
      needs = "a file name";
    } else if (!option.inlineValue && (arg == "-h" || arg == "--help")) {
      options.help = true;
      continue;
    } else if (!option.inlineValue && arg == "--version") {
      options.version = true;
      continue;
    } else {
      // The order is kept because ReadCommandLine lets a later switch replace an earlier one.
      options.switches.push_back(arg);
      continue;
    }
    // "-e" takes no "=": its value is always the next argument.
    if (option.inlineValue && option.name != "-e") {
      *target = *option.inlineValue;
    } else if (i + 1 < args.size()) {
      *target = args[++i];
    } else {
      // Reached when the option is the last argument, for example "The option --log needs a file
      // name after it". A following argument is taken as the value whatever it looks like: "--log
      // --version" logs to a file called "--version" and does not ask for the version.
      options.error = "The option " + std::string(option.name) + " needs " + needs + " after it";
      return options;
    }
  }
  return options;
}

// Plain joining without tidying the path: "run.log" in "/home/me/" gives "/home/me/run.log", and
// "../run.log" keeps its dots. No separator is inserted, so a folder without its final "/" would
// run into the name. An empty name gives the folder itself.
std::string FullNameInFolder(const std::string& name, const std::string& currentFolder) {
  if (name.starts_with("/")) return name;
  return currentFolder + name;
}

std::string ConsoleUsageText() {
  // A raw string, so quotes and backslashes stand as they are, and line breaks and indentation are
  // printed as typed. The text begins right after the opening parenthesis to avoid an empty first
  // line. A closing parenthesis directly followed by a double quote would end the literal early;
  // keep that pair out when editing.
  return R"(Usage: LoomRun [OPTION]... [/SWITCH]...
Runs one Dataloom task without a window: the script over every record of every
input file, its output to the output file. The switches are LoomTool's; each
value follows its letter (/Iorders.txt, or "/Imy orders.txt" with blanks).

Switches:
  /I"input"    input: a file, a wildcard (*.txt), a list of names and wildcards
               separated by ";", None (one pass without input), or Clipboard
               or - for standard input
  /O"output"   output file, None, or Clipboard or - for standard output
  /S"script"   script file; /SNone runs without a script
  /U"support"  support file
  /X"value"    the value of Option X ($OptionX); /Y and /Z likewise
  /EY, /EN     append to the output, or replace it (one .bak copy is kept)
  /CA          show no message and no report (the error file is still written)
  /CS, /R, /AY, /AN
               accepted and ignored: LoomRun always runs its task and ends
  /T           test mode ($TestMode is Y)
  /_           time the run: the run time goes to the log and standard error
  /?           print LoomTool's switch summary and end

Options:
  -e, --script-text TEXT
               run the script TEXT (lines separated by line breaks) in place of
               a script file; the log and the error file name it [command line].
               Not together with /S
  --log FILE   write the processing log to FILE (default: LoomTool-Log.txt in
               the home folder)
  --error-file FILE
               write the error file to FILE (default: LoomTool-Error.txt in the
               home folder)
               Both also as --log=FILE and --error-file=FILE; a relative name is
               in the current folder. Runs side by side need their own log and
               error file (or their own home folder): a run that would share
               them with a running task is refused.
  -h, --help   print this help and end
  --version    print the version and end

Standard input and output:
  Input and output are read and written as streams, as the task goes, in
  constant memory. A script that moves back in its input (Rewind, Bookmark)
  reads standard input through a private temporary copy in $TMPDIR, which is
  gone when the task ends. A reader that goes away (SIGPIPE) ends the run.

Files:
  Names without a folder (input, script, support and lookup files) are looked
  for in the current folder first, then on the search path (the folders listed
  in LoomTool.ini, then the home folder). An output name without a folder is
  written to the current folder.
  home folder          $LOOM_HOME, else the installed copy's data folder
                       ($XDG_DATA_HOME/dataloom), else the program's folder
  LoomTool.ini         settings in the home folder; LoomRun reads only its
                       search path
  LoomTool-Log.txt     the processing log of the last task (--log)
  LoomTool-Error.txt   the error file: it exists after a run exactly when an
                       error was reported (--error-file)
  .~NAME.lock          locks beside the log and the error file while a task
                       runs

Environment:
  LOOM_HOME            the home folder (it must exist)
  LC_ALL, LC_CTYPE, LANG
                       a UTF-8 locale gets messages, reports and help in UTF-8
                       (the data and the files keep their Windows-1252 bytes)
  LC_ALL, LC_COLLATE, LANG
                       the ordering of text comparisons
  TMPDIR               where the copy of standard input for Rewind is kept

Exit status:
  0         the task ran without an error
  2         a malformed command line, an invalid Config value, or a task
            refused by a start check (input not found, bad output name, log
            or error file in use by another task)
  130, 143  cancelled by SIGINT (Ctrl+C) or SIGTERM
  other     the error code of the error's category, as the error file shows
            it: 140 incorrect parameter, 145 script error, 160 command out of
            context, 170 line too long, 220 file problem, 240 compilation
            error, 250 calculation error, 80 to 130 parsing errors, ...

Examples:
  LoomRun /Iorders.txt /Oorders.csv /SScrOrders.txt
  sort names.txt | LoomRun /I- /O- /SScrNames.txt | less
  LoomRun /Iin.txt /O- -e 'OutEnd $ReadLines " " $Data'
  parallel LoomRun /I{} /O{.}.out /SScrConv.txt --log {.}.log --error-file {.}.err ::: *.txt
)";
}

}  // namespace loom
