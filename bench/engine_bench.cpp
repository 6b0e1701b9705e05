// Micro-benchmarks of the engine's hot paths: ParseCore, SplitCSV, the CSV builder, the output
// writer, Lookup on a 1,000-key table, BinaryToText, TrimChar, CalcReal, option-word matching and
// the record reader for each input type.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "common/search_path.h"
#include "engine/arithmetic.h"
#include "engine/binary.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/input.h"
#include "engine/lookup.h"
#include "engine/options.h"
#include "engine/output.h"
#include "engine/output_commands.h"
#include "engine/output_csv.h"
#include "engine/pad_trim.h"
#include "engine/parse.h"
#include "engine/record_reader.h"
#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

constexpr std::string_view kW1Line = "Name: John Q. Smith; Age: 42; City: Springfield; Code: A17";
constexpr std::string_view kW2Line = "1017,\"Smith, John \"\"Jack\"\"\",3,12.50,2007-03-05";
constexpr std::string_view kW2Split = "1017\tSmith, John \"Jack\"\t3\t12.50\t2007-03-05";

// The code of the benchmark data: a letter A to L and a number 0 to 99.
std::string CodeText(int code) {
  return std::string(1, static_cast<char>('A' + code / 100)) + std::to_string(code % 100);
}

// The engine as a task leaves it between records: fresh records, a home folder on the search
// path, and the output open on /dev/null with LF line ends. Set up once for the whole program.
struct EngineSetup {
  EngineSetup() {
    ResetEngineRecords();
    SetHomeFolder(home.Path());
    SetSearchPath({home.Path()});
    EngineInfo.ProjectName = "LoomTool";
    EngineState.OutputType = 'L';
    OpenOutputFile("/dev/null", "New");
    EngineState.StopRequested = false;

    // The lookup table: 1,000 of the 1,200 codes, as in the W3 workload.
    std::string lookup = "; codes\n";
    for (int code = 0; code < 1200; ++code) {
      if (code % 6 == 5) continue;
      lookup += CodeText(code) + ",\"Steel bracket, type " + std::to_string(code % 100) + "\"\n";
    }
    home.Write("LufCodes.txt", lookup);
  }
  TempFolder home;
};

EngineSetup& Setup() {
  static EngineSetup setup;
  return setup;
}

// Runs action once before the timing; when it raises, the benchmark is skipped with the
// reason instead of ending the program.
template <typename Action>
bool Runs(benchmark::State& state, Action action) {
  try {
    action();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return false;
  }
  return true;
}

// ---- ParseCore ---------------------------------------------------------------------------

void BM_ParseCore(benchmark::State& state, std::string_view source, std::string_view from, std::string_view to,
                  std::string_view control) {
  Setup();
  std::string text(source);
  if (!Runs(state, [&] { ParseCore(text, from, to, control); })) return;
  for (auto _ : state) {
    TParseOutcome outcome = ParseCore(text, from, to, control);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK_CAPTURE(BM_ParseCore, FindStrings, kW1Line, "Name: ", ";", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, FindStringsIgnoreCase, kW1Line, "city: ", "@*;", "Exclude IgnoreCase");
BENCHMARK_CAPTURE(BM_ParseCore, FindStringToEnd, kW1Line, "Code: ", "", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, FirstWord, "John Q. Smith", "", " ", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, LastOccurrence, "John Q. Smith", ">* ", "", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, OccurrenceAndNext, kW2Split, "2*\t", "@*\t", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, ThirdOccurrence, kW2Split, "3*\t", "4*\t", "Exclude MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, Positions, kW1Line, "7", "16", "Include MatchCase");
BENCHMARK_CAPTURE(BM_ParseCore, EmptyControl, kW1Line, "Age: ", "@*;", "");

// ---- CSV and output ----------------------------------------------------------------------

void BM_SplitCSV(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(SplitCSV(kW2Line, "\t", ","));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kW2Line.size()));
}
BENCHMARK(BM_SplitCSV);

// One record of the W2 output: Init, a quoted name, two unquoted fields, Done.
void BM_OutCSVRecord(benchmark::State& state, std::string_view name) {
  Setup();
  if (!Runs(state, [] { OutCSV("", "Init"); })) return;
  for (auto _ : state) {
    OutCSV("", "Init");
    OutCSV(name, "Quoted");
    OutCSV("1017", "Unquoted");
    OutCSV("37.50", "Unquoted");
    OutCSV("", "Done");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_OutCSVRecord, PlainName, "Smith, John");
BENCHMARK_CAPTURE(BM_OutCSVRecord, NameWithQuotes, "Smith, John \"Jack\"");

void BM_OutEnd(benchmark::State& state) {
  Setup();
  if (!Runs(state, [] { OutEnd("Smith, John|42"); })) return;
  for (auto _ : state) OutEnd("Smith, John|42");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutEnd);

// ---- Lookup --------------------------------------------------------------------------------

// Lookups of every code in turn, so five in six find their key.
void BM_Lookup1000Keys(benchmark::State& state, const char* caseControl) {
  Setup();
  ReleaseLookupTables();
  std::string result;
  if (!Runs(state, [&] {
        LookupFile("Codes", "LufCodes.txt", "1", "2", "");
        Lookup(result, "A1", "Codes", caseControl);
      })) {
    return;
  }
  std::vector<std::string> keys;
  for (int code = 0; code < 1200; ++code) keys.push_back(CodeText(code));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lookup(result, keys[i], "Codes", caseControl));
    if (++i == keys.size()) i = 0;
  }
  ReleaseLookupTables();
}
BENCHMARK_CAPTURE(BM_Lookup1000Keys, MatchCase, "MatchCase");
BENCHMARK_CAPTURE(BM_Lookup1000Keys, IgnoreCase, "IgnoreCase");

// ---- Conversions and arithmetic ------------------------------------------------------------

void BM_BinaryToTextI4S(benchmark::State& state) {
  Setup();
  std::string record(64, '\x7f');
  record[0] = '\x9c';
  record[3] = '\xfe';
  if (!Runs(state, [&] { BinaryToText(record, "I4S", "2"); })) return;
  for (auto _ : state) benchmark::DoNotOptimize(BinaryToText(record, "I4S", "2"));
}
BENCHMARK(BM_BinaryToTextI4S);

// The copy of the field is part of each pass, as the executor's range read makes one.
void BM_TrimChar(benchmark::State& state) {
  Setup();
  constexpr std::string_view field = "  Steel Bracket 42  ";
  for (auto _ : state) {
    std::string value(field);
    TrimChar(value, "B ");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_TrimChar);

void BM_CalcReal(benchmark::State& state, const char* a, const char* op, const char* b) {
  Setup();
  if (!Runs(state, [&] { CalcReal(a, op, b, "2"); })) return;
  for (auto _ : state) benchmark::DoNotOptimize(CalcReal(a, op, b, "2"));
}
BENCHMARK_CAPTURE(BM_CalcReal, Multiply, "3", "*", "12.50");
BENCHMARK_CAPTURE(BM_CalcReal, Add, "1017.25", "+", "-3.5");
// Operands and a result beyond the short-number paths: the C library reads and writes them.
BENCHMARK_CAPTURE(BM_CalcReal, Large, "123456789012345678901", "*", "7.25");

// ---- Option words --------------------------------------------------------------------------

// One control setting matched against a packed option list, as every OutCSV, Lookup and
// condition line does per record.
void BM_MatchSingleOption(benchmark::State& state, const char* setting, const OptionList* list) {
  Setup();
  if (!Runs(state, [&] { MatchSingleOption(setting, *list); })) return;
  for (auto _ : state) benchmark::DoNotOptimize(MatchSingleOption(setting, *list));
}
BENCHMARK_CAPTURE(BM_MatchSingleOption, OutCsvLastWord, "Unquoted", &kOutCsvOptions);
BENCHMARK_CAPTURE(BM_MatchSingleOption, LookupMatchCase, "MatchCase", &kLookupOptions);
BENCHMARK_CAPTURE(BM_MatchSingleOption, BinaryTypeAbbreviated, "i4s", &kBinaryTypeOptions);

// ---- Record reader -------------------------------------------------------------------------

// A file of records of one input type, written once into the home folder.
struct ReaderInput {
  InputKind type;
  const char* fileName;
  int recLen;
  char delimiter;
  std::string path;
  int64_t bytes = 0;
};

constexpr int kReaderRecords = 100000;

ReaderInput& PrepareInput(InputKind type) {
  static std::vector<ReaderInput> inputs;
  for (ReaderInput& input : inputs) {
    if (input.type == type) return input;
  }
  ReaderInput input{type, "", 0, '\0', "", 0};
  std::string content;
  for (int i = 0; i < kReaderRecords; ++i) {
    std::string line = "Name: John Smith; Age: " + std::to_string(18 + i % 73) + "; City: Springfield; Code: " +
                       CodeText(i % 1200);
    switch (type) {
      case InputKind::Text: content += line + "\r\n"; input.fileName = "text.txt"; break;
      case InputKind::TextLF: content += line + "\n"; input.fileName = "textlf.txt"; break;
      case InputKind::TextCR: content += line + "\r"; input.fileName = "textcr.txt"; break;
      case InputKind::Delimited: content += line + "|"; input.fileName = "delimited.txt"; input.delimiter = '|'; break;
      case InputKind::Binary:
        line.resize(64, '\0');
        content += line;
        input.fileName = "binary.bin";
        input.recLen = 64;
        break;
    }
  }
  input.path = Setup().home.Write(input.fileName, content);
  input.bytes = static_cast<int64_t>(content.size());
  inputs.push_back(input);
  return inputs.back();
}

void OpenForReading(const ReaderInput& input) {
  EngineState.InputType = input.type;
  EngineState.DelimiterChar = input.delimiter;
  EngineInfo.RecLen = input.recLen;
  OpenInputFile(input.path);
  EngineState.ReadLines = "0";
}

// ReadNextData per record (the task runner's ReadNextRecord with withHost), reopening the file
// outside the timed part whenever it has been read to its end.
void BM_ReadRecord(benchmark::State& state, InputKind type, bool withHost) {
  Setup();
  const ReaderInput& input = PrepareInput(type);
  if (!Runs(state, [&] { OpenForReading(input); })) return;
  EngineState.StopRequested = false;
  int64_t records = 0;
  int64_t files = 0;
  for (auto _ : state) {
    if (withHost ? ReadNextRecord() : ReadNextData()) {
      ++records;
      continue;
    }
    state.PauseTiming();
    ++files;
    OpenForReading(input);
    state.ResumeTiming();
  }
  CloseInputFile();
  state.SetItemsProcessed(records);
  state.SetBytesProcessed(records * input.bytes / kReaderRecords);
  benchmark::DoNotOptimize(files);
}
BENCHMARK_CAPTURE(BM_ReadRecord, Text, InputKind::Text, false);
BENCHMARK_CAPTURE(BM_ReadRecord, TextLF, InputKind::TextLF, false);
BENCHMARK_CAPTURE(BM_ReadRecord, TextCR, InputKind::TextCR, false);
BENCHMARK_CAPTURE(BM_ReadRecord, Delimited, InputKind::Delimited, false);
BENCHMARK_CAPTURE(BM_ReadRecord, Binary64, InputKind::Binary, false);
BENCHMARK_CAPTURE(BM_ReadRecord, TextWithHost, InputKind::Text, true);

}  // namespace
}  // namespace loom

BENCHMARK_MAIN();
