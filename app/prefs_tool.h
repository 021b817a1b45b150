#pragma once
// The `prefs` command: reads and writes the player's preference store from the
// command line, deciphering keys and values with the build's password and salt.
//
//   prefs get KEY         prints the value; exit 1 (message on err) when absent
//   prefs set KEY VALUE   stores VALUE as text (an int key takes "3", a float "12.5")
//   prefs list            every entry as KEY=VALUE, one a line: the levels' keys first,
//                         level by level in the order of `bolumAnahtarlari` (the level
//                         catalogue's), then every other key sorted
//
// `args` are the words after the program name; a leading "prefs" is optional.
// Exit status: 0 done, 1 absent key or unusable store, 2 bad usage.
#include <iosfwd>
#include <string>
#include <vector>

#include "common/OyunAyarlari.h"

int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir, const OyunAyarlari& settings,
                 const std::vector<std::string>& bolumAnahtarlari, std::ostream& out, std::ostream& err);
