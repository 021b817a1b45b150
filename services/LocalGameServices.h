#pragma once
// The game services of the desktop build: a local player, leaderboards, event counters
// and saved games kept in games.db (SQLite, WAL) in the player's data folder, next to
// but separate from the preference store. Every write is committed before the call
// returns; its result is delivered like a real online service's: as a callback on the
// main thread, from Pump(), in a later frame than the call.
//
// The player counts as signed out until an Authenticate result has been delivered.
// Scores, level results, event counts and saved games belong to the signed-in player;
// while signed out, reports and increments are dropped, boards answer NotAuthorized and
// saved-game calls too.
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cp {

// games.db cannot be opened or set up; the message names the file.
class GameServicesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LocalGameServices final : public GameServices {
 public:
  struct Options {
    // Authenticate answers false (a player who declines or has no account), so the
    // signed-out paths of the game can be run.
    bool signInFails = false;
    // The local player's name; empty: the OS user name, or "Oyuncu" when there is none.
    std::string playerName;
    // The SQLite VFS to open games.db through; empty: the system's default.
    std::string vfs;
    // How long a call waits for a lock another program holds on games.db.
    int busyTimeoutMs = 2000;
    // The leaderboard whose scores make the overall board of LoadBoard (the trophy
    // board); empty: the overall board is empty.
    std::string overallBoard;
  };

  // The view of one ranked board: `rows` best first with their ranks, the player's
  // own row marked `me`. The first `top` rows, and the player's row with `around` rows
  // each side of it (none when the player has no row).
  static BoardView Window(std::vector<BoardRow> rows, int top, int around);

  // Opens or creates <dataDir>/games.db (creating the folder). A damaged file (not a
  // database, empty, failing the integrity check, tables of another shape) is moved
  // aside as games.db.corrupt-<UTC YYYYMMDD-HHMMSS> with its -wal and -shm files and a
  // fresh one is started; recoveryNote() says so. Throws GameServicesError when the
  // file cannot be opened or set up for any other reason.
  explicit LocalGameServices(const std::string& dataDir) : LocalGameServices(dataDir, Options{}) {}
  LocalGameServices(const std::string& dataDir, Options options);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  // The OS user name ($USER, $LOGNAME, the password database), or "Oyuncu".
  static std::string OsPlayerName();

  const std::string& databasePath() const { return dbPath_; }
  std::string recoveryNote() const override { return recoveryNote_; }
  // How often ShowLeaderboard was asked for, in all.
  int leaderboardRequests() const { return leaderboardRequests_; }
  // Callbacks waiting for the next Pump.
  std::size_t pendingCallbacks() const { return queue_.size(); }
  // The last failure (a database error, a saved game used without being open; empty
  // when none); calls that hit one answer InternalError / false.
  const std::string& lastError() const { return lastError_; }

  // GameServices
  void Initialize(const ServicesConfig& config) override;
  ServicesConfig config() const override { return config_; }
  bool initialized() const override { return initialized_; }
  void Activate() override { activated_ = true; }
  void Authenticate(std::function<void(bool success)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string playerName() const override { return signedIn_ ? player_ : std::string(); }
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool success)> done) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  std::string pendingLeaderboardScreen() const override { return pendingScreen_; }
  void DismissLeaderboardScreen() override { pendingScreen_.clear(); }
  void LoadScores(const std::string& leaderboardId,
                  std::function<void(ServiceStatus, std::vector<LeaderboardEntry>)> done) override;
  void LoadBoard(int mission, int level, int top, int around,
                 std::function<void(ServiceStatus, BoardView)> done) override;
  void ReportLevelResult(int mission, int level, double time, int hits) override;
  void IncrementEvent(const std::string& eventId, int steps) override;
  std::int64_t EventCount(const std::string& eventId) const override;
  void OpenSavedGame(const std::string& name, DataSource source, ConflictStrategy strategy,
                     std::function<void(ServiceStatus, SavedGameMetadata)> done) override;
  void ReadSavedGame(const SavedGameMetadata& meta,
                     std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) override;
  void CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                       const std::vector<std::uint8_t>& data,
                       std::function<void(ServiceStatus, SavedGameMetadata)> done) override;
  void Pump() override;

 private:
  void Open();
  void Close(bool keepFiles);
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void Later(std::function<void()> f);
  ServiceStatus SavedGameGate() const;
  void NoteError(const char* what) const;

  Options options_;
  std::string dbPath_;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
  sqlite3_stmt* upsertScore_ = nullptr;
  sqlite3_stmt* selectScores_ = nullptr;
  sqlite3_stmt* upsertLevel_ = nullptr;
  sqlite3_stmt* selectLevel_ = nullptr;
  sqlite3_stmt* addEvent_ = nullptr;
  sqlite3_stmt* selectEvent_ = nullptr;
  sqlite3_stmt* selectGame_ = nullptr;
  sqlite3_stmt* upsertGame_ = nullptr;

  ServicesConfig config_;
  bool initialized_ = false;
  bool activated_ = false;
  bool signedIn_ = false;
  std::string player_;
  std::string pendingScreen_;
  int leaderboardRequests_ = 0;
  std::set<std::string> openGames_;  // saved games opened and not yet committed
  std::vector<std::function<void()>> queue_;
  mutable std::string lastError_;
  std::string recoveryNote_;
};

}  // namespace cp
