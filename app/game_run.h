#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"

namespace cp {

// Sets up the store, settings, services and scenes, then runs the loop (or the prefs
// tool). Returns the process exit status.
int RunGame(const AppOptions& options, std::ostream& out, std::ostream& err);

// One run of the game, a frame at a time: RunGame loops over it on the desktop; a page
// steps it once per animation frame.
class GameSession {
 public:
  // Sets the run up. nullptr when there is nothing to step: the run is over already
  // (the prefs tool) or cannot start, with the exit status in `status`.
  static std::unique_ptr<GameSession> Start(const AppOptions& options, std::ostream& out, std::ostream& err,
                                            int& status);
  ~GameSession();

  enum class Step {
    Go,    // a frame was played
    Idle,  // nothing moves (the window has no focus): the caller may wait a little
    Over,  // the run ended: call Finish
  };
  Step Frame();
  // After the last frame: the statistics, the screenshot, the drive's recording and the
  // store's last save. The process exit status.
  int Finish();
  // The scene on screen ("Menu", "Oyun_Park"...).
  const std::string& sceneName() const;

 private:
  GameSession(const AppOptions& options, std::ostream& out, std::ostream& err);
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace cp
