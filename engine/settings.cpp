// Reads a settings file: one JSON object whose fields the file's owners read by name.
// Nothing falls back to a built-in value; every problem names the file and the field.
#include "platform/settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/json.h"

namespace cp {

// A field's value as it stands in the file.
struct SettingsFile::Value {
  nlohmann::json json;
};

SettingsFile SettingsFile::Parse(const std::string& jsonText, const std::string& pathForMessages) {
  nlohmann::json doc;
  try {
    doc = ParseJson(jsonText);
  } catch (const JsonError& e) {
    throw SettingsError(pathForMessages + ": " + e.what());
  }
  if (!doc.is_object()) throw SettingsError(pathForMessages + ": expected a JSON object at the top level");

  SettingsFile file;
  file.path_ = pathForMessages;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    file.fields_[it.key()] = std::make_shared<const Value>(Value{it.value()});
    file.order_.push_back(it.key());
  }
  return file;
}

SettingsFile SettingsFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(path + ": cannot open the file: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SettingsError(path + ": cannot read the file");
  return Parse(text.str(), path);
}

const SettingsFile::Value* SettingsFile::Take(const std::string& field) {
  taken_[field] = true;
  auto it = fields_.find(field);
  if (it == fields_.end()) {
    Fail(field, "missing");
    return nullptr;
  }
  return it->second.get();
}

std::string SettingsFile::Text(const std::string& field) {
  const Value* v = Take(field);
  if (!v) return {};
  if (!v->json.is_string()) {
    Fail(field, "expected a string");
    return {};
  }
  return v->json.get<std::string>();
}

bool SettingsFile::Flag(const std::string& field) {
  const Value* v = Take(field);
  if (!v) return false;
  if (!v->json.is_boolean()) {
    Fail(field, "expected true or false");
    return false;
  }
  return v->json.get<bool>();
}

double SettingsFile::Seconds(const std::string& field, double most, bool zeroAllowed) {
  const Value* v = Take(field);
  if (!v) return 0;
  const auto s = JsonNumber(v->json, 0, most);
  if (!s || (!zeroAllowed && *s == 0)) {
    Fail(field, "expected a number of seconds " + std::string(zeroAllowed ? "from 0" : "above 0") + " to " +
                    std::to_string(static_cast<int>(most)) + ", not " + JsonFound(v->json));
    return 0;
  }
  return *s;
}

void SettingsFile::Fail(const std::string& field, const std::string& what) {
  if (firstProblem_.empty()) firstProblem_ = path_ + ": field \"" + field + "\": " + what;
}

void SettingsFile::Finish() const {
  // An unknown name is almost always a misspelt one; say so rather than ignore it.
  for (const std::string& name : order_)
    if (!taken_.count(name)) throw SettingsError(path_ + ": field \"" + name + "\": unknown field");
  if (!firstProblem_.empty()) throw SettingsError(firstProblem_);
}

}  // namespace cp
