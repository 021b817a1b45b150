// Reads a settings file: one JSON object whose fields the file's owners read by name.
// Nothing falls back to a built-in value; every problem names the file and the field.
#include "platform/settings.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace cp {

// A field's value as it stands in the file: only the kinds a reader can ask for.
struct SettingsFile::Value {
  enum class Kind { kText, kFlag, kNumber, kOther } kind = Kind::kOther;
  std::string text;
  bool flag = false;
  double number = 0;
};

SettingsFile SettingsFile::Parse(const std::string& jsonText, const std::string& pathForMessages) {
  using nlohmann::ordered_json;
  ordered_json doc;
  try {
    doc = ordered_json::parse(jsonText);
  } catch (const ordered_json::parse_error& e) {
    throw SettingsError(pathForMessages + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw SettingsError(pathForMessages + ": expected a JSON object at the top level");

  SettingsFile file;
  file.path_ = pathForMessages;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto v = std::make_shared<Value>();
    const ordered_json& j = it.value();
    if (j.is_string()) {
      v->kind = Value::Kind::kText;
      v->text = j.get<std::string>();
    } else if (j.is_boolean()) {
      v->kind = Value::Kind::kFlag;
      v->flag = j.get<bool>();
    } else if (j.is_number()) {
      v->kind = Value::Kind::kNumber;
      v->number = j.get<double>();
    }
    file.fields_[it.key()] = std::move(v);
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
  if (v->kind != Value::Kind::kText) {
    Fail(field, "expected a string");
    return {};
  }
  return v->text;
}

bool SettingsFile::Flag(const std::string& field) {
  const Value* v = Take(field);
  if (!v) return false;
  if (v->kind != Value::Kind::kFlag) {
    Fail(field, "expected true or false");
    return false;
  }
  return v->flag;
}

double SettingsFile::Seconds(const std::string& field, bool zeroAllowed) {
  const Value* v = Take(field);
  if (!v) return 0;
  if (v->kind != Value::Kind::kNumber) {
    Fail(field, "expected a number of seconds");
    return 0;
  }
  const double s = v->number;
  if (!std::isfinite(s) || s < 0 || (!zeroAllowed && s == 0)) {
    Fail(field, zeroAllowed ? "expected a number of seconds >= 0" : "expected a number of seconds > 0");
    return 0;
  }
  return s;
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
