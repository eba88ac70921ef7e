#pragma once
// The save store: the player's settings and progress as key-value records in one SQLite file.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// A key-value store of JSON records in one SQLite file (table `kv(key, value)`, WAL journal, synchronous=NORMAL).
///
/// Every Save is its own transaction, unless a Transaction is open: once it returns true the record survives the
/// process being killed, and a power loss can at most roll back the latest saves. The file keeps its "-wal" and
/// "-shm" companions beside it.
///
/// Nothing here throws and nothing stops the game:
/// - a record that does not decode as the asked type gives the default and logs one line naming the key; a copy of
///   it is kept aside under "<key>.unreadable" (or "<key>.unreadable-2", ... when that holds another one), which no
///   save of the game overwrites;
/// - a file that is not a usable database is moved aside (its name + ".corrupt-" + a UTC time stamp, with its
///   companions) and a fresh store starts from defaults; one that SQLite's quick check finds damaged is moved aside
///   likewise, and every record that can still be read is saved into the fresh store (logged, with those lost);
/// - the file holds its identity (table `identity`, touched by every commit, so every "-wal" carries it): a "-wal"
///   that another save left beside it is moved aside unread (its name + ".foreign-" + a UTC time stamp);
/// - a path that is not a regular file (a FIFO, a device) is left alone, and the store is kept in memory;
/// - a file or folder that cannot be written gives an in-memory store holding a copy of whatever records could be
///   read, so this run plays on but keeps nothing;
/// - a save that fails (disk full, read-only, locked) returns false and is logged. A save that finds the file locked
///   by another process waits at most kBusyMilliseconds and keeps its record: loads see it, and every later save
///   commits it along (so does the store's end).
/// Log lines start with "SAVE: ". Use the store from the game's thread only.
class SaveStore {
 public:
  /// The longest a save waits for another process's write lock, milliseconds of real time: the frame goes on.
  static constexpr int kBusyMilliseconds = 4;

  /// An in-memory store: saves succeed and last as long as the store.
  SaveStore();
  /// Opens or creates the store at `path`, creating its folders. An empty path or ":memory:" opens in memory.
  explicit SaveStore(const std::string& path);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// "$XDG_DATA_HOME/shopkeeper/save.db", else "~/.local/share/shopkeeper/save.db" (folders not created here).
  static std::string DefaultPath();

  /// The path asked for (":memory:" for an in-memory store).
  const std::string& path() const { return path_; }
  /// True when saves reach the file at path(); false in memory, asked for or fallen back to.
  bool persistent() const { return persistent_; }

  // Loads return `def` when the key is absent or its record does not decode as the type asked for.
  // Saves return true once the record is committed (to the file, or to a store opened in memory on purpose).

  /// A whole number in the 32-bit range.
  int LoadInt(std::string_view key, int def);
  bool SaveInt(std::string_view key, int value);

  bool LoadBool(std::string_view key, bool def);
  bool SaveBool(std::string_view key, bool value);

  std::int64_t LoadInt64(std::string_view key, std::int64_t def);
  bool SaveInt64(std::string_view key, std::int64_t value);

  /// Any JSON number. Non-finite values are refused by SaveDouble (returns false).
  double LoadDouble(std::string_view key, double def);
  bool SaveDouble(std::string_view key, double value);

  std::string LoadString(std::string_view key, const std::string& def);
  /// Refuses (returns false) text that is not valid UTF-8.
  bool SaveString(std::string_view key, const std::string& value);

  /// A whole record, as its owner encodes it; any JSON value decodes.
  nlohmann::json LoadRecord(std::string_view key, const nlohmann::json& def);
  bool SaveRecord(std::string_view key, const nlohmann::json& value);

  /// The decoded record, or nullopt when absent or not valid JSON (the latter logged). For owners that validate
  /// further and then call ReportBadRecord.
  std::optional<nlohmann::json> LoadJson(std::string_view key);
  /// Keeps a copy of the record aside (see above) and logs
  /// `SAVE: record "<key>" <why>; kept aside as "<key>.unreadable"; <outcome>` (`why` reads on from the key: "is not
  /// a known kind"; `outcome` says what the owner does instead).
  void ReportBadRecord(std::string_view key, std::string_view why, std::string_view outcome = "using the default");

  /// Makes the saves done while it lives one change: Commit makes all of them durable at once, and a process that
  /// ends before Commit (killed, or the transaction destroyed uncommitted by an exception) leaves none of them in
  /// the file. Until then saves return true once queued, and loads see them. A transaction begun while another is
  /// open joins it; only the outermost commits. Gold and what it buys are saved in one.
  ///
  ///   SaveStore::Transaction purchase(store);
  ///   store.SaveInt("GoldCoinNum", gold);
  ///   store.SaveRecord("WaiterData", roster);
  ///   purchase.Commit();
  class Transaction {
   public:
    explicit Transaction(SaveStore& store);
    /// Forgets what was not committed (the outermost one; a joined one leaves that to the outer).
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// True once the saves are committed together (or, joined to an outer transaction, when that one will). A
    /// commit that fails is logged; a lock held by another process keeps the saves queued for the next save.
    bool Commit();

   private:
    SaveStore& store_;
    bool joined_ = false;  // an outer transaction was open already
    bool done_ = false;
    std::map<std::string, std::optional<std::string>, std::less<>> queuedBefore_;  // restored when abandoned
  };

  /// True when a record is stored under `key`, decodable or not.
  bool Has(std::string_view key);
  /// Removes the record; true when none is left under `key` (also when there was none).
  bool Delete(std::string_view key);

 private:
  struct Connection;
  enum class OpenResult { Ok, Damaged, Unwritable };

  /// What could be read of a damaged file, to be written into the fresh one.
  struct Rescue {
    std::map<std::string, std::string> records;
    std::vector<std::string> lost;  // keys the index lists whose records cannot be read
    bool complete = false;          // false when neither the table nor its index could be read to the end
  };

  void OpenPath();
  OpenResult OpenFile(std::string& why);
  bool MoveForeignJournalAside(std::string& why);
  static Rescue RescueRecords(Connection& damaged);
  void WriteRescued();
  bool MoveAside(const std::string& damage, std::string& why);
  void FallBackToMemory(const std::string& why, bool copyRecords);
  std::optional<std::string> ReadText(std::string_view key);
  /// Queues the record (nullopt: its removal) and, outside a transaction, commits the queue.
  bool WriteText(std::string_view key, std::optional<std::string> text);
  /// Commits every queued record in one transaction; false when that fails (the queue is kept only for a lock).
  bool CommitQueued();
  /// One SQLite transaction of the queue: SQLITE_OK, or the failing code with `failedKey` naming where it stopped.
  int WriteQueued(std::string& failedKey);
  /// The key the record now also lives under ("" when there is nothing to keep or it cannot be written).
  std::string KeepAside(std::string_view key);
  void ReportWriteFailure(std::string_view action, std::string_view key, const std::string& error);
  template <class T>
  T LoadAs(std::string_view key, T def);

  std::string path_;
  bool persistent_ = false;
  bool fellBack_ = false;        // in memory because the file could not be used
  bool writeFailing_ = false;    // repeats of a write failure stay out of the log until a save succeeds
  std::unique_ptr<Connection> connection_;
  // Records saved but not yet committed (a removal is nullopt), in key order.
  std::map<std::string, std::optional<std::string>, std::less<>> queued_;
  int transactionDepth_ = 0;
  std::optional<Rescue> rescue_;  // from a damaged file, until the fresh one takes it
};

}  // namespace platform
