// The store's cipher: any stored text deciphers to something or comes back as it is,
// never crashes; Base64 reads only what it writes; and whatever is enciphered deciphers
// to itself.
#include "fuzz/fuzz_destek.h"
#include "persistence/Myprefs.h"
#include "platform/crypto.h"
#include "common/OyunAyarlari.h"
#include "platform/settings.h"

namespace {
std::string parola;  // the build's, from its settings
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cp::SettingsFile dosya = cp::SettingsFile::Load(std::string(CP_SOURCE_ASSETS) + "/settings.json");
  const OyunAyarlari s = OyunAyarlari::Oku(dosya);
  Myprefs::Bagla(nullptr, s.prefsPassword, s.prefsSalt);
  parola = s.prefsPassword;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string metin = fuzz::Metin(data, size);
  if (auto b = cp::crypto::Base64Decode(metin))
    if (cp::crypto::Base64Encode(*b) != metin) fuzz::Bozuk("Base64 took a text it would not write");
  (void)Myprefs::Decrypt(metin, parola);
  if (Myprefs::Decrypt(Myprefs::Encrypt(metin, parola), parola) != metin) fuzz::Bozuk("a text does not decipher to itself");
  return 0;
}
