#pragma once
// Where a player's files live, by the XDG base directory rules: what the player made
// (the store, the game services' record) in $XDG_DATA_HOME/cakarpark, what the program
// keeps for itself (the run logs, the window's size) in $XDG_STATE_HOME/cakarpark. A
// variable that is unset, empty or not an absolute path is ignored, as the rules say, and
// the folder falls back to ~/.local/share or ~/.local/state. The home is $HOME when it is
// absolute, else the account's home from the user database. --data-dir DIR holds both.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cp {

struct PlayerFolders {
  std::string data;   // the store and the game services' record
  std::string state;  // cakarpark.log*, window.txt
};

// `env` reads a variable (null when unset); `accountHome` is the user database's home of
// the running user (empty when there is none). nullopt with `error` set when no folder
// can be found.
std::optional<PlayerFolders> FindPlayerFolders(const std::string& dataDirOption,
                                               const std::function<const char*(const char*)>& env,
                                               const std::string& accountHome, std::string& error);
// The same from the process's environment and user database.
std::optional<PlayerFolders> FindPlayerFolders(const std::string& dataDirOption, std::string& error);

// Earlier versions kept the logs and the window's size in the data folder. Moves each to
// the state folder once; a file the state folder already has stays where it is, so
// nothing is overwritten. Returns a line for each file that could not be moved (it then
// stays where it was, and is tried again on the next run).
std::vector<std::string> MoveOldStateFiles(const PlayerFolders& folders);

}  // namespace cp
