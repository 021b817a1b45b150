#include "common/OyunAyarlari.h"

#include "platform/scene.h"

namespace {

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

// The cipher takes the password's UTF-8 bytes as they are; 19 of them, all plain.
void CheckPassword(cp::SettingsFile& file, const std::string& v) {
  if (v.size() != 19) {
    file.Fail("prefsPassword", "expected 19 characters, found " + std::to_string(v.size()) + " bytes");
    return;
  }
  for (unsigned char c : v)
    if (!IsLowerAsciiOrDigit(c)) {
      file.Fail("prefsPassword", "expected only lower-case ASCII letters and digits");
      return;
    }
}

// The salt's 19 UTF-8 bytes are copied into every enciphered text and its first 8 are the
// cipher's IV, so its form is part of the stored data.
void CheckSalt(cp::SettingsFile& file, const std::string& v) {
  const std::string form =
      "expected 18 characters (19 bytes in UTF-8): lower-case ASCII letters and digits and exactly one "
      "two-byte lower-case letter such as \"ş\"";
  if (v.size() != 19) {
    file.Fail("prefsSalt", form + ", found " + std::to_string(v.size()) + " bytes");
    return;
  }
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
    file.Fail("prefsSalt", form + "; byte " + std::to_string(i) + " does not fit");
    return;
  }
  if (twoByte != 1) file.Fail("prefsSalt", form + ", found " + std::to_string(twoByte) + " two-byte letters");
}

std::string Id(cp::SettingsFile& file, const char* field) {
  std::string v = file.Text(field);
  if (v.empty()) file.Fail(field, "must not be empty");
  return v;
}

// The game opens these in the player's browser: only secure web pages.
std::string Address(cp::SettingsFile& file, const char* field) {
  std::string v = file.Text(field);
  if (v.rfind("https://", 0) != 0 || v.size() <= 8) file.Fail(field, "expected an https:// address");
  return v;
}

}  // namespace

OyunAyarlari OyunAyarlari::Oku(cp::SettingsFile& file) {
  OyunAyarlari a;
  a.prefsPassword = file.Text("prefsPassword");
  CheckPassword(file, a.prefsPassword);
  a.prefsSalt = file.Text("prefsSalt");
  CheckSalt(file, a.prefsSalt);
  a.adAppId = Id(file, "adAppId");
  a.adRewardedUnitId = Id(file, "adRewardedUnitId");
  a.gpgs.leaderboard_usta_ofrler = Id(file, "leaderboardUstaOfrler");
  a.gpgs.event_oynanan_blm = Id(file, "eventOynananBlm");
  a.gpgs.event_baarl_park = Id(file, "eventBaarlPark");
  a.gpgs.event_baarsz_park = Id(file, "eventBaarszPark");
  a.privacyPolicyUrl = Address(file, "privacyPolicyUrl");
  a.storePageUrl = Address(file, "storePageUrl");
  return a;
}

const OyunAyarlari& OyunAyarlari::Al(const cp::Engine& engine) {
  static const OyunAyarlari bos;
  const OyunAyarlari* a = engine.gameSettings<OyunAyarlari>();
  return a ? *a : bos;
}
