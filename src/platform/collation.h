// Locale-aware ordering of Windows-1252 texts through an ICU collator.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// Compares two Windows-1252 texts by the collation of the user's locale (LC_ALL, LC_COLLATE or
// LANG, the first that is set). "C", "POSIX", an unset or an unknown locale mean ICU's root
// collation. ignoreCase compares at secondary strength (accents count, case does not).
// Returns <0, 0 or >0. NUL bytes are ordinary characters.
int CompareTextLocale(std::string_view a, std::string_view b, bool ignoreCase);

// The collation sort key of a text: comparing two keys byte for byte (memcmp, or std::string's
// operator<) gives the order of CompareTextLocale with the same ignoreCase.
std::string CollationKey(std::string_view text, bool ignoreCase);

// Replaces the locale the collators are made for: an ICU or POSIX locale name ("de_DE.UTF-8",
// "sv", "C"), or empty to read the environment again. Collators are cached; this drops the cache.
// Not for use while another thread compares.
void SetCollationLocale(std::string_view localeName);

// The ICU locale name in use ("" for root).
std::string CollationLocaleName();

}  // namespace loom
