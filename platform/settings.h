#pragma once
// Reading a settings file: settings that belong to the build, not to the player (the game
// keeps its own in assets/settings.json). The file is one JSON object of named fields.
// Whoever owns a field reads it by name and checks it; the reader knows no field of its
// own. Every field read is required and typed, and a field nobody reads is refused, so a
// broken or misspelt file is reported instead of half-used.
//
//   SettingsFile file = SettingsFile::Load(path);
//   std::string id = file.Text("adAppId");
//   if (id.empty()) file.Fail("adAppId", "must not be empty");
//   file.Finish();  // throws the first problem, naming the file and the field
//
// Reads do not throw: a missing or mistyped field reads as "", false or 0 and is noted,
// so that all readers can take their fields in turn; Finish reports a field nobody read
// before anything else (a misspelt name is the likeliest fault), then the first problem
// in the order the fields were read.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace cp {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsFile {
 public:
  // Throws SettingsError, naming the file, when it cannot be read or is not a JSON object.
  static SettingsFile Load(const std::string& path);
  static SettingsFile Parse(const std::string& jsonText, const std::string& pathForMessages);

  // A string field.
  std::string Text(const std::string& field);
  // A true/false field.
  bool Flag(const std::string& field);
  // A number of seconds from 0 to `most` (whole seconds; above 0 without zeroAllowed).
  // A wait of days is a typo, not a setting.
  double Seconds(const std::string& field, double most, bool zeroAllowed);

  // Notes a problem with a field's value (the owner's own check); the first one noted is
  // the one Finish reports.
  void Fail(const std::string& field, const std::string& what);

  // Throws SettingsError for a field no reader took, else for the first problem noted:
  // "<path>: field \"<name>\": <what>".
  void Finish() const;

  const std::string& path() const { return path_; }

 private:
  struct Value;
  SettingsFile() = default;
  const Value* Take(const std::string& field);

  std::string path_;
  std::map<std::string, std::shared_ptr<const Value>> fields_;
  std::vector<std::string> order_;  // the file's field names
  std::map<std::string, bool> taken_;
  std::string firstProblem_;
};

}  // namespace cp
