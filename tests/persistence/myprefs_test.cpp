// Myprefs over an in-memory store: the behaviour callers rely on, case by case.
#include "persistence/Myprefs.h"

#include <gtest/gtest.h>

#include <functional>

#include "persistence/KayitAnahtarlari.h"
#include "platform/crypto.h"
#include "support/prefs_support.h"

namespace {

using cp::test::GameSettings;
using cp::test::MemoryPrefs;

// Pins down what callers of Myprefs may rely on, looking both at the values it returns and at the
// raw rows beneath it. Enc gives the cipher text of a string under the game's password, which is
// also the store key of an entry, so a case can inspect or plant rows behind the back of Myprefs.
// Most behaviour sits in a table of cases that one test runs, each on a new MemoryPrefs. The tests
// after it change or drop the binding of Myprefs, whose settings are static and so shared by them
// all, and the last one fixes the spelling of the record keys.
std::string Enc(const std::string& s) { return Myprefs::Encrypt(s, GameSettings().prefsPassword); }

// The name labels a failure through SCOPED_TRACE. The function gets the raw store under Myprefs,
// so it can compare the two views of one entry.
struct EdgeCase {
  const char* name;
  std::function<void(cp::PrefStore&)> run;
};

const EdgeCase kEdgeCases[] = {
    {"absent key reads as empty, 0, 0.0 or the given default",
     [](cp::PrefStore&) {
       const std::string k = kayit::kKupa;
       EXPECT_EQ(Myprefs::GetString(k), "");
       EXPECT_EQ(Myprefs::GetInt(k), 0);
       EXPECT_EQ(Myprefs::GetFloat(k), 0.0f);
       EXPECT_EQ(Myprefs::GetString(k, "varsayilan"), "varsayilan");
       EXPECT_EQ(Myprefs::GetInt(k, 7, true), 7);
       EXPECT_EQ(Myprefs::GetInt(k, 7, false), 7);
       EXPECT_EQ(Myprefs::GetFloat(k, 2.5f, true), 2.5f);
       EXPECT_FALSE(Myprefs::HasKey(k));
       EXPECT_EQ(Myprefs::GetRowString(k), "");
       // The row getter deals in cipher text, so a given default comes back enciphered too, while
       // the plain default above stays an empty string.
       EXPECT_EQ(Myprefs::GetRowString(k, "x"), Enc("x"));
     }},
    {"empty string is stored as a 36-character text and is present",
     [](cp::PrefStore& store) {
       Myprefs::SetString("bos", "");
       EXPECT_EQ(Myprefs::GetRowString("bos").size(), 36u);
       EXPECT_EQ(store.GetString(Enc("bos")).size(), 36u);
       EXPECT_EQ(Myprefs::GetString("bos"), "");
       // Present but empty is not absent: the default must not replace a stored empty string.
       EXPECT_EQ(Myprefs::GetString("bos", "varsayilan"), "");
       EXPECT_TRUE(Myprefs::HasKey("bos"));
     }},
    {"a float text is not an integer text",
     [](cp::PrefStore&) {
       Myprefs::SetFloat("s:g1b1", 12.5f);
       EXPECT_EQ(Myprefs::GetString("s:g1b1"), "12.5");
       EXPECT_EQ(Myprefs::GetInt("s:g1b1"), 0);
       // A text that is no integer gives the caller's default, just as an absent key does.
       EXPECT_EQ(Myprefs::GetInt("s:g1b1", -1, false), -1);
       EXPECT_EQ(Myprefs::GetFloat("s:g1b1"), 12.5f);
     }},
    {"integers round-trip, negative and extreme",
     [](cp::PrefStore&) {
       // The smallest int is written as a subtraction because 2147483648 does not fit an int
       // literal.
       for (int v : {0, 1, -5, 2147483647, -2147483647 - 1}) {
         Myprefs::SetInt("n", v);
         EXPECT_EQ(Myprefs::GetString("n"), std::to_string(v));
         EXPECT_EQ(Myprefs::GetInt("n"), v);
       }
     }},
    {"store keys are deterministic and distinct, values overwrite",
     [](cp::PrefStore& store) {
       Myprefs::SetInt("d:g1b1", 1);
       Myprefs::SetInt("d:g1b2", 4);
       Myprefs::SetInt("d:g1b1", 3);
       auto rows = store.All();
       // Three writes leave two rows because the same key enciphers to the same text each time, so
       // the third write lands on the first row. A cipher text that varied per call would add a
       // row and make entries impossible to find.
       ASSERT_EQ(rows.size(), 2u);
       EXPECT_EQ(Enc("d:g1b1"), Enc("d:g1b1"));
       EXPECT_NE(Enc("d:g1b1"), Enc("d:g1b2"));
       EXPECT_TRUE(store.HasKey(Enc("d:g1b1")));
       EXPECT_TRUE(store.HasKey(Enc("d:g1b2")));
       EXPECT_FALSE(store.HasKey("d:g1b1"));  // nothing is stored in plain text
       EXPECT_EQ(Myprefs::GetInt("d:g1b1"), 3);
     }},
    {"a stored value that is not our cipher text comes back unchanged",
     [](cp::PrefStore& store) {
       // Looking like base64 is not enough to count as cipher text: "AAAA" has a valid form and
       // still comes back as it is.
       for (const std::string raw : {"0", "not base64", "AAAA", "kupa", "Zm9vYmFy"}) {
         store.SetString(Enc("ham"), raw);
         EXPECT_EQ(Myprefs::GetString("ham"), raw);
       }
       store.SetString(Enc("ham"), "0");
       EXPECT_EQ(Myprefs::GetInt("ham"), 0);
       // The integer reader parses whatever the string reader hands back, so a plain number under
       // an enciphered key still counts.
       store.SetString(Enc("ham"), "42");
       EXPECT_EQ(Myprefs::GetInt("ham"), 42);
     }},
    {"a comma-decimal float text reads with the comma as the decimal point",
     [](cp::PrefStore& store) {
       // The text is planted directly because SetFloat writes a decimal point and could not
       // produce this form.
       store.SetString(Enc("s:g1b2"), Enc("12,5"));
       EXPECT_EQ(Myprefs::GetFloat("s:g1b2"), 12.5f);
       Myprefs::SetFloat("s:g1b2", 12.5f);  // and it is rewritten in the invariant form
       EXPECT_EQ(Myprefs::GetString("s:g1b2"), "12.5");
     }},
    {"Unicode text round-trips",
     [](cp::PrefStore&) {
       Myprefs::SetString("Dil", "türkçe ğüşıöç İĞÜŞ");
       EXPECT_EQ(Myprefs::GetString("Dil"), "türkçe ğüşıöç İĞÜŞ");
       // Keys pass through the cipher as well, so they need the same care with multi-byte
       // characters as values.
       Myprefs::SetString("anahtar ş", "x");
       EXPECT_EQ(Myprefs::GetString("anahtar ş"), "x");
     }},
    {"DeleteKey removes what SetString wrote; DeleteAll empties the store",
     [](cp::PrefStore& store) {
       Myprefs::SetInt("kupa", 10);
       Myprefs::SetInt("all_topy", 3);
       Myprefs::DeleteKey("kupa");
       EXPECT_FALSE(Myprefs::HasKey("kupa"));
       EXPECT_EQ(Myprefs::GetInt("kupa"), 0);
       EXPECT_EQ(Myprefs::GetInt("all_topy"), 3);
       Myprefs::DeleteAll();
       EXPECT_TRUE(store.All().empty());
     }},
    {"useSecure false stores plain text, which reads back when secure again",
     [](cp::PrefStore& store) {
       // The flag governs keys as well as values, so the row now sits under the plain name.
       Myprefs::useSecure = false;
       Myprefs::SetInt("kupa", 120);
       EXPECT_EQ(store.GetString("kupa"), "120");
       EXPECT_EQ(Myprefs::GetInt("kupa"), 120);
       Myprefs::useSecure = true;
       EXPECT_FALSE(Myprefs::HasKey("kupa"));  // the plain key is not the enciphered key
       // Decrypt returns a text it does not recognise unchanged, which lets values stored in plain
       // form still be read.
       EXPECT_EQ(Myprefs::Decrypt("120", GameSettings().prefsPassword), "120");
     }},
    {"the key cache does not change any text",
     [](cp::PrefStore&) {
       const std::string cached = Enc("d:g2b7");
       Myprefs::KeyCache(false);
       EXPECT_EQ(Enc("d:g2b7"), cached);
       // Written with the cache off and read with it on: the entry is found only if both ways give
       // the same store key.
       Myprefs::SetInt("d:g2b7", 2);
       Myprefs::KeyCache(true);
       EXPECT_EQ(Myprefs::GetInt("d:g2b7"), 2);
     }},
    {"GetIV is the salt's 19 bytes, a fresh array each call",
     [](cp::PrefStore&) {
       auto iv = Myprefs::GetIV();
       ASSERT_EQ(iv.size(), 19u);
       EXPECT_EQ(std::string(iv.begin(), iv.end()), GameSettings().prefsSalt);
       // Flipping all bits guarantees a different byte, so the next line would notice if the
       // caller's array shared storage with the configured salt.
       iv[0] ^= 0xFF;
       EXPECT_EQ(Myprefs::GetIV()[0], static_cast<std::uint8_t>(GameSettings().prefsSalt[0]));
     }},
};

TEST(Myprefs, EdgeCases) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    MemoryPrefs prefs;
    c.run(prefs.store());
  }
}

TEST(Myprefs, OtherCipherPairDoesNotFindEntriesButDecryptUsesTheStoredPrefix) {
  MemoryPrefs prefs;
  Myprefs::SetInt("kupa", 75);
  // Made under the first pair, before the binding changes, so that its prefix carries the first
  // salt.
  const std::string text = Enc("merhaba");
  const std::string password = GameSettings().prefsPassword;
  // This salt also has 19 bytes: 17 ASCII characters and one letter that takes two bytes in UTF-8.
  // The length is counted in bytes, not characters.
  Myprefs::Bagla(&prefs.store(), password, "a1b2c3d4e5f6g7h8iğ");
  // The row is still in the store, but the key now enciphers to another text and the look-up
  // misses it.
  EXPECT_FALSE(Myprefs::HasKey("kupa"));
  EXPECT_EQ(Myprefs::GetInt("kupa"), 0);
  // Decrypt derives from the text's own 19-byte prefix, not the configured salt.
  EXPECT_EQ(Myprefs::Decrypt(text, password), "merhaba");
  // Here the salt is the first one again and only the password differs, which shows that each half
  // of the pair affects the store key.
  Myprefs::Bagla(&prefs.store(), "another9password999", GameSettings().prefsSalt);
  EXPECT_FALSE(Myprefs::HasKey("kupa"));
}

TEST(Myprefs, UseWithoutCipherPairIsAProgrammingError) {
  Myprefs::Coz();
  EXPECT_THROW(Myprefs::SetInt("kupa", 1), std::logic_error);
  EXPECT_THROW(Myprefs::GetInt("kupa"), std::logic_error);
  EXPECT_THROW(Myprefs::HasKey("kupa"), std::logic_error);
  // invalid_argument is itself a kind of logic_error, so this check is narrower than the three
  // above.
  EXPECT_THROW(Myprefs::Bagla(nullptr, "p", "short salt"), std::invalid_argument);
}

TEST(Myprefs, CozForgetsEverything) {
  {
    MemoryPrefs prefs;
    Myprefs::useSecure = false;
    // Both switches are left off on purpose when the scope ends, so that the checks below see
    // whether unbinding restores the defaults.
    Myprefs::KeyCache(false);
  }
  EXPECT_TRUE(Myprefs::useSecure);
  MemoryPrefs prefs;
  Myprefs::SetInt("kupa", 5);
  EXPECT_EQ(prefs.store().All().size(), 1u);
  // An enciphered key in the row proves that secure mode really is in effect again, not just that
  // the flag reads true.
  EXPECT_EQ(prefs.store().All()[0].first, Enc("kupa"));
}

TEST(RecordKeys, SpellTheStoredNames) {
  EXPECT_EQ(kayit::BolumDurumu(1, 3), "d:g1b3");
  EXPECT_EQ(kayit::BolumDurumu(2, 10), "d:g2b10");
  EXPECT_EQ(kayit::EnIyiSure(1, 1), "s:g1b1");
  EXPECT_EQ(kayit::GorevYildiz(2), "g2_topy");
  // Entries are found by the exact key text, so changing one of these spellings would make values
  // already stored under it read as absent.
  const std::pair<const char*, const char*> fixed[] = {
      {kayit::kTumYildiz, "all_topy"},   {kayit::kKupa, "kupa"},       {kayit::kAyarSes, "ayar_ses"},
      {kayit::kAyarMuzik, "ayar_muzik"}, {kayit::kAyarNvg, "ayar_nvg"}, {kayit::kAyarKalite, "ayar_kalite"},
      {kayit::kDil, "Dil"},              {kayit::kReklamOdulu, "ad_reward"}, {kayit::kPuanlama, "puanlama"},
      {kayit::kParkYenidenOyna, "park_yenidenoyna"},
  };
  for (auto [key, text] : fixed) EXPECT_STREQ(key, text);
  // Statuses are stored as bare numbers, so renumbering them would change the meaning of existing
  // records.
  EXPECT_EQ(kayit::kDurumAcik, 0);
  EXPECT_EQ(kayit::kDurumKilitli, 4);
}

}  // namespace
