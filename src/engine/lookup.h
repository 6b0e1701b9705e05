// Lookup tables: LookupFile loads key/data tables from lookup files, Lookup translates one key,
// MassChange replaces every key inside a variable; AddWeekDays reads a table's keys.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"

namespace loom {

// The tag of a key in the exact key index. A key of up to eight bytes is packed into the word
// (read as whole words, never past either end), which with the key's length is the key itself,
// so that finding it compares no bytes; a longer key's tag is a hash of its bytes.
inline uint64_t ExactKeyTag(std::string_view key) {
  const char* p = key.data();
  const size_t n = key.size();
  auto word = [](const char* at) {
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
  };
  if (n > 8) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    uint64_t hash = n;
    // The last eight bytes are read whole; the words before them may overlap them.
    for (size_t at = 0; at + 8 < n; at += 8) {
      hash = (hash ^ word(p + at)) * kMultiplier;
      hash ^= hash >> 29;
    }
    hash = (hash ^ word(p + n - 8)) * kMultiplier;
    return hash ^ (hash >> 32);
  }
  if (n >= 4) {
    // Two words that overlap in the middle hold all four to eight bytes.
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    return head | uint64_t{tail} << 32;
  }
  if (n == 0) return 0;
  // The first, middle and last byte are every byte of one to three.
  return static_cast<unsigned char>(p[0]) | static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
         static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
}

// The data of one key.
struct TLuData {
  std::string Data;
};

// One table: where it was loaded from and its keys, sorted without regard to case.
class TLuKeys {
 public:
  struct Entry {
    std::string Key;
    TLuData Data;
    // The sort key: the ICU collation key at secondary strength, then the Windows-1252
    // upper-case bytes, so that only keys that differ in nothing but letter case are equal.
    std::string SortKey;
    std::string UpperKey;  // the key upper-cased by the Windows-1252 table, for MassChange
  };

  TLuKeys() = default;
  TLuKeys(const TLuKeys&) = delete;
  TLuKeys& operator=(const TLuKeys&) = delete;

  std::string FileName;  // the lookup file as found on the search path
  int32_t KeyField = 0;
  int32_t DataField = 0;
  std::string GivenName;  // the file name as the script gave it, for the repeat check

  // Keys in sorted order.
  const std::vector<Entry>& Entries() const { return entries_; }

  // The entry equal to key without regard to case (binary search), or nullptr.
  const Entry* FindIgnoreCase(std::string_view key) const;
  // The entry equal to key byte for byte, or nullptr. Keys are unique without regard to case,
  // so at most one key matches; this is what a pass through the sorted keys finds, in one probe.
  const Entry* FindExact(std::string_view key) const {
    const ExactSlot* slot = FindExactSlot(key);
    return slot != nullptr ? &entries_[slot->Position - 1] : nullptr;
  }
  // The data of the entry that FindExact finds, read from the index alone: a Lookup per record
  // then touches one slot and the data, not the entry with its four texts.
  bool FindExactData(std::string_view key, std::string_view& data) const {
    const ExactSlot* slot = FindExactSlot(key);
    if (slot == nullptr) return false;
    data = std::string_view(slot->Data, slot->DataLength);
    return true;
  }

  // The positions in Entries(), from `from` on and in ascending order, of the keys that occur in
  // text: byte for byte, or with ignoreCase the upper-case keys in text already upper-cased.
  // Nothing when going through every key would be cheaper than looking up every stretch of
  // text that has the length of a key.
  std::optional<std::vector<size_t>> KeysOccurringIn(std::string_view text, bool ignoreCase, size_t from) const;

  // Takes the entries (in file order, sort keys filled in), sorts them and builds the exact
  // index. Returns the index (in file order) of the first entry whose key repeats an earlier
  // key without regard to case, with the earlier one in earlierIndex, and leaves entries and
  // the table as they were; returns -1 when the keys are unique, and the table then holds them.
  int64_t Assign(std::vector<Entry>& entries, int64_t& earlierIndex);

 private:
  // A slot of the exact index: a key's tag and length, the entry's data, and the entry's position
  // in entries_ plus one (0: an empty slot); 32 bytes. A key length of 2^32 - 1 stands for that
  // length or more, which no searched text (a value) reaches. Data views the entry's text, which
  // stays where it is while the table holds its entries.
  struct ExactSlot {
    uint64_t Tag = 0;
    const char* Data = nullptr;
    size_t DataLength = 0;
    uint32_t Length = 0;
    uint32_t Position = 0;
  };
  static constexpr size_t kLongestSlotLength = UINT32_MAX;
  const ExactSlot* FindExactSlot(std::string_view key) const {
    const uint64_t tag = ExactKeyTag(key);
    for (size_t i = ExactSlotIndex(tag, key.size()); ; i = (i + 1) & exactMask_) {
      const ExactSlot& slot = exactSlots_[i];
      if (slot.Position == 0) return nullptr;
      if (slot.Tag == tag && slot.Length == key.size() &&
          (key.size() <= 8 || SameBytes(entries_[slot.Position - 1].Key, key))) {
        return &slot;
      }
    }
  }
  // The first slot to look at for a key: the top bits of a multiple of its tag, which every bit
  // of the tag reaches.
  size_t ExactSlotIndex(uint64_t tag, size_t length) const {
    return static_cast<size_t>(((tag ^ length) * 0x9E3779B97F4A7C15ull) >> exactShift_);
  }

  std::vector<Entry> entries_;
  // The exact index (FindExact, and MassChange's exact search): open addressing over a table of
  // 2 to the power (64 - exactShift_) slots, at most half full. A table without keys has two
  // empty slots, so that a search needs no test for an empty index.
  std::vector<ExactSlot> exactSlots_ = std::vector<ExactSlot>(2);
  size_t exactMask_ = 1;  // the number of slots less one
  int exactShift_ = 63;
  std::unordered_map<std::string_view, size_t> upper_;  // by UpperKey
  bool upperUnique_ = true;          // no two keys share an UpperKey
  std::vector<size_t> keyLengths_;   // the distinct lengths of the non-empty keys, ascending
};

// The sort key of TLuKeys::Entry, also used for short names.
std::string LookupSortKey(std::string_view text);

// The table set of the task: tables sorted by short name, compared without regard to case.
struct TLookupTables {
 public:
  TLookupTables();

  // The table of that short name, or nullptr.
  TLuKeys* Find(std::string_view shortName);
  // Puts a table under a short name, replacing one of the same name.
  void Put(std::string_view shortName, std::unique_ptr<TLuKeys> keys);
  // Removes the table of that short name, if there is one.
  void Remove(std::string_view shortName);

  // A number that no other table set of the process has had, and that this one takes anew at
  // every Put and Remove: while it stays the same, every name finds the table it found before.
  // Never 0.
  uint64_t Generation() const { return generation_; }

 private:
  struct Named {
    std::string ShortName;
    std::string SortKey;
    std::unique_ptr<TLuKeys> Keys;
  };
  // The position of shortName's sort key: where its table is or would go.
  std::vector<Named>::iterator Position(const std::string& sortKey);

  std::vector<Named> tables_;
  // Tables found by the exact bytes of a short name, so that Lookup and MassChange in every
  // record need no collation key. Cleared whenever the tables change.
  std::unordered_map<std::string, TLuKeys*> byExactName_;
  // The last name found and its table, tried first (a script names the same table every record).
  std::string lastName_;
  TLuKeys* lastKeys_ = nullptr;
  uint64_t generation_;
};

// What a Lookup line whose short name cannot change keeps between its runs: the table that the
// name found, with the generation of the table set it was found in. A table set of another
// generation (a table loaded, reloaded or removed since, the set freed and made anew) makes
// the memo hold nothing, so the name is looked up again.
class TLookupTableMemo {
 public:
  // The kept table, or nullptr when nothing is kept or the tables have changed since.
  const TLuKeys* Current() const {
    const TLookupTables* set = EngineState.LookupTables.get();
    return set != nullptr && set->Generation() == generation_ ? table_ : nullptr;
  }
  // Keeps the table that shortName finds in the current table set (nothing when none does).
  void Keep(std::string_view shortName);

 private:
  const TLuKeys* table_ = nullptr;
  uint64_t generation_ = 0;  // 0: nothing kept
};

// LookupFile: loads the table shortName from the lookup file fileName (found on the search
// path), with the key and the data taken from the given field numbers (texts read by
// CheckIntegerValue) and decoding "Decode", "NoDecode" or empty (Decode). A table of that name
// with the same file and fields stays as it is. Raises category 7 for an empty name, field
// numbers below 1 or equal, and duplicated keys; category 15 when the file is missing or cannot
// be read; category 14 for a line that cannot be read (naming the file, line number and
// contents) and for a file without data lines. A table whose load failed is not defined.
void LookupFile(std::string_view shortName, std::string_view fileName, std::string_view keyField,
                std::string_view dataField, std::string_view decoding);

// Lookup: result := the data of key in table shortName, or empty; returns whether it was found
// (the executor stores it as the success flag). caseControl is "IgnoreCase" or "MatchCase".
// Raises category 7 for an empty short name, 14 when no table has been loaded, 6 for a table
// not defined; an error leaves result unchanged.
bool Lookup(std::string& result, std::string_view key, std::string_view shortName, std::string_view caseControl);

// Lookup with caseControl already read: control is the letter MatchSingleOption gives for it
// with kLookupOptions ('G' or 'M'), for a line whose control text cannot change; reports still
// show caseControl. Raises as Lookup, apart from the reading of caseControl.
bool LookupByControl(std::string& result, std::string_view key, std::string_view shortName,
                     std::string_view caseControl, char control);

// Sets the current command to code unless a sub-step is running.
inline void EnterLookupCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

// Lookup in a table already found (the last step of LookupByControl, which cannot fail):
// result := the data of key, or empty; returns whether key was found. control as for
// LookupByControl. key may view result's own text.
inline bool LookupInTable(std::string& result, std::string_view key, const TLuKeys& table, char control) {
  EnterLookupCommand(kCmdLookup);
  // key is searched before result changes. An empty key finds nothing.
  std::string_view data;
  bool found = false;
  if (!key.empty()) {
    if (control == 'G') {
      const TLuKeys::Entry* entry = table.FindIgnoreCase(key);
      found = entry != nullptr;
      if (found) data = entry->Data.Data;
    } else {
      found = table.FindExactData(key, data);
    }
  }
  if (!found) {
    result.clear();
    return false;
  }
  // Cleared and appended: data never lies inside result, so the overlap checks of assign are
  // not needed.
  result.clear();
  result.append(data);
  return true;
}

// MassChange: replaces, in variable, every key of table shortName by its data (keys in sorted
// order, each on the result of the previous, occurrences left to right and non-overlapping;
// with IgnoreCase matched without regard to Windows-1252 letter case). Raises category 7 for an
// empty short name and 6 for a table not defined.
void MassChange(std::string& variable, std::string_view shortName, std::string_view caseControl);

// The table of that short name (without regard to case), or nullptr when none is defined.
const TLuKeys* FindLookupTable(std::string_view shortName);

// Frees every table; CloseEngine calls it.
void ReleaseLookupTables();

}  // namespace loom
