// Benchmark of the viewer model: loading 99,999 lines of 80 characters with markup and word wrap
// on (as a help file is shown), and the memory a load keeps when the line limit stops a much
// larger file. Prints the minimum, median and maximum of several runs. Only an optimised build
// (build/release) gives figures that mean anything.
//
//   loom_bench_viewer [runs]      (default 9)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "viewer/loader.h"

namespace {

// A line of 80 characters: words, on every tenth line the first one bold (tags take no width).
std::string BenchLine(size_t number) {
  static const char* kWords[] = {"viewer", "loads", "lines", "of", "help", "text", "with", "markup", "and", "wrap"};
  std::string line = number % 10 == 0 ? "<B>" : "";
  size_t shown = 0;
  for (size_t w = number; shown < 80; ++w) {
    std::string word = kWords[w % 10];
    if (shown + word.size() + 1 > 80) {
      line += std::string(80 - shown, '.');
      break;
    }
    line += word + (number % 10 == 0 && shown == 0 ? "</B> " : " ");
    shown += word.size() + 1;
  }
  return line + "\r\n";
}

// The bytes a document holds in its lines and runs.
size_t DocumentBytes(const loom::TViewerDocument& document) {
  size_t bytes = 0;
  for (const loom::TDisplayLine& line : document.Lines()) {
    bytes += sizeof line + line.text.capacity() + line.runs.capacity() * sizeof(loom::TFormatRun);
  }
  return bytes;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s min %8.1f ms   median %8.1f ms   max %8.1f ms   (%zu runs)\n", what, ms.front(),
              ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  loom::TempFolder scratch;

  std::string content;
  for (size_t i = 0; i < 99999; ++i) content += BenchLine(i);
  std::string file = scratch.Write("Help-Bench.txt", content);

  loom::TViewerOptions options;
  options.markup = true;
  options.wordWrap = true;
  options.maxAddLines = 99999;
  std::vector<double> times;
  loom::TViewerDocument document;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    loom::LoadViewerFile(document, file, {}, options);
    times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
  }
  std::printf("file: %zu bytes, shown: %zu lines (%s), document: %.1f MB\n", content.size(), document.LineCount(),
              document.Incomplete() ? "incomplete" : "complete", DocumentBytes(document) / 1e6);
  Report("load 99,999 lines x 80, markup and word wrap", times);

  // Ten times the lines, cut by the default line limit: the document holds the limit's lines.
  std::string large;
  for (int copy = 0; copy < 10; ++copy) large += content;
  std::string largeFile = scratch.Write("Large.txt", large);
  options.maxAddLines = 25000;
  options.tooLarging = false;
  times.clear();
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    loom::LoadViewerFile(document, largeFile, {}, options);
    times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
  }
  std::printf("file: %zu bytes, shown: %zu lines (%s), document: %.1f MB\n", large.size(), document.LineCount(),
              document.Incomplete() ? "incomplete" : "complete", DocumentBytes(document) / 1e6);
  Report("load of a 10x larger file stopped at 25,000 lines", times);
  return 0;
}
