// Numbered lists kept in section StringLists of the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loom {

// The eleven-byte value that ends a numbered list: "[(", two em dashes 0x97, "END", two em
// dashes, ")]".
inline constexpr std::string_view kListEndMarker = "[(\x97\x97" "END\x97\x97)]";

// Reads name.0, name.1, ... from section StringLists until the end marker or a missing key, at
// most 501 entries; empty values are entries. Leaves the current section at "Settings".
void LoadStringList(std::string_view listName, std::vector<std::string>& list);

// Writes every entry as name.0, name.1, ... then the end marker under the next number, to section
// StringLists. Over 450 entries it first shows a warning that the list will be cut at 500.
// Leaves the current section at "Settings".
void SaveStringList(std::string_view listName, const std::vector<std::string>& list);

}  // namespace loom
