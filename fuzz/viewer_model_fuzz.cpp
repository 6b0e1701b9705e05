// Fuzz target: the viewer's document model. Input: four option bytes (display width, the flags
// word wrap, markup, noise suppression and TooLarging, the line limit), then the file's bytes,
// then after 0x1F the page lines (one a line) and after another 0x1F a search text. The file is
// loaded from the scratch folder with and without page lines. Checks: every line of the file is
// at most the display width (plus the markup allowance with markup) long, markers are 80 bytes
// and rules the width (at most 1000); format runs, anchors and links lie inside their lines;
// count is the lines less one; finds, clicks and go to line stay inside the document; the help
// title is read without trouble.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "viewer/find.h"
#include "viewer/help_title.h"
#include "viewer/line_splitter.h"
#include "viewer/links.h"
#include "viewer/loader.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void Check(const loom::TViewerDocument& document, const loom::TViewerOptions& options, bool pageLines) {
  using loom::TLineKind;
  const auto& lines = document.Lines();
  for (const loom::TDisplayLine& line : lines) {
    switch (line.kind) {
      case TLineKind::kMarker:
        if (line.text.size() != 80) Fail("a marker is not 80 bytes");
        break;
      case TLineKind::kRule:
        if (line.text.size() != std::min<size_t>(options.displayWidth, 1000)) Fail("a rule is not as wide as the display");
        break;
      case TLineKind::kText: {
        size_t limit = options.displayWidth + (options.markup ? loom::kMarkupAllowance : 0);
        if (!pageLines && line.text.size() > limit) Fail("a line is wider than the display and its allowance");
        break;
      }
    }
    size_t previous = 0;
    for (size_t i = 0; i < line.runs.size(); ++i) {
      const loom::TFormatRun& run = line.runs[i];
      if ((i == 0) != (run.column == 0)) Fail("format runs do not start at column 0");
      if (i > 0 && run.column <= previous) Fail("format runs are not in order");
      if (run.column >= line.text.size()) Fail("a format run begins after its line");
      if (i > 0 && run.style == line.runs[i - 1].style) Fail("two neighbouring runs have one format");
      document.Style(run.style);
      previous = run.column;
    }
  }
  for (const loom::TAnchor& anchor : document.Anchors()) {
    if (anchor.line >= lines.size() || lines[anchor.line].kind != TLineKind::kText) Fail("an anchor is not on a text line");
  }
  for (const loom::TLink& link : document.Links()) {
    if (link.line >= lines.size() || link.from > link.to || link.to > lines[link.line].text.size()) {
      Fail("a link lies outside its line");
    }
  }
  if (document.LineCount() != (lines.empty() ? 0 : lines.size() - 1)) Fail("the count is not the lines less one");
  if (!options.markup && !document.Anchors().empty()) Fail("anchors without markup");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  loom::fuzz::StartRun();
  loom::TViewerOptions options;
  options.displayWidth = (data[1] & 0x80) ? 1 + data[0] * 8u : 1 + data[0] % 100u;
  options.wordWrap = data[1] & 1;
  options.markup = data[1] & 2;
  options.noiseSuppression = data[1] & 4;
  options.tooLarging = data[1] & 8;
  options.maxAddLines = (data[1] & 16) ? 25000 : data[2] % 40;
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data + 4, size - 4), 3);

  std::vector<loom::TPageLine> pages;
  size_t start = 0;
  for (size_t i = 0; i <= f[1].size(); ++i) {
    if (i == f[1].size() || f[1][i] == '\n') {
      if (i > start) pages.push_back(data[3] & 1 ? loom::Literal(f[1].substr(start, i - start))
                                                 : loom::Markup(f[1].substr(start, i - start)));
      start = i + 1;
    }
  }
  std::string file = loom::fuzz::WriteScratchFile("Help-Fuzz.txt", f[0]);

  loom::TViewerDocument document;
  loom::LoadViewerFile(document, file, {}, options);
  Check(document, options, false);
  loom::LoadViewerFile(document, file, pages, options);
  Check(document, options, true);

  loom::TFinder finder;
  loom::TFindOptions find{static_cast<bool>(data[3] & 2), static_cast<bool>(data[3] & 4)};
  for (int search = 0; search < 3; ++search) {
    std::optional<loom::TTextPos> found = search == 0 ? finder.SearchFromTop(document, f[2], find)
                                                      : finder.SearchAgain(document, f[2], find);
    if (found && (found->line >= document.Lines().size() ||
                  found->column + f[2].size() > document.Lines()[found->line].text.size())) {
      Fail("a match lies outside its line");
    }
  }
  loom::TLinkContext context{file, loom::fuzz::Scratch(), loom::fuzz::Scratch() + ";x", ""};
  for (size_t line = 0; line < document.Lines().size() && line < 50; ++line) {
    for (size_t column = 0; column <= document.Lines()[line].text.size() && column < 50; column += 3) {
      loom::ClickAction(document, options.markup, line, column, context);
    }
  }
  if (loom::GotoLineTarget(document, f[2]) >= std::max<size_t>(document.Lines().size(), 1)) {
    Fail("go to line goes beyond the document");
  }
  loom::ReadHelpTitle(file, true);
  return 0;
}
