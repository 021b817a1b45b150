// A drive played by the game itself (the cakarpark program, headless) and submitted
// with the time the game stored is accepted and listed with that time.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace cptest {
namespace {

TEST(GameDrive, TheGamesTimeOfAShippedDriveIsTheTimeOnTheBoard) {
  struct Level {
    int mission, level;
  } levels[] = {{1, 1}, {1, 4}, {2, 1}};
  TestServer s(TestConfig());
  const std::string token = s.NewAccount();
  for (const Level& l : levels) {
    ScratchDir data;
    const std::string name = "g" + std::to_string(l.mission) + "b" + std::to_string(l.level);
    const std::string game = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + CP_BINARY + "' --data-dir '" +
                             data.str() + "'";
    // Levels after the first are opened as the player would find them after the one before.
    if (l.level > 1)
      Shell(game + " prefs set d:g" + std::to_string(l.mission) + "b" + std::to_string(l.level) + " 0 2>&1");
    Shell(game + " --headless --scene Oyun_Park --mission " + std::to_string(l.mission) + " --input '" +
        std::string(CP_TEST_FIXTURES) + "/surus/" + name + ".txt' --seconds 60 2>&1");
    const std::string shown = Shell(game + " prefs get s:" + name);
    const std::string status = Shell(game + " prefs get d:" + name);
    ASSERT_FALSE(shown.empty()) << name;
    const double time = std::stod(shown);
    const int stars = std::stoi(status);
    json body = Submission(l.mission, l.level, Drive(name), time, stars, s.catalogue(), "game-" + name);
    Reply r = s.Call("POST", "/v1/scores", &body, token);
    ASSERT_EQ(r.status, 201) << name << ": " << r.body.dump();
    Reply board = s.Call("GET", "/v1/boards/" + std::to_string(l.mission) + "/" + std::to_string(l.level), nullptr, token);
    EXPECT_NEAR(board.body["me"]["time"].get<double>(), time, 1e-4) << name;
    EXPECT_EQ(board.body["me"]["stars"], stars) << name;
  }
}

}  // namespace
}  // namespace cptest
