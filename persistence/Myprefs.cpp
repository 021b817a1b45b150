/*
 * Stores preferences as encrypted texts in a cp::PrefStore, keys as well as values. Numbers become
 * text first, and every write goes through SetString; reads fetch the raw text, decrypt it and
 * then parse it. Bagla must supply the store, password and salt before keyed access, which
 * otherwise throws. Encryption has no random part, so a key encrypts to the same text each time,
 * and lookups depend on that.
 */
#include "persistence/Myprefs.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "persistence/SayiMetni.h"
#include "platform/crypto.h"

namespace crypto = cp::crypto;

// Applies to both directions, so entries written in one mode are not found by key in the other.
bool Myprefs::useSecure = true;
std::string Myprefs::strPassword;
std::string Myprefs::strSalt;

namespace {

// Length of the configured salt and of the prefix on each encrypted text; another value would
// split texts already stored at the wrong byte.
constexpr std::size_t kSaltBytes = 19;

struct State {
  // Must stay declared before store, whose initializer reads it.
  std::unique_ptr<cp::PrefStore> own = cp::PrefStore::CreateInMemory();
  cp::PrefStore* store = own.get();
  bool pairSet = false;
  bool cacheOn = true;
  // Derived DES keys by (password, salt bytes). Decrypt derives from the prefix
  // stored in the text, so foreign texts could add entries: the map is bounded.
  std::map<std::string, crypto::Bytes> keys;
};

State& S() {
  static State state;
  return state;
}

crypto::Bytes DesKey(const std::string& password, const crypto::Bytes& salt) {
  State& s = S();
  auto derive = [&] { return crypto::Pbkdf2HmacSha1(crypto::Utf8Bytes(password), salt, Myprefs::Iterations, 8); };
  if (!s.cacheOn) return derive();
  // The length marks where the password ends: "ab" with "c" and "a" with "bc" would otherwise
  // share the id "abc".
  std::string id = std::to_string(password.size()) + ':' + password;
  id.append(salt.begin(), salt.end());
  if (auto it = s.keys.find(id); it != s.keys.end()) return it->second;
  // Dropping everything costs only new derivations, since keys are returned by value and no caller
  // holds a reference into the map.
  if (s.keys.size() >= 64) s.keys.clear();
  return s.keys.emplace(std::move(id), derive()).first->second;
}

}  // namespace

cp::PrefStore& Myprefs::Store() { return *S().store; }

void Myprefs::Bagla(cp::PrefStore* store, const std::string& password, const std::string& salt) {
  // Checked before any state changes, so a throw leaves the earlier binding intact. A store passed
  // in stays owned by the caller and must outlive its use here; null selects a new, empty
  // in-memory store.
  if (salt.size() != kSaltBytes)
    throw std::invalid_argument("Myprefs::Bagla: the salt must be 19 bytes in UTF-8, got " +
                                std::to_string(salt.size()));
  State& s = S();
  if (store == nullptr) {
    s.own = cp::PrefStore::CreateInMemory();
    store = s.own.get();
  }
  s.store = store;
  strPassword = password;
  strSalt = salt;
  s.pairSet = true;
}

void Myprefs::Coz() {
  State& s = S();
  s.own = cp::PrefStore::CreateInMemory();
  s.store = s.own.get();
  s.pairSet = false;
  s.cacheOn = true;
  s.keys.clear();
  strPassword.clear();
  strSalt.clear();
  useSecure = true;
}

void Myprefs::KeyCache(bool on) {
  S().cacheOn = on;
  if (!on) S().keys.clear();
}

void Myprefs::CheckPasswordSet() {
  if (!S().pairSet) throw std::logic_error("Myprefs: no password and salt; call Myprefs::Bagla first");
}

bool Myprefs::Bagli() { return S().pairSet; }

std::vector<std::uint8_t> Myprefs::GetIV() { return crypto::Utf8Bytes(strSalt); }

std::string Myprefs::Encrypt(const std::string& strPlain, const std::string& password) {
  if (!useSecure) return strPlain;
  // Data faults return the input; a cipher library without DES is an installation
  // fault and throws rather than quietly storing plain text.
  {
    const crypto::Bytes salt = GetIV();
    // Before Bagla the salt is empty, so the text comes back unencrypted.
    if (salt.size() != kSaltBytes) return strPlain;
    const crypto::Bytes iv(salt.begin(), salt.begin() + 8);
    std::optional<crypto::Bytes> cipher = crypto::DesCbcEncrypt(DesKey(password, salt), iv, crypto::Utf8Bytes(strPlain));
    if (!cipher) return strPlain;
    // The salt leads the output so that Decrypt can derive the key and the IV, its first 8 bytes,
    // from the text alone.
    crypto::Bytes out = salt;
    out.insert(out.end(), cipher->begin(), cipher->end());
    return crypto::Base64Encode(out);
  }
}

std::string Myprefs::Decrypt(const std::string& strEncript, const std::string& password) {
  if (!useSecure) return strEncript;
  {
    std::optional<crypto::Bytes> data = crypto::Base64Decode(strEncript);
    // At least one cipher byte must follow the prefix: 27 decoded bytes split into 19 and 8, while
    // 19 or fewer return the input as it is.
    if (!data || data->size() <= kSaltBytes) return strEncript;
    // The text's own prefix is the salt; short texts keep the configured salt's tail.
    crypto::Bytes prefix = GetIV();
    // Makes room for the copy below even when the configured salt is empty.
    prefix.resize(kSaltBytes);
    std::copy(data->begin(), data->begin() + kSaltBytes, prefix.begin());
    const crypto::Bytes iv(prefix.begin(), prefix.begin() + 8);
    const crypto::Bytes cipher(data->begin() + kSaltBytes, data->end());
    std::optional<crypto::Bytes> plain = crypto::DesCbcDecrypt(DesKey(password, prefix), iv, cipher);
    if (!plain) return strEncript;
    // Bytes are kept as they are; the text is UTF-8 when it was written by Encrypt.
    return std::string(plain->begin(), plain->end());
  }
}

void Myprefs::SetString(const std::string& key, const std::string& value) {
  CheckPasswordSet();
  Store().SetString(Encrypt(key, strPassword), Encrypt(value, strPassword));
}

void Myprefs::SetInt(const std::string& key, int value) { SetString(key, sayi::Yaz(value)); }

void Myprefs::SetFloat(const std::string& key, float value) { SetString(key, sayi::Yaz(value)); }

std::string Myprefs::GetRowString(const std::string& key) {
  CheckPasswordSet();
  return Store().GetString(Encrypt(key, strPassword));
}

std::string Myprefs::GetRowString(const std::string& key, const std::string& defaultValue) {
  CheckPasswordSet();
  std::optional<std::string> v = Store().Find(Encrypt(key, strPassword));
  // The default is encrypted too, so GetString can decrypt either result the same way.
  return v ? *v : Encrypt(defaultValue, strPassword);
}

std::string Myprefs::GetString(const std::string& key) { return Decrypt(GetRowString(key), strPassword); }

std::string Myprefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Decrypt(GetRowString(key, defaultValue), strPassword);
}

int Myprefs::GetInt(const std::string& key) { return GetInt(key, 0, false); }

int Myprefs::GetInt(const std::string& key, int defaultValue, bool /*isDecrypt*/) {
  // The default covers text that does not parse as well as an absent key; the flag has no effect.
  return sayi::TamsayiOku(GetString(key)).value_or(defaultValue);
}

float Myprefs::GetFloat(const std::string& key) { return GetFloat(key, 0.0f, false); }

float Myprefs::GetFloat(const std::string& key, float defaultValue, bool /*isDecrypt*/) {
  return sayi::OndalikOku(GetString(key)).value_or(defaultValue);
}

bool Myprefs::HasKey(const std::string& key) {
  CheckPasswordSet();
  return Store().HasKey(Encrypt(key, strPassword));
}

void Myprefs::DeleteAll() { Store().DeleteAll(); }

void Myprefs::DeleteKey(const std::string& key) {
  CheckPasswordSet();
  Store().DeleteKey(Encrypt(key, strPassword));
}

void Myprefs::Save() {
  CheckPasswordSet();
  Store().Save();
}

cp::PrefStoreStatus Myprefs::Durum() { return Store().Status(); }

// Keeps the store bound at this moment, so the batch ends on the same one even if Bagla switches
// stores meanwhile; that store must outlive this object.
Myprefs::Toplu::Toplu() : store_(&Store()) { store_->BeginBatch(); }

Myprefs::Toplu::~Toplu() { Bitir(); }

bool Myprefs::Toplu::Bitir() {
  if (!acik_) return store_->Status().pending == 0;
  // Cleared first so that EndBatch runs once: after an explicit Bitir, the destructor only reads
  // the status.
  acik_ = false;
  return store_->EndBatch();
}
