/*
 * Checks a JSON request body against a table of field rules. CheckBody parses the text, rejects
 * unknown fields, then walks the rules in order and passes each field present to CheckField. The
 * first problem ends the check, so an unknown field is reported ahead of a missing one. Handlers
 * may read required fields without further type tests once a body comes back.
 */
#include "server/Schema.h"

#include <cmath>

namespace cps {

namespace {

// The failing returns use the comma operator: `why` is assigned first, then false is returned. On
// success `why` is left untouched.
bool CheckField(const nlohmann::json& v, const FieldRule& r, std::string& why) {
  using T = FieldRule::Type;
  const std::string where = "field \"" + r.name + "\": ";
  switch (r.type) {
    case T::Integer:
      // A number written as 3.0 is parsed as floating point and refused here, even though its
      // value is whole.
      if (!v.is_number_integer()) return why = where + "expected a whole number", false;
      if (v.get<double>() < r.min || v.get<double>() > r.max)
        return why = where + "out of range", false;
      return true;
    case T::Number: {
      if (!v.is_number()) return why = where + "expected a number", false;
      const double d = v.get<double>();
      // NaN would pass both comparisons, so finiteness is tested separately.
      if (!std::isfinite(d) || d < r.min || d > r.max) return why = where + "out of range", false;
      return true;
    }
    case T::String: {
      if (!v.is_string()) return why = where + "expected a string", false;
      const auto n = static_cast<double>(v.get_ref<const std::string&>().size());
      if (n < r.min || n > r.max) return why = where + "length out of range", false;
      return true;
    }
    case T::Boolean:
      if (!v.is_boolean()) return why = where + "expected true or false", false;
      return true;
    case T::Object:
      if (!v.is_object()) return why = where + "expected an object", false;
      // For objects `maxMembers` caps the count and `max` the bytes of each member's string; `min`
      // plays no part.
      if (v.size() > r.maxMembers) return why = where + "too many members", false;
      for (const auto& [k, m] : v.items()) {
        if (k.empty() || k.size() > 64) return why = where + "a member name is empty or too long", false;
        if (!m.is_string() || m.get_ref<const std::string&>().size() > r.max)
          return why = where + "member \"" + k + "\" must be a string of at most " +
                       std::to_string(static_cast<long long>(r.max)) + " bytes", false;
      }
      return true;
  }
  // Reached only if `type` holds a value outside the enumeration, since each case returns.
  return false;
}

}  // namespace

std::optional<nlohmann::json> CheckBody(const std::string& body, const std::vector<FieldRule>& rules, std::string& why) {
  // The last argument turns exceptions off: bad text yields a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    why = "the body is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    why = "the body must be a JSON object";
    return std::nullopt;
  }
  for (const auto& [k, v] : j.items()) {
    bool known = false;
    for (const FieldRule& r : rules) known = known || r.name == k;
    if (!known) {
      why = "unknown field \"" + k + "\"";
      return std::nullopt;
    }
  }
  for (const FieldRule& r : rules) {
    auto it = j.find(r.name);
    if (it == j.end()) {
      if (r.required) {
        why = "field \"" + r.name + "\" is missing";
        return std::nullopt;
      }
      continue;
    }
    if (!CheckField(*it, r, why)) return std::nullopt;
  }
  return j;
}

using T = FieldRule::Type;

// Built once on the first call and shared by the request threads, hence const. Mission and level
// bounds are only a coarse filter; Submit asks the catalogue afterwards. The drive limit, 196608
// bytes, applies to the unescaped string, so the server's body limit must leave room for escapes
// and the other fields.
const std::vector<FieldRule>& SubmitBody() {
  static const std::vector<FieldRule> r{
      {"mission", T::Integer, true, 1, 9},
      {"level", T::Integer, true, 1, 99},
      {"stars", T::Integer, true, 0, 3},
      {"time", T::Number, true, 0, 36000},
      {"trophies", T::Integer, true, 0, 100000},
      {"drive", T::String, true, 1, 192 * 1024},
      {"game_version", T::String, true, 1, 32},
      {"catalogue", T::String, true, 1, 64},
      {"request_id", T::String, true, 8, 64},
  };
  return r;
}

// A record may have 512 members of up to 256 bytes each. The description is the one optional
// field, and PutSave supplies an empty string for it.
const std::vector<FieldRule>& SaveBody() {
  static const std::vector<FieldRule> r{
      {"backup", T::String, true, 0, 4096},
      {"record", T::Object, true, 0, 256, 512},
      {"play_seconds", T::Number, true, 0, 1e9},
      {"description", T::String, false, 0, 128},
  };
  return r;
}

// Only an outer bound in bytes; CheckDisplayName counts characters. Sixteen Turkish letters take
// 32 bytes, so 64 cuts off no acceptable name.
const std::vector<FieldRule>& NameBody() {
  static const std::vector<FieldRule> r{{"name", T::String, true, 1, 64}};
  return r;
}

}  // namespace cps
