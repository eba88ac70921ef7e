#pragma once
// Checks shared by the records that the game reads from the save store and the content (the catalogue, the
// roster, the shop layouts): each names what a field must be before it is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/SaveStore.h"

/// A whole JSON number in the signed 32-bit range.
inline bool IsInt32(const nlohmann::json& j) {
  if (!j.is_number_integer()) return false;
  return j.is_number_unsigned() ? std::in_range<std::int32_t>(j.get<std::uint64_t>())
                                : std::in_range<std::int32_t>(j.get<std::int64_t>());
}

/// A whole JSON number in the signed 64-bit range.
inline bool IsInt64(const nlohmann::json& j) {
  if (!j.is_number_integer()) return false;
  return !j.is_number_unsigned() || std::in_range<std::int64_t>(j.get<std::uint64_t>());
}

/// A whole JSON number from `first` to `last`.
inline bool IsIntIn(const nlohmann::json& j, std::int64_t first, std::int64_t last) {
  if (!IsInt32(j)) return false;
  const std::int64_t v = j.get<std::int64_t>();
  return v >= first && v <= last;
}

/// Appends every entry of `list`, read with `read`, to `out` once `problem` finds nothing wrong with it; at the first
/// bad entry `why` names it ("has <noun> <index> that <problem>") and false is returned.
template <class Entry, class Problem, class Read>
bool ReadEntries(const nlohmann::json& list, std::string_view noun, Problem problem, Read read, std::vector<Entry>& out,
                 std::string& why) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (const std::string found = problem(list[i]); !found.empty()) {
      why = "has " + std::string(noun) + " " + std::to_string(i) + " that " + found;
      return false;
    }
    out.push_back(read(list[i]));
  }
  return true;
}

/// Loads the record under `key` into `record` when it reads as a `Record` (`Record::FromJson(json, why)`) and
/// `fits(stored)` finds nothing wrong with it (it returns the reason, empty when it fits: a record may read well and
/// still not match the content it replaces); an unreadable one is reported (and kept aside) by the store, and
/// `record` keeps what it held. True when loaded.
template <class Record, class Fits>
bool LoadStoredRecord(platform::SaveStore& store, std::string_view key, Record& record, Fits fits) {
  auto json = store.LoadJson(key);
  if (!json) return false;
  std::string why;
  if (auto stored = Record::FromJson(*json, why)) {
    why = fits(*stored);
    if (why.empty()) {
      record = std::move(*stored);
      return true;
    }
  }
  store.ReportBadRecord(key, why);
  return false;
}

template <class Record>
bool LoadStoredRecord(platform::SaveStore& store, std::string_view key, Record& record) {
  return LoadStoredRecord(store, key, record, [](const Record&) { return std::string(); });
}
