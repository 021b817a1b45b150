// The server's install component and packaged configuration: what `cmake --install
// --component server` lays out, and the shipped configuration file read by the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "services/scratch_dir.h"

namespace cptest {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
};

Ran Shell(const std::string& cmd) {
  Ran r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(ServerInstall, TheComponentHoldsTheProgramAndItsManualPageAndRunsOnTheInstalledAssets) {
  ScratchDir dir;
  const std::string install = std::string("'") + CP_CMAKE_COMMAND + "' --install '" + CP_BUILD_DIR + "' --prefix '" +
                              dir.str() + "'";
  const Ran server = Shell(install + " --component server");
  ASSERT_EQ(server.status, 0) << server.out;
  for (const char* f : {"bin/cakarpark-server", "share/man/man1/cakarpark-server.1.gz"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  // The game's own files are not part of it; the assets come with the game's install.
  EXPECT_FALSE(fs::exists(dir / "games/cakarpark"));
  const Ran game = Shell(install);
  ASSERT_EQ(game.status, 0) << game.out;
  // The installed program replays on the installed assets: it reads their catalogue,
  // and stops at SIGTERM (sent once it listens: at most a minute on a loaded machine).
  const std::string out = dir / "server.out";
  const Ran run = Shell("timeout 60 '" + (dir / "bin/cakarpark-server") + "' --assets '" +
                        (dir / "share/games/cakarpark") + "' --db sqlite:'" + (dir / "s.db") +
                        "' --port 0 --access-log /dev/null >'" + out + "' & pid=$!; for i in $(seq 600); do grep -q " +
                        "listening '" + out + "' && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done; " +
                        "kill -TERM $pid; wait $pid; cat '" + out + "'");
  EXPECT_NE(run.out.find("listening on 127.0.0.1:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("stopped"), std::string::npos) << run.out;
}

TEST(ServerInstall, TheShippedConfigurationIsReadAndTheCommandLineOverridesIt) {
  ScratchDir dir;
  const std::string server = std::string("'") + CP_SERVER_BINARY + "'";
  const std::string conf = std::string(CP_PACKAGING_DIR) + "/cakarpark-server.conf";
  // The shipped file names /var/lib and /var/log; the command line puts both here.
  const Ran ok = Shell(server + " --config '" + conf + "' --db sqlite:'" + (dir / "s.db") + "' --access-log '" +
                       (dir / "a.log") + "' --migrate-only");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("schema version"), std::string::npos) << ok.out;
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"port 80x\n", "--port"},
      {"config other.conf\n", ":1: \"config\" cannot be set here"},
      {"# fine\n\nbogus 1\n", "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "bad.conf";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(c.text, f);
    std::fclose(f);
    const Ran bad = Shell(server + " --config '" + path + "' --migrate-only");
    EXPECT_EQ(bad.status, 2) << c.text;
    EXPECT_NE(bad.out.find(c.says), std::string::npos) << bad.out;
  }
  EXPECT_EQ(Shell(server + " --config '" + (dir / "missing.conf") + "'").status, 2);
}

}  // namespace
}  // namespace cptest
