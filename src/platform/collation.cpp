// Locale-aware ordering of Windows-1252 texts through an ICU collator.
#include "platform/collation.h"

#include "platform/codepage.h"

#include <dlfcn.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace loom {

namespace {

#define LOOM_ICU_TEXT(x) LOOM_ICU_TEXT_EXPANDED(x)
#define LOOM_ICU_TEXT_EXPANDED(x) #x

// ICU's collation functions, looked up when the first collator is made. ICU is loaded then and
// not when the program starts: most tasks never order texts, and mapping and relocating ICU's
// libraries would cost every run more than the rest of its start-up. The names are ICU's
// versioned symbols ("ucol_open" stands for "ucol_open_72" in ICU's headers).
struct IcuCollation {
  decltype(&ucol_open) Open = nullptr;
  decltype(&ucol_close) Close = nullptr;
  decltype(&ucol_setStrength) SetStrength = nullptr;
  decltype(&ucol_strcoll) Compare = nullptr;
  decltype(&ucol_getSortKey) SortKey = nullptr;
};

// Without ICU nothing can be ordered, and a task must not go on with a wrong order: the program
// ends, saying why, as it would if the library had been linked and could not be loaded.
[[noreturn]] void IcuMissing(const char* what) {
  const char* reason = dlerror();
  std::fprintf(stderr, "Cannot use ICU for collation (%s): %s\n", what, reason != nullptr ? reason : "not found");
  std::abort();
}

template <typename Function>
void Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) IcuMissing(name);  // not the ICU the program was built for
}

const IcuCollation& Icu() {
  static const IcuCollation api = [] {
    constexpr const char* kLibrary = "libicui18n.so." LOOM_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) IcuMissing(kLibrary);
    IcuCollation bound;
    Bind(library, LOOM_ICU_TEXT(ucol_open), bound.Open);
    Bind(library, LOOM_ICU_TEXT(ucol_close), bound.Close);
    Bind(library, LOOM_ICU_TEXT(ucol_setStrength), bound.SetStrength);
    Bind(library, LOOM_ICU_TEXT(ucol_strcoll), bound.Compare);
    Bind(library, LOOM_ICU_TEXT(ucol_getSortKey), bound.SortKey);
    return bound;
  }();
  return api;
}

struct CollatorClose {
  void operator()(UCollator* collator) const { Icu().Close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

struct Collators {
  std::string localeName;
  CollatorPtr caseSensitive;
  CollatorPtr ignoreCase;
};

std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" and empty -> "" (root).
std::string IcuLocaleName(std::string_view posixName) {
  std::string name(posixName.substr(0, posixName.find_first_of(".@")));
  if (name == "C" || name == "POSIX") return "";
  return name;
}

CollatorPtr MakeCollator(const std::string& localeName, bool ignoreCase) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator;
  if (!localeName.empty()) {
    collator.reset(Icu().Open(localeName.c_str(), &status));
    // An unknown locale falls back to ICU's default locale, which may be the code-point POSIX
    // ordering: root is wanted instead.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) collator.reset();
  }
  if (!collator) {
    status = U_ZERO_ERROR;
    collator.reset(Icu().Open("", &status));  // "" is the root collation
  }
  if (!collator || U_FAILURE(status)) std::abort();  // ICU's data is missing: nothing can be ordered.
  Icu().SetStrength(collator.get(), ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
  return collator;
}

std::string& OverrideLocale() {
  static std::string name;
  return name;
}

bool& OverrideSet() {
  static bool set = false;
  return set;
}

std::unique_ptr<Collators>& CachedCollators() {
  static std::unique_ptr<Collators> cache;
  return cache;
}

Collators& GetCollators() {
  auto& cache = CachedCollators();
  if (!cache) {
    cache = std::make_unique<Collators>();
    cache->localeName = IcuLocaleName(OverrideSet() ? OverrideLocale() : LocaleFromEnvironment());
    cache->caseSensitive = MakeCollator(cache->localeName, false);
    cache->ignoreCase = MakeCollator(cache->localeName, true);
  }
  return *cache;
}

const UCollator* CollatorFor(bool ignoreCase) {
  Collators& c = GetCollators();
  return ignoreCase ? c.ignoreCase.get() : c.caseSensitive.get();
}

// Decodes into a small stack buffer, falling back to the heap for long texts, so that the
// comparators on hot paths do not allocate.
class Utf16Buffer {
 public:
  explicit Utf16Buffer(std::string_view bytes) {
    UChar* out = stack_;
    if (bytes.size() > kStackSize) {
      heap_.resize(bytes.size());
      out = heap_.data();
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
      out[i] = DecodeWindows1252Byte(static_cast<unsigned char>(bytes[i]));
    }
    data_ = out;
    length_ = static_cast<int32_t>(bytes.size());
  }
  const UChar* data() const { return data_; }
  int32_t length() const { return length_; }

 private:
  static constexpr size_t kStackSize = 256;
  UChar stack_[kStackSize];
  std::vector<UChar> heap_;
  const UChar* data_ = nullptr;
  int32_t length_ = 0;
};

}  // namespace

int CompareTextLocale(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a == b) return 0;
  Utf16Buffer ua(a);
  Utf16Buffer ub(b);
  UCollationResult result = Icu().Compare(CollatorFor(ignoreCase), ua.data(), ua.length(), ub.data(), ub.length());
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string CollationKey(std::string_view text, bool ignoreCase) {
  Utf16Buffer u(text);
  const UCollator* collator = CollatorFor(ignoreCase);
  std::string key(text.size() * 4 + 16, '\0');
  int32_t needed = Icu().SortKey(collator, u.data(), u.length(), reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(needed);
    needed = Icu().SortKey(collator, u.data(), u.length(), reinterpret_cast<uint8_t*>(key.data()),
                           static_cast<int32_t>(key.size()));
  }
  // The key ends in one NUL byte, the only NUL it holds; drop it.
  key.resize(needed > 0 ? needed - 1 : 0);
  return key;
}

void SetCollationLocale(std::string_view localeName) {
  OverrideSet() = !localeName.empty();
  OverrideLocale() = std::string(localeName);
  CachedCollators().reset();
}

std::string CollationLocaleName() { return GetCollators().localeName; }

}  // namespace loom
