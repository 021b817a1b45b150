#pragma once
// Myprefs: the game's only way to keep anything between runs. A static class over
// the engine's preference store that enciphers both the key and the value of
// every entry, so the store holds nothing but Base64 texts.
//
// Stored entry: store key = Encrypt(logical key), store value = Encrypt(value
// text). Encrypt is deterministic (fixed cipher key and IV), which is what makes
// look-ups work. Enciphered text, before Base64: the 19 UTF-8 bytes of the salt,
// then DES-CBC/PKCS#7 over the UTF-8 bytes of the plain text, with the key =
// the first 8 bytes of PBKDF2-HMAC-SHA1(password, salt, 555 iterations) and the
// IV = the first 8 salt bytes.
//
// Numbers are stored as text (see SayiMetni.h): written in the invariant form,
// read back in it (and in the comma-decimal form older data may carry). An
// absent key reads as the empty string, 0 or 0.0; so does a text that does not
// parse as a number. Encrypt and Decrypt never fail: on any failure they return
// their input unchanged.
//
// Writes never fail loudly: a value the disk refuses stays in force for the run
// and is written later (see platform/prefs.h); Durum() tells how things stand.
//
// Main thread only; no locks. The password and salt are build settings
// (assets/settings.json), handed in with Bagla.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs.h"

class Myprefs {
 public:
  // Encipher keys and values. When false both are stored as plain text.
  static bool useSecure;
  // Iteration count of the key derivation.
  static constexpr int Iterations = 555;

  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);

  // The stored, still enciphered value text; "" when absent.
  static std::string GetRowString(const std::string& key);
  // As above, but Encrypt(defaultValue) when absent.
  static std::string GetRowString(const std::string& key, const std::string& defaultValue);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static int GetInt(const std::string& key);
  // `isDecrypt` has no effect: values are always deciphered.
  static int GetInt(const std::string& key, int defaultValue, bool isDecrypt);
  static float GetFloat(const std::string& key);
  static float GetFloat(const std::string& key, float defaultValue, bool isDecrypt);
  static bool HasKey(const std::string& key);

  // Empties the whole store.
  static void DeleteAll();
  // Removes the entry that SetString(key, ...) wrote, that is the one under
  // Encrypt(key).
  static void DeleteKey(const std::string& key);
  // Asks the store to write now: pending changes that the disk refused are tried again.
  static void Save();
  // What the store has not managed to write and why, and the repairs it made; what
  // the on-screen store notice shows.
  static cp::PrefStoreStatus Durum();

  // Holds back the writes made while it lives and writes them in one store
  // transaction when it goes (or at Bitir): a result made of several values is on
  // disk whole or not at all, whenever the game is killed. Batches nest; the
  // outermost one writes. Reads see the held writes at once.
  class Toplu {
   public:
    Toplu();
    ~Toplu();
    Toplu(const Toplu&) = delete;
    Toplu& operator=(const Toplu&) = delete;
    // Writes now; true when nothing is pending afterwards. Once only.
    bool Bitir();

   private:
    cp::PrefStore* store_;
    bool acik_ = true;
  };

  static std::string Encrypt(const std::string& strPlain, const std::string& password);
  static std::string Decrypt(const std::string& strEncript, const std::string& password);
  // The UTF-8 bytes of the salt (19 bytes); a fresh array on every call.
  static std::vector<std::uint8_t> GetIV();
  // Makes sure the password and salt are set. Using the store before Bagla gave
  // them is a programming error: throws std::logic_error.
  static void CheckPasswordSet();
  // The password and salt are set: the store can be used. Scenes that also serve tools
  // without a store (the free drive) ask before they read a setting.
  static bool Bagli();

  // Attaches the store (nullptr: a fresh in-memory store) and the cipher pair.
  // The salt must be 19 bytes in UTF-8 (the stored format depends on it), else
  // std::invalid_argument. The store is not owned and must outlive the use.
  static void Bagla(cp::PrefStore* store, const std::string& password, const std::string& salt);
  // Detaches: back to a fresh in-memory store with no cipher pair, useSecure
  // true, the key cache emptied and switched on. Tests call it between cases.
  static void Coz();
  // Caching of derived cipher keys (by password and salt bytes); on by default.
  static void KeyCache(bool on);

 private:
  static cp::PrefStore& Store();

  static std::string strPassword;
  static std::string strSalt;
};
