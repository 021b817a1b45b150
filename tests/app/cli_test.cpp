// The executable's command line: headless runs, exit statuses and their messages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// status is the program's exit code, or -1 when the pipe could not be opened or the program did
// not exit normally, for example when a signal ended it. output holds stdout and stderr mixed.
struct Result {
  int status;
  std::string output;
};

Result RunGame(const std::string& args) {
  // The shell splits args at spaces, so one string can carry several arguments. 2>&1 sends stderr
  // into the pipe as well; popen alone would catch stdout and the error messages would be missed.
  std::string cmd = std::string(CP_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // A line longer than 511 characters arrives in several pieces, which the loop joins again.
  // Reading to the end before pclose keeps the program from blocking on a full pipe.
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // pclose waits for the program and returns a wait status, not the exit code: exit code 2 has to
  // be unpacked with WEXITSTATUS.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // stores.
    dir_ = std::filesystem::temp_directory_path() /
           ("cakarpark-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a run that was cut short could carry old
    // preferences into this one.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string data() const { return "--data-dir " + dir_.string(); }
  std::filesystem::path dir_;
};

TEST_F(Cli, HeadlessRunEndsCleanly) {
  Result r = RunGame(data() + " --headless --seconds 3 --dt 0.02");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.db"));
}

TEST_F(Cli, BadCommandLinesNameTheirCause) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  // message is searched for as a substring, so a short entry such as "--seconds expects" checks
  // the start of the text and leaves the rest free. 18446744073709551616 is 2^64, one more than an
  // unsigned 64-bit number can hold.
  const Case cases[] = {
      {"--bogus", 2, "unknown argument \"--bogus\""},
      {"--dt 0", 2, "--dt must be from 0.001 to 1 second, got \"0\""},
      {"--seconds abc", 2, "--seconds expects a number"},
      // Numbers that would run for ever, invoke undefined conversions or name nothing.
      {"--seconds nan --headless", 2, "--seconds expects a number of seconds from 0 to 86400, got \"nan\""},
      {"--seconds inf --headless", 2, "--seconds expects a number of seconds from 0 to 86400, got \"inf\""},
      {"--seconds 1e300 --headless", 2, "--seconds expects a number of seconds from 0 to 86400"},
      {"--seconds -1", 2, "--seconds expects"},
      {"--dt nan", 2, "--dt must be from 0.001 to 1 second"},
      {"--dt 1e-300 --headless --seconds 1", 2, "--dt must be from 0.001 to 1 second, got \"1e-300\""},
      {"--seed 1e300", 2, "--seed expects a whole number from 0 to 18446744073709551615, got \"1e300\""},
      {"--seed -1", 2, "--seed expects a whole number"},
      {"--seed 18446744073709551616", 2, "--seed expects a whole number"},
      {"--mission 99999", 2, "--mission expects a mission number from 1 to 2, got \"99999\""},
      {"--mission 1.5", 2, "--mission expects a mission number"},
      {"--size 64abcx100", 2, "--size expects WxH"},
      {"--size 100000x100000", 2, "--size expects WxH, each from 64 to 16384 pixels"},
      {"--scene NoSuchScene --headless", 2, "there is no scene named \"NoSuchScene\""},
      {"--screenshot /tmp/x.png", 2, "--screenshot needs --seconds"},
      {"--assets /nonexistent --headless", 3, "settings.json"},
      {"--input / --headless", 2, "cannot read /: it is a folder, not a file"},
  };
  for (const Case& c : cases) {
    Result r = RunGame(data() + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

// A bad command line is one line on stderr, not the whole usage.
TEST_F(Cli, ABadArgumentIsOneLinePointingAtHelp) {
  for (const char* args : {"--bogus", "--seconds=", "--verbose=1", "--size"}) {
    Result r = RunGame(data() + " " + args);
    EXPECT_EQ(r.status, 2) << args;
    // The first newline must also be the last character, which means exactly one line. With no
    // output at all both sides would be npos and agree; the prefix check below fails in that case.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << args << "\n" << r.output;
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(r.output.rfind("cakarpark: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("; try --help\n"), std::string::npos) << r.output;
  }
  Result ok = RunGame(data() + " --headless --seconds=0.5 --dt=0.05");
  EXPECT_EQ(ok.status, 0) << ok.output;
}

TEST_F(Cli, PrefsToolRoundTripsOnTheDataFolder) {
  // The three commands are separate processes, so the value has to pass through the data folder to
  // be seen again.
  EXPECT_EQ(RunGame(data() + " prefs set kupa 750").status, 0);
  Result got = RunGame(data() + " prefs get kupa");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.output, "750\n");
  Result list = RunGame(data() + " prefs list");
  EXPECT_NE(list.output.find("kupa=750"), std::string::npos);
}

TEST_F(Cli, StatsReportFrameTimesPhysicsAndMemoryAtTheEnd) {
  Result r = RunGame(data() + " --headless --scene Oyun_Park --seconds 2 --stats");
  ASSERT_EQ(r.status, 0) << r.output;
  // 2 s at 60 frames a second: the first frame is reported apart.
  EXPECT_NE(r.output.find("stats: 119 frames in "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("stats: frame time median "), std::string::npos);
  EXPECT_NE(r.output.find(", 95th "), std::string::npos);
  EXPECT_NE(r.output.find(", 99th "), std::string::npos);
  EXPECT_NE(r.output.find("stats: physics "), std::string::npos);
  // 100 steps in 2 s make 0.02 s a step, so the physics step count differs from the frame count.
  EXPECT_NE(r.output.find(" % of the frame time (100 steps, "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("stats: memory "), std::string::npos);
  // Without the flag the run prints none of it.
  Result quiet = RunGame(data() + " --headless --scene Oyun_Park --seconds 1");
  EXPECT_EQ(quiet.output.find("stats:"), std::string::npos) << quiet.output;
}

}  // namespace
