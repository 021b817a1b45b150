// The command line as parsed: "--opt value" and "--opt=value" alike, and a bad argument
// told in one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Runs cp::ParseOptions on written-out argument lists and checks both the options it fills in and
// the string it returns, where an empty string means success. Parse puts a program name in front,
// as in a real argv, and passes pointers into its own copy of the list, so the caller's strings
// stay untouched. The tests give each command line a fresh AppOptions, so no value carries over
// from one to the next.
std::string Parse(std::vector<std::string> args, cp::AppOptions& o) {
  args.insert(args.begin(), "cakarpark");
  std::vector<char*> argv;
  // The loop must bind by reference, since a pointer into a copy would dangle after each turn. It
  // also has to come after the insert, which may move the strings.
  for (auto& a : args) argv.push_back(a.data());
  return cp::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(Options, AValueMayFollowAnEqualsSignOrComeAsTheNextArgument) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seconds", "1.5", "--data-dir", "/tmp/a=b", "--size", "800x600", "--seed", "7",
                                 "--scene", "Menu", "--mission", "2", "--dt", "0.02", "--headless"},
        std::vector<std::string>{"--seconds=1.5", "--data-dir=/tmp/a=b", "--size=800x600", "--seed=7", "--scene=Menu",
                                 "--mission=2", "--dt=0.02", "--headless"}}) {
    cp::AppOptions o;
    // Stops at a failed parse, as the fields below would mean nothing. The first argument tells
    // which spelling failed: "--seconds" or "--seconds=1.5".
    ASSERT_EQ(Parse(args, o), "") << args[0];
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.dataDir, "/tmp/a=b");  // only the first "=" splits
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_EQ(o.mission, 2);
    // 0.02 has no exact binary form, so a few units of rounding are allowed; 1.5 above is exact
    // and compared as such.
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_TRUE(o.headless);
  }
  cp::AppOptions o;
  ASSERT_EQ(Parse({"--screenshot=", "--seconds=0"}, o), "");  // an empty value is a value
  EXPECT_EQ(o.screenshot, "");
  EXPECT_EQ(o.seconds, 0.0);
}

TEST(Options, BadArgumentsAreOneLineThatSaysWhatIsWrong) {
  // An unknown argument is quoted whole, while a refused value is quoted without its option name.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"--bogus=1"}, "unknown argument \"--bogus=1\""},
      {{"-x"}, "unknown argument \"-x\""},
      {{"--verbose=yes"}, "--verbose takes no value, got \"--verbose=yes\""},
      {{"--headless=1"}, "--headless takes no value, got \"--headless=1\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds=abc"}, "--seconds expects a number of seconds from 0 to 86400, got \"abc\""},
      {{"--seconds="}, "--seconds expects a number of seconds from 0 to 86400, got \"\""},
      {{"--size=12"}, "--size expects WxH, each from 64 to 16384 pixels, got \"12\""},
      {{"--server=127.0.0.1:8080"}, "--server expects an http:// or https:// address, got \"127.0.0.1:8080\""},
      {{"--server=http://"}, "--server expects an http:// or https:// address with a host, got \"http://\""},
      {{"--server=https://:8080"}, "--server expects an http:// or https:// address with a host, got \"https://:8080\""},
      {{"--server=http:///v1"}, "--server expects an http:// or https:// address with a host, got \"http:///v1\""},
      {{"--server=http://a b"}, "--server expects an http:// or https:// address with a host, got \"http://a b\""},
  };
  for (const auto& c : cases) {
    cp::AppOptions o;
    const std::string error = Parse(c.args, o);
    EXPECT_EQ(error, c.error) << c.args[0];
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Addresses a player would give: each is taken as it stands.
TEST(Options, AServerAddressWithAHostIsTaken) {
  // The bracketed host holds colons of its own, so it cannot be cut at the first one, and the last
  // host ends at "?" with no path after it.
  for (const char* a : {"http://127.0.0.1:8080", "https://oyun.example.org", "http://[::1]:8080/", "http://localhost?x=1"}) {
    cp::AppOptions o;
    EXPECT_EQ(Parse({std::string("--server=") + a}, o), "") << a;
    EXPECT_EQ(o.server, a);
  }
}

}  // namespace
