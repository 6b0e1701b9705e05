// Writes the inputs of the four benchmark workloads, the same bytes for the same seed on every
// machine: W1 labelled text lines, W2 quoted CSV lines, the W3 lookup file, W4 binary records,
// and (on its own, being large) the W5 service log.
//
//   loom_gen_data FOLDER [--lines N] [--records N] [--seed N]
//
// FOLDER receives w1.txt (N lines, default 2,000,000), w2.csv (N lines), LufCodes.txt (1,000
// keys) and w4.bin (--records blocks of 64 bytes, default 1,000,000). Lines end in LF. With
// --log-mb N it writes only w5.log, about N MiB of log lines.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace loom {
namespace {

// splitmix64: small, portable and fully specified, so the data never depends on the standard
// library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
  // True about percent times in a hundred.
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  template <size_t N>
  std::string_view Pick(const std::array<std::string_view, N>& list) { return list[Below(N)]; }

 private:
  uint64_t state_;
};

// Names carry a few Windows-1252 letters (bytes above 127), as real address lists do.
constexpr std::array<std::string_view, 40> kFirstNames = {
    "John",    "Mary",   "Robert", "Patricia", "Michael", "Linda",     "William", "Barbara",
    "David",   "Susan",  "Richard", "Jessica", "Joseph",  "Sarah",     "Thomas",  "Karen",
    "Charles", "Nancy",  "Daniel", "Lisa",     "Matthew", "Betty",     "Anthony", "Sandra",
    "Mark",    "Ashley", "Paul",   "Emily",    "Steven",  "Kimberly",  "Jos\xe9", "Zo\xeb",
    "Bj\xf6rn", "Fran\xe7ois", "Ren\xe9" "e", "Ang\xe9lica", "Al", "Jo", "Christopher", "Elizabeth"};
constexpr std::array<std::string_view, 48> kLastNames = {
    "Smith",    "Johnson",  "Williams", "Brown",   "Jones",     "Garcia",   "Miller",    "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez",  "Wilson",   "Anderson",  "Thomas",
    "Taylor",   "Moore",    "Jackson",  "Martin",  "Lee",       "Perez",    "Thompson",  "White",
    "Harris",   "Sanchez",  "Clark",    "Ramirez", "Lewis",     "Robinson", "Walker",    "Young",
    "Allen",    "King",     "Wright",   "Scott",   "O'Brien",   "M\xfcller", "Garc\xed" "a", "N\xfa\xf1" "ez",
    "Hill",     "Flores",   "Green",    "Adams",   "Nelson",    "Baker",    "Hall",      "Ng"};
constexpr std::array<std::string_view, 8> kNicknames = {"Jack", "Bob", "Liz", "Bill",
                                                        "Kit",  "Sam", "Ace", "Doc"};
constexpr std::array<std::string_view, 24> kCities = {
    "Springfield", "Riverside",  "Franklin",    "Greenville", "Bristol",   "Clinton",
    "Fairview",    "Salem",      "Madison",     "Georgetown", "Arlington", "Ashland",
    "New Haven",   "Los Alamos", "Oak Ridge",   "Dover",      "Hudson",    "Kingston",
    "Milton",      "Newport",    "Oxford",      "Burlington", "Manchester", "Winchester"};
constexpr std::array<std::string_view, 16> kProductWords = {
    "Steel", "Brass", "Oak",    "Blue",  "Red",   "Large", "Small", "Round",
    "Bolt",  "Hinge", "Bracket", "Valve", "Gear", "Lamp",  "Panel", "Spring"};

// Codes are a letter A to L and a number 0 to 99: 1,200 codes, of which the lookup file
// translates 1,000.
constexpr int kCodeLetters = 12;
constexpr int kCodeCount = kCodeLetters * 100;
constexpr int kLookupKeys = 1000;

std::string CodeText(int code) {
  return std::string(1, static_cast<char>('A' + code / 100)) + std::to_string(code % 100);
}

// A file written through a large buffer; any failure ends the program with a message.
class Output {
 public:
  explicit Output(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) Fail();
    buffer_.reserve(kFlushSize + 4096);
  }
  ~Output() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::string& Buffer() { return buffer_; }
  // Writes the buffer out when it has grown large.
  void Spill() {
    if (buffer_.size() >= kFlushSize) Flush();
  }
  void Close() {
    Flush();
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) Fail();
  }

 private:
  static constexpr size_t kFlushSize = 1 << 20;
  void Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) Fail();
    buffer_.clear();
  }
  [[noreturn]] void Fail() {
    std::fprintf(stderr, "loom_gen_data: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
    std::exit(1);
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
};

// W1: "Name: John Smith; Age: 42; City: Springfield; Code: A17"; one name in ten has a middle
// initial ("John Q. Smith").
void WriteW1(const std::string& path, uint64_t lines, uint64_t seed) {
  Random random(seed ^ 0x5731);
  Output out(path);
  std::string& b = out.Buffer();
  for (uint64_t i = 0; i < lines; ++i) {
    b += "Name: ";
    b += random.Pick(kFirstNames);
    if (random.Chance(10)) {
      b += ' ';
      b += static_cast<char>('A' + random.Below(26));
      b += '.';
    }
    b += ' ';
    b += random.Pick(kLastNames);
    b += "; Age: ";
    b += std::to_string(18 + random.Below(73));
    b += "; City: ";
    b += random.Pick(kCities);
    b += "; Code: ";
    b += CodeText(static_cast<int>(random.Below(kCodeCount)));
    b += '\n';
    out.Spill();
  }
  out.Close();
}

// The name field of W2 before quoting: "Smith, John"; some carry a nickname in quotes after or
// before the first name, which CSV writes as doubled quotes.
std::string W2Name(Random& random) {
  std::string name(random.Pick(kLastNames));
  name += ", ";
  uint32_t form = random.Below(100);
  if (form < 3) {
    name += '"';
    name += random.Pick(kNicknames);
    name += "\" ";
  }
  name += random.Pick(kFirstNames);
  if (form >= 3 && form < 8) {
    name += " \"";
    name += random.Pick(kNicknames);
    name += '"';
  }
  return name;
}

// W2: 1017,"Smith, John",3,12.50,2007-03-05
void WriteW2(const std::string& path, uint64_t lines, uint64_t seed) {
  Random random(seed ^ 0x5732);
  Output out(path);
  std::string& b = out.Buffer();
  char number[64];
  for (uint64_t i = 0; i < lines; ++i) {
    b += std::to_string(1 + random.Below(999999));
    b += ",\"";
    for (char c : W2Name(random)) {
      if (c == '"') b += '"';
      b += c;
    }
    // One draw per statement: the order of evaluation of arguments is unspecified.
    uint32_t quantity = 1 + random.Below(20);
    uint32_t cents = 5 + random.Below(99995);
    uint32_t year = 2000 + random.Below(25);
    uint32_t month = 1 + random.Below(12);
    uint32_t day = 1 + random.Below(28);
    std::snprintf(number, sizeof number, "\",%u,%u.%02u,%04u-%02u-%02u\n", quantity, cents / 100, cents % 100, year,
                  month, day);
    b += number;
    out.Spill();
  }
  out.Close();
}

// The W3 lookup file: a comment line, then 1,000 lines such as A17,"Steel bracket, type 17":
// the key, and the description quoted because it holds a comma. No "#" or "$" (those would be
// character codes), no blanks outside the quotes.
void WriteLookup(const std::string& path, uint64_t seed) {
  Random random(seed ^ 0x5733);
  std::vector<int> codes(kCodeCount);
  for (int i = 0; i < kCodeCount; ++i) codes[i] = i;
  for (int i = kCodeCount - 1; i > 0; --i) std::swap(codes[i], codes[random.Below(static_cast<uint32_t>(i + 1))]);
  Output out(path);
  std::string& b = out.Buffer();
  b += "; Product codes: code, description\n";
  for (int i = 0; i < kLookupKeys; ++i) {
    b += CodeText(codes[i]);
    b += ",\"";
    b += random.Pick(kProductWords);
    b += ' ';
    b += random.Pick(kProductWords);
    b += ", type ";
    b += std::to_string(codes[i] % 100);
    b += "\"\n";
  }
  out.Close();
}

// W4: blocks of 64 bytes: a little-endian signed 32-bit number at offset 0, a product name at
// offsets 4 to 23 padded with blanks (a few with leading blanks too), and 40 bytes of anything.
void WriteW4(const std::string& path, uint64_t records, uint64_t seed) {
  Random random(seed ^ 0x5734);
  Output out(path);
  std::string& b = out.Buffer();
  for (uint64_t i = 0; i < records; ++i) {
    uint32_t number = static_cast<uint32_t>(random.Next());
    for (int k = 0; k < 4; ++k) b += static_cast<char>((number >> (8 * k)) & 0xFF);
    std::string text(random.Chance(5) ? 1 + random.Below(3) : 0, ' ');
    text += random.Pick(kProductWords);
    if (random.Chance(60)) {
      text += ' ';
      text += random.Pick(kProductWords);
    }
    text += ' ';
    text += std::to_string(random.Below(10000));
    text.resize(20, ' ');
    b += text;
    uint64_t filler = 0;
    for (int k = 0; k < 40; ++k) {
      if (k % 8 == 0) filler = random.Next();
      b += static_cast<char>(filler & 0xFF);
      filler >>= 8;
    }
    out.Spill();
  }
  out.Close();
}

// W5: a service log, about megabytes MiB of lines such as
//   2027-01-04T01:23:45Z host07 api[4711]: level=ERROR path=/api/items/1234 status=503 user=u0042 ms=87
// with one line in ten at level ERROR (the others INFO, WARN or DEBUG).
void WriteW5(const std::string& path, uint64_t megabytes, uint64_t seed) {
  static constexpr std::array<std::string_view, 4> kLevels = {"INFO", "WARN", "DEBUG", "INFO"};
  static constexpr std::array<std::string_view, 6> kPaths = {"/api/items/", "/api/users/", "/login",
                                                             "/static/app.js", "/api/orders/", "/health"};
  static constexpr std::array<std::string_view, 5> kServices = {"api", "web", "auth", "worker", "cron"};
  static constexpr std::array<std::string_view, 6> kStatus = {"200", "200", "304", "404", "500", "503"};
  Random random(seed ^ 0x5735);
  Output out(path);
  std::string& b = out.Buffer();
  const uint64_t limit = megabytes << 20;
  uint64_t written = 0;
  uint64_t second = 0;
  char stamp[32];
  while (written < limit) {
    second += random.Below(3);
    const uint64_t day = second / 86400;
    const uint64_t inDay = second % 86400;
    std::snprintf(stamp, sizeof stamp, "2027-01-%02uT%02u:%02u:%02uZ", static_cast<unsigned>(4 + day % 25),
                  static_cast<unsigned>(inDay / 3600), static_cast<unsigned>(inDay / 60 % 60),
                  static_cast<unsigned>(inDay % 60));
    const size_t before = b.size();
    b += stamp;
    b += " host";
    b += std::to_string(10 + random.Below(40));
    b += ' ';
    b += random.Pick(kServices);
    b += '[';
    b += std::to_string(1000 + random.Below(9000));
    b += "]: level=";
    b += random.Chance(10) ? std::string_view("ERROR") : random.Pick(kLevels);
    b += " path=";
    std::string_view where = random.Pick(kPaths);
    b += where;
    if (where.back() == '/') b += std::to_string(random.Below(100000));
    b += " status=";
    b += random.Pick(kStatus);
    b += " user=u";
    b += std::to_string(1000 + random.Below(9000));
    b += " ms=";
    b += std::to_string(random.Below(2000));
    b += '\n';
    written += b.size() - before;
    out.Spill();
  }
  out.Close();
}

bool ReadCount(const char* text, uint64_t& value) {
  char* end = nullptr;
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return false;
  value = parsed;
  return true;
}

int Main(int argc, char** argv) {
  const char* usage = "usage: loom_gen_data FOLDER [--lines N] [--records N] [--seed N]\n"
                      "       loom_gen_data FOLDER --log-mb N [--seed N]   (only w5.log, about N MiB)\n";
  std::string folder;
  uint64_t lines = 2000000;
  uint64_t records = 1000000;
  uint64_t seed = 20070305;
  uint64_t logMegabytes = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    uint64_t* target = arg == "--lines"     ? &lines
                       : arg == "--records" ? &records
                       : arg == "--seed"    ? &seed
                       : arg == "--log-mb"  ? &logMegabytes
                                            : nullptr;
    if (target != nullptr) {
      if (i + 1 >= argc || !ReadCount(argv[i + 1], *target)) {
        std::fprintf(stderr, "loom_gen_data: %s needs a whole number\n%s", argv[i], usage);
        return 2;
      }
      ++i;
    } else if (folder.empty() && !arg.starts_with("-")) {
      folder = arg;
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  if (folder.back() != '/') folder += '/';
  if (logMegabytes > 0) {
    WriteW5(folder + "w5.log", logMegabytes, seed);
    return 0;
  }
  WriteW1(folder + "w1.txt", lines, seed);
  WriteW2(folder + "w2.csv", lines, seed);
  WriteLookup(folder + "LufCodes.txt", seed);
  WriteW4(folder + "w4.bin", records, seed);
  return 0;
}

}  // namespace
}  // namespace loom

int main(int argc, char** argv) { return loom::Main(argc, argv); }
