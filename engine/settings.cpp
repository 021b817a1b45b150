// Reads assets/settings.json. Every field is required and typed; nothing falls
// back to a built-in value, so a broken file is reported instead of half-used.
#include "platform/settings.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/json.h"

namespace cp {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) {
  throw SettingsError(path + ": field \"" + field + "\": " + what);
}

bool IsLowerAsciiOrDigit(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Lower-case letters that take two bytes in UTF-8, from Latin-1 Supplement and
// Latin Extended-A (which covers ç ğ ı ö ş ü and the other European letters).
bool IsTwoByteLowerLetter(unsigned cp) {
  if (cp >= 0xDF && cp <= 0xFF) return cp != 0xF7;  // ß..ÿ without ÷
  if (cp >= 0x100 && cp <= 0x137) return cp % 2 == 1;
  if (cp == 0x138) return true;  // ĸ
  if (cp >= 0x139 && cp <= 0x148) return cp % 2 == 0;
  if (cp == 0x149) return true;  // ŉ
  if (cp >= 0x14A && cp <= 0x177) return cp % 2 == 1;
  if (cp >= 0x179 && cp <= 0x17E) return cp % 2 == 0;
  return cp == 0x17F;  // ſ
}

void CheckPassword(const std::string& path, const std::string& v) {
  if (v.size() != 19) Fail(path, "prefsPassword", "expected 19 characters, found " + std::to_string(v.size()) + " bytes");
  for (unsigned char c : v)
    if (!IsLowerAsciiOrDigit(c)) Fail(path, "prefsPassword", "expected only lower-case ASCII letters and digits");
}

void CheckSalt(const std::string& path, const std::string& v) {
  const std::string form =
      "expected 18 characters (19 bytes in UTF-8): lower-case ASCII letters and digits and exactly one "
      "two-byte lower-case letter such as \"ş\"";
  if (v.size() != 19) Fail(path, "prefsSalt", form + ", found " + std::to_string(v.size()) + " bytes");
  int twoByte = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (IsLowerAsciiOrDigit(c)) continue;
    if ((c & 0xE0) == 0xC0 && i + 1 < v.size() && (static_cast<unsigned char>(v[i + 1]) & 0xC0) == 0x80) {
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(v[i + 1]) & 0x3Fu);
      if (IsTwoByteLowerLetter(cp)) {
        ++twoByte;
        ++i;
        continue;
      }
    }
    Fail(path, "prefsSalt", form + "; byte " + std::to_string(i) + " does not fit");
  }
  if (twoByte != 1) Fail(path, "prefsSalt", form + ", found " + std::to_string(twoByte) + " two-byte letters");
}

void CheckUrl(const std::string& path, const std::string& field, const std::string& v) {
  if (v.rfind("https://", 0) != 0 || v.size() <= 8) Fail(path, field, "expected an https:// address");
}

void CheckNonEmpty(const std::string& path, const std::string& field, const std::string& v) {
  if (v.empty()) Fail(path, field, "must not be empty");
}

struct Field {
  const char* name;
  std::function<void(const json&, Settings&, const std::string&)> read;
};

Field Text(const char* name, std::string Settings::*member,
           void (*check)(const std::string&, const std::string&, const std::string&)) {
  return {name, [name, member, check](const json& j, Settings& s, const std::string& path) {
            if (!j.is_string()) Fail(path, name, "expected a string");
            s.*member = j.get<std::string>();
            check(path, name, s.*member);
          }};
}

// Seconds of game time from `lo` to `hi`; a clip or a wait of days is a typo, not a
// setting. With `zeroAllowed` false, 0 itself is refused too.
Field Seconds(const char* name, double Settings::*member, double hi, bool zeroAllowed) {
  return {name, [name, member, hi, zeroAllowed](const json& j, Settings& s, const std::string& path) {
            const auto v = JsonNumber(j, 0, hi);
            if (!v || (!zeroAllowed && *v == 0))
              Fail(path, name,
                   "expected a number of seconds " + std::string(zeroAllowed ? "from 0" : "above 0") + " to " +
                       std::to_string(static_cast<int>(hi)) + ", not " + JsonFound(j));
            s.*member = *v;
          }};
}

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"prefsPassword",
       [](const json& j, Settings& s, const std::string& path) {
         if (!j.is_string()) Fail(path, "prefsPassword", "expected a string");
         s.prefsPassword = j.get<std::string>();
         CheckPassword(path, s.prefsPassword);
       }},
      {"prefsSalt",
       [](const json& j, Settings& s, const std::string& path) {
         if (!j.is_string()) Fail(path, "prefsSalt", "expected a string");
         s.prefsSalt = j.get<std::string>();
         CheckSalt(path, s.prefsSalt);
       }},
      Text("adAppId", &Settings::adAppId, CheckNonEmpty),
      Text("adRewardedUnitId", &Settings::adRewardedUnitId, CheckNonEmpty),
      {"adLoadsFail",
       [](const json& j, Settings& s, const std::string& path) {
         if (!j.is_boolean()) Fail(path, "adLoadsFail", "expected true or false");
         s.adLoadsFail = j.get<bool>();
       }},
      Seconds("adLoadDelaySeconds", &Settings::adLoadDelaySeconds, 60, true),
      Seconds("adVideoSeconds", &Settings::adVideoSeconds, 120, false),
      Text("leaderboardUstaOfrler", &Settings::leaderboardUstaOfrler, CheckNonEmpty),
      Text("eventOynananBlm", &Settings::eventOynananBlm, CheckNonEmpty),
      Text("eventBaarlPark", &Settings::eventBaarlPark, CheckNonEmpty),
      Text("eventBaarszPark", &Settings::eventBaarszPark, CheckNonEmpty),
      Text("privacyPolicyUrl", &Settings::privacyPolicyUrl, CheckUrl),
      Text("storePageUrl", &Settings::storePageUrl, CheckUrl),
  };
  return fields;
}

}  // namespace

Settings Settings::Parse(const std::string& jsonText, const std::string& pathForMessages) {
  const std::string& path = pathForMessages;
  json doc;
  try {
    doc = ParseJson(jsonText);
  } catch (const JsonError& e) {
    throw SettingsError(path + ": " + e.what());
  }
  if (!doc.is_object()) throw SettingsError(path + ": expected a JSON object at the top level");

  std::map<std::string, const Field*> known;
  for (const Field& f : Fields()) known[f.name] = &f;
  // An unknown name is almost always a misspelt one; say so rather than ignore it.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!known.count(it.key())) Fail(path, it.key(), "unknown field");

  Settings s;
  for (const Field& f : Fields()) {
    auto it = doc.find(f.name);
    if (it == doc.end()) Fail(path, f.name, "missing");
    f.read(*it, s, path);
  }
  return s;
}

Settings Settings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(path + ": cannot open the file: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SettingsError(path + ": cannot read the file");
  return Parse(text.str(), path);
}

}  // namespace cp
