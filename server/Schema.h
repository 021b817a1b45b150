#pragma once
// Checks of request bodies: each body is one JSON object whose fields are all known,
// of the right type and within their bounds. A body that fails is refused with the
// first problem found, naming the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cps {

struct FieldRule {
  enum class Type { Integer, Number, String, Boolean, Object };
  std::string name;
  Type type = Type::String;
  bool required = true;
  double min = 0;             // numbers: the least value; strings: the least length
  double max = 0;             // numbers: the greatest value; strings: the greatest length in bytes
  std::size_t maxMembers = 0;  // objects: the most members, each a string of at most `max` bytes
};

// Parses `body` and checks it against `rules`; on failure `why` says what is wrong and
// nullopt comes back.
std::optional<nlohmann::json> CheckBody(const std::string& body, const std::vector<FieldRule>& rules, std::string& why);

// The bodies the server takes: a score submission, a cloud save, a display name.
const std::vector<FieldRule>& SubmitBody();
const std::vector<FieldRule>& SaveBody();
const std::vector<FieldRule>& NameBody();

}  // namespace cps
