// The loomview command.
#include "viewer/loomview.h"

#include <cstdint>
#include <optional>

#include "common/text.h"
#include "platform/files.h"
#include "platform/home.h"
#include "viewer/find.h"
#include "viewer/help_title.h"
#include "viewer/links.h"
#include "viewer/loader.h"

namespace loom {

namespace {

// Runs the viewer's document model without a display and prints the outcome as text. Arguments are
// parsed into a TLoomViewCall, the file is loaded together with optional page lines, and the
// listing is written first; the results of a click, searches, a goto and a help title follow in
// that fixed order, whatever the order of the options. Results go to out and usage errors to err.
// Text taken from documents passes through QuoteBytes, so a control byte in it cannot break the
// rule of one item a line. Line numbers count from 0 inside and are printed from 1.
constexpr std::string_view kUsage =
    "usage: loomview [--width N] [--wrap] [--markup] [--noise] [--max-lines N] [--no-too-large]\n"
    "                [--lines FILE] [--home DIR] [--folders \"a;b\"] [--click L:C] FILE|None\n"
    "       loomview --title-of FILE [--look]\n"
    "       loomview --find TEXT [--case] [--word] [--again K] [other options] FILE\n"
    "       loomview --goto N [other options] FILE\n";

// The parsed command line. Optional members tell an option that was not given from one given with
// an empty value; click holds line and column as typed, counted from 1.
struct TLoomViewCall {
  TViewerOptions options;
  std::string file;
  bool haveFile = false;
  std::optional<std::string> linesFile;
  std::optional<std::string> home;
  std::string folders;
  std::optional<std::pair<uint64_t, uint64_t>> click;
  std::optional<std::string> titleOf;
  bool look = false;
  std::optional<std::string> find;
  TFindOptions findOptions;
  uint64_t again = 0;
  std::optional<std::string> gotoLine;
};

// A decimal number of digits only, at least minimum.
bool ReadNumber(std::string_view text, uint64_t minimum, uint64_t& value) {
  // Twelve digits at most keep the value below 10^12, so the multiplication below cannot overflow
  // and needs no check of its own.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    // After a failure value may hold the digits read so far: "12x" leaves 12, so callers must look
    // at the result first.
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value >= minimum;
}

// Reads the arguments; an error text when they are not usable.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, TLoomViewCall& call) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--find --case"
    // searches for the text "--case". It fails only when the option is the last argument.
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string text;
    uint64_t number = 0;
    if (arg == "--wrap") {
      call.options.wordWrap = true;
    } else if (arg == "--markup") {
      call.options.markup = true;
    } else if (arg == "--noise") {
      call.options.noiseSuppression = true;
    } else if (arg == "--no-too-large") {
      call.options.tooLarging = false;
    } else if (arg == "--look") {
      call.look = true;
    } else if (arg == "--case") {
      call.findOptions.matchCase = true;
    } else if (arg == "--word") {
      call.findOptions.wholeWord = true;
    } else if (arg == "--width") {
      if (!value(text) || !ReadNumber(text, 1, number)) return "--width needs a number of 1 or more";
      call.options.displayWidth = static_cast<size_t>(number);
    } else if (arg == "--max-lines") {
      // ReadNumber alone would let twelve digits through, so the limit of INT32_MAX is tested
      // here; 0 is accepted.
      if (!value(text) || !ReadNumber(text, 0, number) || number > INT32_MAX) return "--max-lines needs a number";
      call.options.maxAddLines = static_cast<int64_t>(number);
    } else if (arg == "--again") {
      if (!value(text) || !ReadNumber(text, 0, number) || number > INT32_MAX) return "--again needs a number";
      call.again = number;
    } else if (arg == "--click") {
      size_t colon = 0;
      uint64_t line = 0, column = 0;
      if (!value(text) || (colon = text.find(':')) == std::string::npos ||
          !ReadNumber(std::string_view(text).substr(0, colon), 1, line) ||
          !ReadNumber(std::string_view(text).substr(colon + 1), 1, column)) {
        return "--click needs LINE:COLUMN, both from 1";
      }
      call.click = {line, column};
    } else if (arg == "--lines" || arg == "--home" || arg == "--folders" || arg == "--title-of" || arg == "--find" ||
               arg == "--goto") {
      if (!value(text)) return arg + " needs a value";
      if (arg == "--lines") call.linesFile = text;
      if (arg == "--home") call.home = text;
      if (arg == "--folders") call.folders = text;
      if (arg == "--title-of") call.titleOf = text;
      if (arg == "--find") call.find = text;
      if (arg == "--goto") call.gotoLine = text;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // A lone "-" and an empty argument do not come here; they count as FILE.
      return "unknown option " + arg;
    } else if (call.haveFile) {
      return "only one FILE may be given";
    } else {
      call.file = arg;
      call.haveFile = true;
    }
  }
  // With --title-of alone, its file is also the one loaded and listed. A FILE given separately
  // takes precedence, and the title is still read from the --title-of file.
  if (!call.haveFile && call.titleOf) {
    call.file = *call.titleOf;
    call.haveFile = true;
  }
  if (!call.haveFile) return "FILE (or None) is missing";
  return std::nullopt;
}

// The page lines of a file: one per line, ended by CR LF, LF or CR.
std::vector<TPageLine> PageLinesOf(std::string_view bytes) {
  std::vector<TPageLine> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(Markup(line));
      line.clear();
      // CR LF is one line end, so its LF is skipped here. LF CR counts as two and gives an empty
      // line between them.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Keeps a last line without a line end. A final line end adds no empty line: "a\n" gives one
  // line and "a\n\n" gives two.
  if (!line.empty()) lines.push_back(Markup(line));
  return lines;
}

// Prints one action line, reading just the members of the action that belong to its kind.
void WriteAction(std::ostream& out, const TLinkAction& action) {
  out << "action ";
  switch (action.kind) {
    case TLinkAction::Kind::kNone: out << "none"; break;
    case TLinkAction::Kind::kJump: out << "jump L" << action.line + 1; break;
    case TLinkAction::Kind::kMessage: out << "msg \"" << QuoteBytes(action.text) << '"'; break;
    case TLinkAction::Kind::kOpenUrl: out << "open-url \"" << QuoteBytes(action.text) << '"'; break;
    case TLinkAction::Kind::kStartProgram:
      out << "start \"" << QuoteBytes(action.program) << "\" args";
      for (const std::string& argument : action.arguments) out << " \"" << QuoteBytes(argument) << '"';
      out << " cwd \"" << QuoteBytes(action.workingFolder) << "\" ask=" << YesNoText(action.ask);
      break;
    case TLinkAction::Kind::kViewFile:
      out << "view \"" << QuoteBytes(action.path) << "\" key=" << action.settingsKey << " title=\""
          << QuoteBytes(action.title) << "\" markup=" << YesNoText(action.markup)
          << " wrap=" << YesNoText(action.wordWrap);
      break;
  }
  out << '\n';
}

}  // namespace

std::string QuoteBytes(std::string_view bytes) {
  std::string quoted;
  quoted.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative, so the range test and the hex
    // digits work on the unsigned value.
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (b >= 0x20 && b <= 0x7E) {
      quoted += c;
    } else {
      quoted += "\\x" + HexByte(b);
    }
  }
  return quoted;
}

std::string StyleName(const TTextStyle& style) {
  std::vector<std::string> parts;
  if (style.bold) parts.push_back("b");
  if (style.italic) parts.push_back("i");
  if (style.underline) parts.push_back("u");
  if (style.sans) parts.push_back("sans");
  if (!style.sizeFactor.empty()) parts.push_back(std::string("x").append(style.sizeFactor));
  // A negative colour means that none is set; black is 0 and does get a part.
  if (style.colour >= 0) {
    auto colour = static_cast<uint32_t>(style.colour);
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 is written as
    // cFF8000.
    parts.push_back(std::string("c").append(HexByte(colour >> 16 & 0xFF)).append(HexByte(colour >> 8 & 0xFF)).append(HexByte(colour & 0xFF)));
  }
  if (style.spacerPoints > 0) parts.push_back(std::string("spx").append(std::to_string(style.spacerPoints)));
  return JoinList(parts, ",", false, false, true);
}

void WriteListing(std::ostream& out, const TViewerDocument& document, const TViewerOptions& options) {
  const auto& lines = document.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const TDisplayLine& line = lines[i];
    const char* kind = line.kind == TLineKind::kText ? "text" : line.kind == TLineKind::kRule ? "rule" : "marker";
    out << 'L' << i + 1 << ' ' << kind << " \"" << QuoteBytes(line.text) << "\"\n";
    if (line.runs.empty()) continue;
    out << "    fmt";
    // Run columns are printed as stored, without the + 1 that line numbers get; the same holds for
    // the link columns below.
    for (const TFormatRun& run : line.runs) out << ' ' << run.column << ":{" << StyleName(document.Style(run.style)) << '}';
    out << '\n';
  }
  for (const TAnchor& anchor : document.Anchors()) {
    out << "anchor \"" << QuoteBytes(anchor.name) << "\" L" << anchor.line + 1 << '\n';
  }
  for (const TLink& link : document.Links()) {
    out << "link L" << link.line + 1 << ' ' << link.from << '-' << link.to << " \"" << QuoteBytes(link.target)
        << "\"\n";
  }
  for (const std::string& message : document.Messages()) out << "msg \"" << QuoteBytes(message) << "\"\n";
  out << "incomplete " << (document.Incomplete() ? 1 : 0) << '\n';
  out << "count " << document.LineCount() << '\n';
  out << "status2 \"" << QuoteBytes(StatusPanel2(options)) << "\"\n";
  // No file date is passed, so the listing does not vary with the time stamp of the file.
  out << "status3 \"" << QuoteBytes(StatusPanel3(document)) << "\"\n";
}

int RunLoomView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TLoomViewCall call;
  // Parsing is finished before anything is written to out, so a usage error leaves out empty.
  if (std::optional<std::string> problem = ParseArguments(args, call)) {
    err << "loomview: " << *problem << '\n' << kUsage;
    return 2;
  }
  std::vector<TPageLine> pageLines;
  if (call.linesFile) {
    int code = 0;
    std::optional<std::string> bytes = ReadWholeFile(*call.linesFile, &code);
    if (!bytes) {
      err << "loomview: cannot read the lines file " << *call.linesFile << '\n';
      return 2;
    }
    pageLines = PageLinesOf(*bytes);
  }

  TViewerDocument document;
  // No result is checked here: trouble with the file itself can show only in the listing, and the
  // exit status stays 0.
  LoadViewerFile(document, call.file, pageLines, call.options);
  WriteListing(out, document, call.options);

  if (call.click) {
    TLinkContext context{call.file, call.home ? *call.home : HomeFolder(), call.folders, InstalledProgramFolder()};
    // ParseArguments accepts only numbers from 1 for a click, so subtracting 1 cannot wrap around.
    WriteAction(out, ClickAction(document, call.options.markup, static_cast<size_t>(call.click->first - 1),
                                 static_cast<size_t>(call.click->second - 1), context));
  }
  // An empty search text skips the search entirely and prints neither a found line nor a message.
  if (call.find && !call.find->empty()) {
    // One finder serves every round, because SearchAgain carries on from the search before it.
    TFinder finder;
    // The bound is inclusive: --again 0, the default, searches once and --again 2 searches three
    // times. A miss does not end the loop, so each round prints its own line.
    for (uint64_t search = 0; search <= call.again; ++search) {
      std::optional<TTextPos> found = search == 0 ? finder.SearchFromTop(document, *call.find, call.findOptions)
                                                  : finder.SearchAgain(document, *call.find, call.findOptions);
      if (found) {
        out << "found L" << found->line + 1 << ':' << found->column + 1 << '\n';
      } else {
        out << "msg \"" << QuoteBytes(NotFoundMessage(*call.find)) << "\"\n";
      }
    }
  }
  // The text is passed on unparsed, as GotoLineTarget does the reading; the caret column is always
  // printed as 1.
  if (call.gotoLine) out << "caret L" << GotoLineTarget(document, *call.gotoLine) + 1 << ":1\n";
  if (call.titleOf) {
    // Without a title nothing is printed, and the exit status is still 0.
    if (std::optional<std::string> title = ReadHelpTitle(*call.titleOf, call.look)) {
      out << "title \"" << QuoteBytes(*title) << "\"\n";
    }
  }
  return 0;
}

}  // namespace loom
