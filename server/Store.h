#pragma once
// Everything the server keeps: accounts, verified submissions and each player's best
// per level, cloud saves with their history. Every operation is one transaction of the
// database, so a write the server has acknowledged is on disk (or in PostgreSQL) and a
// process that dies mid-request leaves nothing half done. Nothing here is kept in the
// process: several servers can share one PostgreSQL database.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace cps {

struct Account {
  std::string id;
  std::string tokenHash;
  std::string name;  // empty until the player picks one
};

// A submission as stored: its request id and body hash make a retry come back with the
// same answer instead of counting twice.
struct StoredAnswer {
  std::string requestHash;
  int status = 0;
  std::string body;
};

struct VerifiedDrive {
  std::string accountId;
  std::string requestId;
  std::string requestHash;
  std::string driveHash;
  int mission = 0;
  int level = 0;
  int stars = 0;
  double time = 0;
  int hits = 0;
  long long frames = 0;
  int reward = 0;  // trophies this drive earns as a first win
  std::string gameVersion;
  std::string catalogue;
};

struct BoardRow {
  int rank = 0;
  std::string accountId;
  std::string name;
  double time = 0;   // level boards
  int hits = 0;
  int stars = 0;
  std::int64_t trophies = 0;  // the overall board
  int levels = 0;
};

struct Board {
  std::vector<BoardRow> top;
  std::optional<BoardRow> me;
  std::vector<BoardRow> around;  // the rows next to mine, mine among them
  int entries = 0;
};

struct SaveRecord {
  std::int64_t revision = 0;
  double playSeconds = 0;
  std::string backup;  // the backup text
  std::string record;  // the whole progress record, as a JSON object text
  std::string description;
  std::int64_t savedAt = 0;  // Unix seconds
  bool current = false;
};

enum class SaveOutcome {
  Current,   // the save became the current one
  KeptAside, // the current one holds more play time: the new one went to the history
  Doubt,     // same play time, other content: both kept, the current one stays
};

class Store {
 public:
  explicit Store(std::unique_ptr<Database> db);
  // Applies the migrations not applied yet, each in its own transaction, and returns
  // the schema version. Several processes may start at once: the version table's key
  // makes only one apply each step.
  int Migrate();
  static int LatestVersion();
  Database& db() { return *db_; }

  void CreateAccount(const std::string& id, const std::string& tokenHash);
  std::optional<Account> FindAccount(const std::string& id);
  // False when another account holds a name with the same key.
  bool SetName(const std::string& id, const std::string& name, const std::string& nameKey);

  std::optional<StoredAnswer> FindAnswer(const std::string& accountId, const std::string& requestId);
  // Whether any accepted submission carried this drive.
  bool DriveKnown(const std::string& driveHash);
  // Stores a refusal under its request id. Returns the answer stored first when the
  // request id was already taken (a retry that raced this one).
  std::optional<StoredAnswer> RecordRefusal(const std::string& accountId, const std::string& requestId,
                                            const std::string& requestHash, int status, const std::string& body);
  enum class AcceptResult { Stored, DriveTaken, RequestTaken };
  // Stores an accepted drive and raises the account's best of the level when it is
  // better (less time, then fewer hits). `answer` is the body given to this request and
  // its retries.
  AcceptResult RecordAccepted(const VerifiedDrive& d, int status, const std::string& answer);

  Board LevelBoard(int mission, int level, const std::string& accountId, int top, int around);
  Board OverallBoard(const std::string& accountId, int top, int around);

  // Keeps the newest `keep` saves of the account.
  SaveOutcome PutSave(const std::string& accountId, const SaveRecord& save, int keep, SaveRecord& current);
  std::vector<SaveRecord> Saves(const std::string& accountId);

 private:
  std::unique_ptr<Database> db_;
};

}  // namespace cps
