#pragma once
// The device's persistent key-value store: string values under string keys.
// The game reaches it only through Myprefs.
//
// Once open, the store never throws and never ends the game. A write that reaches
// the disk returns true and is durable (a crash or kill loses nothing written). A
// write the disk refuses (disk full, a lock held by another program, an I/O error)
// returns false: the value is in force for the rest of the run all the same, and
// the store keeps it as a pending change that every later write and every Save()
// tries again. Status() tells the player-facing side what is pending and why, and
// whether the file had to be repaired.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cp {

// Raised when the store cannot be opened at all (for instance: locked by another
// running copy of the game, an unreadable folder). The message names the file and
// the cause.
class PrefStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why the latest attempt to write failed.
enum class PrefSaveProblem {
  None,      // the latest write reached the disk
  DiskFull,  // no space left on the device
  Locked,    // another program holds the file's lock beyond the store's wait
  ReadOnly,  // the file or its folder cannot be written
  IoError,   // any other failure of the device
};

// A damaged store file that was replaced by a fresh one holding every row that
// could still be read.
struct PrefRepair {
  std::string reason;       // what was found ("integrity check: ...", "the file is empty")
  std::string damagedPath;  // the store file that was damaged
  std::string asidePath;    // where the damaged file is kept
  std::size_t rowsSaved = 0;
};

struct PrefStoreStatus {
  // Changes in force for this run that are not on disk yet.
  std::size_t pending = 0;
  PrefSaveProblem problem = PrefSaveProblem::None;
  // The latest failure, naming the file; empty while nothing failed.
  std::string lastError;
  // Repairs since the store was opened, at the open or later, oldest first.
  std::vector<PrefRepair> repairs;
};

// How the SQLite store opens its file.
struct SqliteStoreOptions {
  // The SQLite VFS to open the file through; empty: the system's default.
  std::string vfs;
  // How long the open waits for a lock that another program holds before it
  // reports the store as locked. While writes keep failing the store does not
  // wait again, so the game never stalls frame after frame.
  int busyTimeoutMs = 2000;
  // How long a write while the game runs waits for such a lock: a change made in a
  // frame never holds that frame up much longer than this. The change then waits in
  // the store (the save notice says why) and goes out with a later write or Save().
  // The open and the last write at the close wait busyTimeoutMs.
  int writeWaitMs = 8;
};

class PrefStore {
 public:
  using SqliteOptions = SqliteStoreOptions;
  virtual ~PrefStore() = default;
  // True when the change (and every change pending before it) is on disk.
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  // The stored value, or nullopt when the key is absent (an empty value is present).
  virtual std::optional<std::string> Find(const std::string& key) = 0;
  // The stored value, or `fallback` when the key is absent.
  std::string GetString(const std::string& key, const std::string& fallback = {}) {
    std::optional<std::string> v = Find(key);
    return v ? *std::move(v) : fallback;
  }
  virtual bool HasKey(const std::string& key) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  virtual bool DeleteAll() = 0;
  // Tries the pending changes again; true when nothing is pending afterwards.
  virtual bool Save() = 0;
  // Every stored (key, value) pair, in key order.
  virtual std::vector<std::pair<std::string, std::string>> All() = 0;
  virtual PrefStoreStatus Status() const { return {}; }

  // A batch: the writes made between BeginBatch and the matching EndBatch are held
  // back (reads see them at once) and written by EndBatch in one transaction, so a
  // kill or a crash leaves either all of them on disk or none. Batches nest; only
  // the outermost EndBatch writes. EndBatch is true when nothing is pending after it.
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }


  // SQLite store in `dataDir`/prefs.db (WAL, synchronous=FULL); creates `dataDir`
  // when missing. The whole table is read at the open; reads are answered from that
  // copy, which every write keeps current.
  //
  // A damaged file (not a database, empty, failing the integrity check, a page that
  // cannot be read, a header SQLite refuses or that keeps the file read-only, a
  // foreign table) is repaired: every row that can still be read
  // is carried into a fresh database, the damaged one is moved aside as
  // prefs.db.corrupt-<UTC YYYYMMDD-HHMMSS> with its -wal and -shm files, and the
  // repair is listed in Status() and in `notes`. A repair that a crash interrupts is
  // finished by the next open.
  //
  // The store holds an exclusive lock on `dataDir`/prefs.lock and on prefs.db for its
  // lifetime; a second open while it is held (another running copy of the game)
  // throws PrefStoreError, as does a file that cannot be read (after a bounded wait
  // and two more tries: another program's lock, prefs.db being a folder) or a
  // folder that cannot be used. A -wal or -shm that is not a plain file is damage.
  // A record in a folder (or a file) that cannot be written is read and played on:
  // every write fails with PrefSaveProblem::ReadOnly and is tried again later.
  static std::unique_ptr<PrefStore> OpenSqlite(const std::string& dataDir, std::vector<std::string>* notes = nullptr,
                                               const SqliteOptions& options = {});
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<PrefStore> CreateInMemory();
};

}  // namespace cp
