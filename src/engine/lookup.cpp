// Lookup tables: the table set, key search, Lookup and MassChange.
#include "engine/lookup.h"

#include <algorithm>
#include <bitset>
#include <numeric>

#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "platform/codepage.h"
#include "platform/collation.h"

namespace loom {

std::string LookupSortKey(std::string_view text) {
  // Collation keys hold no NUL byte, so the NUL between the two parts keeps a shorter
  // collation key sorting first.
  std::string key = CollationKey(text, true);
  key.push_back('\0');
  key.append(UpperCase1252(text));
  return key;
}

const TLuKeys::Entry* TLuKeys::FindIgnoreCase(std::string_view key) const {
  std::string sortKey = LookupSortKey(key);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), sortKey,
                             [](const Entry& entry, const std::string& k) { return entry.SortKey < k; });
  if (it == entries_.end() || it->SortKey != sortKey) return nullptr;
  return &*it;
}

int64_t TLuKeys::Assign(std::vector<Entry>& entries, int64_t& earlierIndex) {
  // Sorted by key and, among equal keys, in file order: the second of a run of equal keys is
  // the one a reader going through the file finds to be a duplicate.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].SortKey < entries[b].SortKey; });
  int64_t duplicate = -1;
  for (size_t i = 1; i < order.size(); ++i) {
    const bool runStarts = i == 1 || entries[order[i - 1]].SortKey != entries[order[i - 2]].SortKey;
    if (!runStarts || entries[order[i]].SortKey != entries[order[i - 1]].SortKey) continue;
    if (duplicate < 0 || order[i] < static_cast<size_t>(duplicate)) {
      duplicate = static_cast<int64_t>(order[i]);
      earlierIndex = static_cast<int64_t>(order[i - 1]);
    }
  }
  if (duplicate >= 0) return duplicate;
  entries_.clear();
  entries_.reserve(entries.size());
  for (size_t index : order) entries_.push_back(std::move(entries[index]));
  entries.clear();
  size_t slots = 2;
  exactShift_ = 63;
  while (slots < 2 * entries_.size() + 1) {
    slots *= 2;
    --exactShift_;
  }
  exactSlots_.assign(slots, ExactSlot{});
  exactMask_ = slots - 1;
  upper_.clear();
  upper_.reserve(entries_.size());
  upperUnique_ = true;
  keyLengths_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string& key = entries_[i].Key;
    const uint64_t tag = ExactKeyTag(key);
    size_t slot = ExactSlotIndex(tag, key.size());
    while (exactSlots_[slot].Position != 0) slot = (slot + 1) & exactMask_;
    const std::string& data = entries_[i].Data.Data;
    // The keys are unique: no key is there yet.
    exactSlots_[slot] = {tag, data.data(), data.size(), static_cast<uint32_t>(std::min(key.size(), kLongestSlotLength)),
                         static_cast<uint32_t>(i + 1)};
    if (!upper_.emplace(entries_[i].UpperKey, i).second) upperUnique_ = false;
    if (!entries_[i].Key.empty()) keyLengths_.push_back(entries_[i].Key.size());
  }
  std::sort(keyLengths_.begin(), keyLengths_.end());
  keyLengths_.erase(std::unique(keyLengths_.begin(), keyLengths_.end()), keyLengths_.end());
  return -1;
}

std::optional<std::vector<size_t>> TLuKeys::KeysOccurringIn(std::string_view text, bool ignoreCase,
                                                            size_t from) const {
  if (ignoreCase && !upperUnique_) return std::nullopt;
  // A stretch lookup hashes the stretch; a key test is one fast search: about four key tests
  // cost what one stretch lookup does.
  if (text.size() * keyLengths_.size() > entries_.size() / 4) return std::nullopt;
  std::vector<size_t> found;
  for (size_t length : keyLengths_) {
    if (length > text.size()) break;
    for (size_t at = 0; at + length <= text.size(); ++at) {
      const std::string_view stretch = text.substr(at, length);
      size_t index;
      if (ignoreCase) {
        auto it = upper_.find(stretch);
        if (it == upper_.end()) continue;
        index = it->second;
      } else {
        const Entry* entry = FindExact(stretch);
        if (entry == nullptr) continue;
        index = static_cast<size_t>(entry - entries_.data());
      }
      if (index >= from) found.push_back(index);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

namespace {

// Table set generations: one counter for the process, so that a set made after another was
// freed (perhaps at the same address) never takes a number that a memo may still hold.
uint64_t NextTablesGeneration() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

TLookupTables::TLookupTables() : generation_(NextTablesGeneration()) {}

void TLookupTableMemo::Keep(std::string_view shortName) {
  table_ = FindLookupTable(shortName);
  generation_ = table_ != nullptr ? EngineState.LookupTables->Generation() : 0;
}

std::vector<TLookupTables::Named>::iterator TLookupTables::Position(const std::string& sortKey) {
  return std::lower_bound(tables_.begin(), tables_.end(), sortKey,
                          [](const Named& named, const std::string& k) { return named.SortKey < k; });
}

TLuKeys* TLookupTables::Find(std::string_view shortName) {
  if (lastKeys_ != nullptr && SameBytes(shortName, lastName_)) return lastKeys_;
  std::string name(shortName);
  TLuKeys* keys = nullptr;
  if (auto it = byExactName_.find(name); it != byExactName_.end()) {
    keys = it->second;
  } else {
    std::string sortKey = LookupSortKey(shortName);
    auto position = Position(sortKey);
    if (position == tables_.end() || position->SortKey != sortKey) return nullptr;
    keys = position->Keys.get();
    byExactName_.emplace(name, keys);
  }
  lastName_ = std::move(name);
  lastKeys_ = keys;
  return keys;
}

void TLookupTables::Put(std::string_view shortName, std::unique_ptr<TLuKeys> keys) {
  byExactName_.clear();
  lastKeys_ = nullptr;
  generation_ = NextTablesGeneration();
  std::string sortKey = LookupSortKey(shortName);
  auto it = Position(sortKey);
  if (it != tables_.end() && it->SortKey == sortKey) {
    it->Keys = std::move(keys);
    return;
  }
  tables_.insert(it, Named{std::string(shortName), std::move(sortKey), std::move(keys)});
}

void TLookupTables::Remove(std::string_view shortName) {
  byExactName_.clear();
  lastKeys_ = nullptr;
  generation_ = NextTablesGeneration();
  std::string sortKey = LookupSortKey(shortName);
  auto it = Position(sortKey);
  if (it != tables_.end() && it->SortKey == sortKey) tables_.erase(it);
}

namespace {

// Category 6 for a table that is not defined, the message starting with what the command calls
// the name. Callers build the report values only when they raise: a value is a copy.
[[noreturn]] void RaiseUndefinedTable(std::string_view shortName, std::string_view nameWord,
                                      std::initializer_list<ReportValue> values) {
  std::string message(nameWord);
  message.append(" for lookup file (").append(shortName).append(") not previously defined by LookupFile command");
  RaiseCommandError(kCatLookupNotFound, message, values);
}

}  // namespace

bool Lookup(std::string& result, std::string_view key, std::string_view shortName, std::string_view caseControl) {
  EnterLookupCommand(kCmdLookup);
  return LookupByControl(result, key, shortName, caseControl, MatchSingleOption(caseControl, kLookupOptions));
}

bool LookupByControl(std::string& result, std::string_view key, std::string_view shortName,
                     std::string_view caseControl, char control) {
  EnterLookupCommand(kCmdLookup);
  if (shortName.empty()) {
    RaiseCommandError(kCatParameter, "Short name for lookup file cannot be null",
                      {kVariableMarker, key, shortName, caseControl});
  }
  if (!EngineState.LookupTables) {
    RaiseCommandError(kCatLookupFileUnusable, "Attempted Lookup without first defining any tables with LookupFile",
                      {kVariableMarker, key, shortName, caseControl});
  }
  const TLuKeys* table = FindLookupTable(shortName);
  if (table == nullptr) RaiseUndefinedTable(shortName, "Table name", {kVariableMarker, key, shortName, caseControl});
  return LookupInTable(result, key, *table, control);
}

namespace {

// Replaces every occurrence of find (compared in the texts searched) by replacement, left to
// right and non-overlapping. searched is text itself, or its upper-case form kept in step.
// Returns whether anything was replaced.
bool ReplaceOccurrences(std::string& text, std::string* upper, std::string_view find, std::string_view replacement) {
  const std::string& searched = upper != nullptr ? *upper : text;
  size_t at = searched.find(find);
  if (at == std::string::npos) return false;
  std::string out;
  size_t from = 0;
  while (at != std::string::npos) {
    out.append(text, from, at - from).append(replacement);
    from = at + find.size();
    at = searched.find(find, from);
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
  if (upper != nullptr) *upper = UpperCase1252(text);
  return true;
}

}  // namespace

void MassChange(std::string& variable, std::string_view shortName, std::string_view caseControl) {
  EnterLookupCommand(kCmdMassChange);
  const char control = MatchSingleOption(caseControl, kMassChangeOptions);
  if (shortName.empty()) {
    RaiseCommandError(kCatParameter, "Short name for lookup file cannot be null",
                      {kVariableMarker, shortName, caseControl});
  }
  const TLuKeys* found = FindLookupTable(shortName);
  if (found == nullptr) RaiseUndefinedTable(shortName, "Short name", {kVariableMarker, shortName, caseControl});
  const TLuKeys& table = *found;
  if (control != 'G' && control != 'M') RaiseInternalError("QE-MC-C-CU", std::string(1, control));
  if (variable.empty()) return;
  const bool ignoreCase = control == 'G';
  std::string upper;
  if (ignoreCase) upper = UpperCase1252(variable);
  auto searched = [&]() -> const std::string& { return ignoreCase ? upper : variable; };
  // Two ways through the keys in their sorted order: the keys found in the text by looking up
  // its stretches (a short value and a large table), or every key in turn, skipped when its
  // first byte is not in the text. Either is worked out again after each change.
  const std::vector<TLuKeys::Entry>& entries = table.Entries();
  std::optional<std::vector<size_t>> candidates = table.KeysOccurringIn(searched(), ignoreCase, 0);
  size_t candidate = 0;
  std::bitset<256> present;
  auto note = [&] {
    present.reset();
    for (char c : searched()) present.set(static_cast<unsigned char>(c));
  };
  if (!candidates) note();
  size_t next = 0;
  while (true) {
    size_t index = 0;
    if (candidates) {
      if (candidate == candidates->size()) break;
      index = (*candidates)[candidate++];
    } else {
      if (next == entries.size()) break;
      index = next;
    }
    next = index + 1;
    const TLuKeys::Entry& entry = entries[index];
    std::string_view find = ignoreCase ? std::string_view(entry.UpperKey) : std::string_view(entry.Key);
    if (find.empty() || (!candidates && !present.test(static_cast<unsigned char>(find.front())))) continue;
    if (ReplaceOccurrences(variable, ignoreCase ? &upper : nullptr, find, entry.Data.Data)) {
      if (variable.empty()) return;
      candidates = table.KeysOccurringIn(searched(), ignoreCase, next);
      candidate = 0;
      if (!candidates) note();
    }
  }
}

const TLuKeys* FindLookupTable(std::string_view shortName) {
  if (!EngineState.LookupTables || shortName.empty()) return nullptr;
  return EngineState.LookupTables->Find(shortName);
}

void ReleaseLookupTables() { EngineState.LookupTables.reset(); }

}  // namespace loom
