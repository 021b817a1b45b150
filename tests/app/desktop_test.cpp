// What a desktop player expects of the program around the game: a log file per run with
// the last few kept, the window as it was left, and quiet standard output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/log_file.h"
#include "app/window_memory.h"

namespace {

namespace fs = std::filesystem;

// SetUp removes the scratch folder but does not create it, so a test starts with no folder and the
// code it calls has to cope with that.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cakarpark-desktop-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
    // comparison and not as an error here.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(Desktop, EachRunStartsAFreshLogAndTheLastFewAreKept) {
  for (int run = 1; run <= 7; ++run) {
    // The log lives inside the loop body, so it is destroyed before the next run opens the same
    // folder.
    cp::LogFile log;
    std::string why;
    // The 5 counts the current log too: after seven runs cakarpark.log holds run 7, .1 holds run 6
    // and .4 holds run 3, while runs 1 and 2 are gone.
    ASSERT_TRUE(log.Open(dir_.string(), why, 5)) << why;
    log.Write(cp::LogLevel::Info, "run " + std::to_string(run));
    log.Write(cp::LogLevel::Warning, "careful");
  }
  auto body = [&](const fs::path& p) {
    // Cuts off the heading line, whose start time changes from run to run.
    const std::string text = Read(p);
    return text.substr(text.find('\n') + 1);
  };
  // The seconds vary, so a pattern stands for them. regex_match must cover the whole text, so an
  // extra or missing line fails too. Info lines carry no tag, warnings do.
  auto stamped = [](const std::string& run) {
    return std::regex("^ +[0-9]+\\.[0-9]{3} run " + run + "\n +[0-9]+\\.[0-9]{3} \\[warning\\] careful\n$");
  };
  EXPECT_TRUE(std::regex_match(body(dir_ / "cakarpark.log"), stamped("7"))) << Read(dir_ / "cakarpark.log");
  EXPECT_TRUE(std::regex_match(body(dir_ / "cakarpark.log.1"), stamped("6")));
  EXPECT_TRUE(std::regex_match(body(dir_ / "cakarpark.log.4"), stamped("3")));
  EXPECT_FALSE(fs::exists(dir_ / "cakarpark.log.5"));
}

TEST_F(Desktop, TheLogGivesTheWallTimeAtTheTopAndSecondsSinceTheStartOnEachLine) {
  double now = 0;
  // Two clocks are passed in: the first gives the seconds on the lines and reads now by reference,
  // so the test moves time by assigning to it; the second gives the wall time of the heading,
  // 1798985471 being 2027-01-03 14:11:11 UTC.
  cp::LogFile log([&] { return now; }, [] { return std::time_t(1798985471); });
  std::string why;
  ASSERT_TRUE(log.Open(dir_.string(), why)) << why;
  log.Write(cp::LogLevel::Info, "started");
  now = 2.5;
  log.Write(cp::Log::Line{cp::LogLevel::Info, "settings: the language is stored", "ayarlandı"});
  now = 3725.25;
  log.Write(cp::LogLevel::Error, "gone wrong");
  // The seconds are padded to nine characters with three decimals, so 0.000 gets four spaces
  // before it and 3725.250 gets one.
  EXPECT_EQ(Read(dir_ / "cakarpark.log"),
            "cakarpark log, started 2027-01-03 14:11:11 UTC; times are seconds since then\n"
            "    0.000 started\n"
            "    2.500 settings: the language is stored | said: ayarlandı\n"
            " 3725.250 [error] gone wrong\n");
}

TEST_F(Desktop, TheWindowStateRoundTripsAndOnlyAFileTheGameWroteIsUsed) {
  EXPECT_FALSE(cp::LoadWindowState(dir_.string()));  // nothing kept yet
  ASSERT_TRUE(cp::SaveWindowState(dir_.string(), {1600, 900, true}));
  auto kept = cp::LoadWindowState(dir_.string());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->width, 1600);
  EXPECT_EQ(kept->height, 900);
  EXPECT_TRUE(kept->fullScreen);

  // The bad contents are, in turn, missing fields, a flag other than 0 or 1, a width too small, a
  // height too large, trailing text, words for numbers and a negative width.
  for (const char* bad : {"", "1600", "1600 900", "1600 900 2", "10 900 0", "1600 99999 0", "1600 900 0 x",
                          "wide tall 0", "-1600 900 0"}) {
    SCOPED_TRACE(bad);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below reads it.
    std::ofstream(dir_ / "window.txt", std::ios::trunc) << bad << "\n";
    EXPECT_FALSE(cp::LoadWindowState(dir_.string()));
  }
}

struct GameRun {
  int status = -1;
  std::string out, err;
};

GameRun Game(const std::string& args, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  // The shell opens the redirect targets before it starts the program, so their folder must exist
  // by then.
  fs::create_directories(scratch);
  // Two files keep stdout and stderr apart, which the tests need to tell where a line went.
  const std::string cmd = std::string(CP_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
  int st = std::system(cmd.c_str());
  GameRun r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.out = read(out);
  r.err = read(err);
  return r;
}

TEST_F(Desktop, DeveloperLinesGoToTheLogFileAndToStdoutOnlyWhenVerbose) {
  const std::string data = "--data-dir " + (dir_ / "data").string();
  // The menu logs its record lines ("kupa -> 0") as it starts, in a field of their own.
  GameRun quiet = Game(data + " --headless --scene Menu --seconds 0.5", dir_ / "q");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err.find("kupa -> "), std::string::npos) << quiet.err;
  EXPECT_NE(Read(dir_ / "data/cakarpark.log").find("backup: trophies | said: kupa -> 0\n"), std::string::npos);

  // The data folder is the same as in the quiet run, so this start moves that run's log to .1; the
  // scratch folder differs, so the captured output stays apart.
  GameRun verbose = Game(data + " --headless --scene Menu --seconds 0.5 --verbose", dir_ / "v");
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.out.find("kupa -> "), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "data/cakarpark.log.1"));  // the quiet run's log

  // What goes wrong still reaches stderr.
  GameRun wrong = Game(data + " --headless --scene Menu --seconds 0.2 --input " + (dir_ / "yok.txt").string(), dir_ / "w");
  // An input file that does not exist ends the run with status 2, and the message names the file.
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("yok.txt"), std::string::npos);
}

TEST_F(Desktop, VersionAndHelpAnswerWithoutStartingTheGame) {
  // No data folder is given here; dir_ only receives the captured output.
  GameRun version = Game("--version", dir_);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("cakarpark ", 0), 0u) << version.out;
  GameRun help = Game("--help", dir_);
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--data-dir", "--assets", "--scene", "--mission", "--headless", "--seconds", "--dt", "--seed",
                           "--screenshot", "--input", "--record", "--size", "--verbose", "--version", "prefs get",
                           "F11", "Exit status"}) {
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
