// Lines logged while the echo is held back (the start logs on a worker while the window
// opens) are shown afterwards as they would have been at once: warnings and errors on
// stderr, developer lines on stdout only when verbose, in their order.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/application.h"

namespace {

struct Captured {
  Captured() : out_(std::cout.rdbuf(out.rdbuf())), err_(std::cerr.rdbuf(err.rdbuf())) {}
  ~Captured() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  std::ostringstream out, err;
  std::streambuf* out_;
  std::streambuf* err_;
};

TEST(LogEcho, HeldBackLinesAreShownLaterAsTheyWouldHaveBeen) {
  const struct {
    bool echo, verbose;
    const char* out;
    const char* err;
  } cases[] = {
      {true, false, "", "[warning] b\n[error] c | said: C\n"},
      {true, true, "a\nd\n", "[warning] b\n[error] c | said: C\n"},
      {false, true, "a\nd\n", ""},
      {false, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "echo " << c.echo << " verbose " << c.verbose);
    cp::Log log;
    Captured held;
    log.SetEcho(false);
    log.Info("before");
    const std::size_t first = log.lines().size();
    log.Info("a");
    log.Warning("b");
    log.Write(cp::LogLevel::Error, "c", "C");
    log.Info("d");
    EXPECT_EQ(held.out.str() + held.err.str(), "") << "nothing shown while held back";
    log.SetEcho(c.echo);
    log.SetVerbose(c.verbose);
    log.EchoFrom(first);
    EXPECT_EQ(held.out.str(), c.out);
    EXPECT_EQ(held.err.str(), c.err);
    EXPECT_EQ(log.lines().size(), first + 4) << "showing logs nothing again";
  }
}

}  // namespace
