// Locale-aware ordering of Windows-1252 texts through an ICU collator.
#include "platform/collation.h"

#include "platform/codepage.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace loom {

namespace {

struct Collators {
  std::string localeName;
  std::unique_ptr<icu::Collator> caseSensitive;
  std::unique_ptr<icu::Collator> ignoreCase;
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

std::unique_ptr<icu::Collator> MakeCollator(const std::string& localeName, bool ignoreCase) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator;
  if (!localeName.empty()) {
    collator.reset(icu::Collator::createInstance(icu::Locale(localeName.c_str()), status));
    // An unknown locale falls back to ICU's default locale, which may be the code-point POSIX
    // ordering: root is wanted instead.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) collator.reset();
  }
  if (!collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (!collator || U_FAILURE(status)) std::abort();  // ICU's data is missing: nothing can be ordered.
  status = U_ZERO_ERROR;
  collator->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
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

const icu::Collator& CollatorFor(bool ignoreCase) {
  Collators& c = GetCollators();
  return ignoreCase ? *c.ignoreCase : *c.caseSensitive;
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
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = CollatorFor(ignoreCase).compare(ua.data(), ua.length(), ub.data(), ub.length(), status);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string CollationKey(std::string_view text, bool ignoreCase) {
  Utf16Buffer u(text);
  const icu::Collator& collator = CollatorFor(ignoreCase);
  std::string key(text.size() * 4 + 16, '\0');
  int32_t needed = collator.getSortKey(u.data(), u.length(), reinterpret_cast<uint8_t*>(key.data()),
                                       static_cast<int32_t>(key.size()));
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(needed);
    needed = collator.getSortKey(u.data(), u.length(), reinterpret_cast<uint8_t*>(key.data()),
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
