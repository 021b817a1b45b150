// The cipher layer and Myprefs' enciphered format against known answers made
// with the openssl command line (tests/fixtures/prefs_kat.txt), and a round trip
// through the openssl command line itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/crypto.h"
#include "support/prefs_support.h"
#include "temp_dir.h"

namespace {

using cp::crypto::Bytes;

// Checks the enciphered record from the bottom up: Base64 and DES-CBC alone, then the texts
// Myprefs makes with them, then a real store file undone by outside commands. The fixture tests
// read password, salt, key and text pairs from one file and bind Myprefs without a store, since
// they only encipher and decipher strings. Myprefs keeps its binding in static state, so each test
// that binds it also releases it. The hex helpers carry bytes to and from the fixture and the
// command line.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  // The bound drops a lone last digit, so "abc" gives the single byte 0xab. A pair such as "zz"
  // makes std::stoi throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string Hex(const Bytes& b) {
  std::string s;
  // Two digits and the terminating zero that snprintf writes.
  char buf[3];
  for (auto c : b) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    s += buf;
  }
  return s;
}

// The salt holds raw bytes, already turned back from hex, while the key stays as hex text for
// comparison.
struct Kat {
  std::string password;
  std::string salt;
  std::string keyHex;
  std::vector<std::pair<std::string, std::string>> entries;  // plain, base64
};

// A file that cannot be opened gives an empty Kat and no error here; the size checks in SetUp()
// catch it.
Kat LoadKat() {
  Kat kat;
  std::ifstream in(CP_TEST_FIXTURES "/prefs_kat.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string a, b;
    words >> a >> b;
    if (a == "password") kat.password = b;
    else if (a == "salt_hex") { Bytes s = FromHex(b); kat.salt.assign(s.begin(), s.end()); }
    else if (a == "key_hex") kat.keyHex = b;
    else {
      // A dash stands for the empty text, because reading by words cannot yield an empty one.
      Bytes p = a == "-" ? Bytes{} : FromHex(a);
      kat.entries.emplace_back(std::string(p.begin(), p.end()), b);
    }
  }
  return kat;
}

class CipherKat : public ::testing::Test {
 protected:
  void SetUp() override {
    kat_ = LoadKat();
    // A fatal failure in SetUp() keeps the test body from running, so the tests may rely on
    // entries[0] and on the 19-byte prefix.
    ASSERT_EQ(kat_.salt.size(), 19u);
    ASSERT_GE(kat_.entries.size(), 10u) << "fixture not found or unreadable";
    // Releases whatever an earlier test left bound before this password and salt go in.
    Myprefs::Coz();
    Myprefs::Bagla(nullptr, kat_.password, kat_.salt);
  }
  void TearDown() override { Myprefs::Coz(); }
  Kat kat_;
};

TEST_F(CipherKat, DerivedKeyMatchesOpenssl) {
  Bytes salt(kat_.salt.begin(), kat_.salt.end());
  // The 555 rounds and 8 key bytes are the same as in the openssl kdf command of the last test.
  EXPECT_EQ(Hex(cp::crypto::Pbkdf2HmacSha1(cp::crypto::Utf8Bytes(kat_.password), salt, 555, 8)), kat_.keyHex);
}

TEST_F(CipherKat, EncryptAndDecryptMatchFixtureWithAndWithoutKeyCache) {
  // The cache may only save time: both settings must give the same text. Comparing with a fixed
  // text also means that enciphering has no random part.
  for (bool cached : {true, false}) {
    Myprefs::KeyCache(cached);
    for (const auto& [plain, b64] : kat_.entries) {
      SCOPED_TRACE("plain \"" + plain + "\" cached " + std::to_string(cached));
      EXPECT_EQ(Myprefs::Encrypt(plain, kat_.password), b64);
      EXPECT_EQ(Myprefs::Decrypt(b64, kat_.password), plain);
      // Format: salt bytes, then 8 * (n / 8 + 1) cipher bytes.
      auto raw = cp::crypto::Base64Decode(b64);
      ASSERT_TRUE(raw);
      // Padding adds 1 to 8 bytes, so a text that fills its blocks gets one more: 8 bytes give 19
      // + 16 = 35, an empty text gives 19 + 8 = 27.
      EXPECT_EQ(raw->size(), 19 + 8 * (plain.size() / 8 + 1));
      EXPECT_EQ(std::string(raw->begin(), raw->begin() + 19), kat_.salt);
    }
  }
}

TEST_F(CipherKat, WrongPasswordOrDamagedTextComesBackUnchanged) {
  const std::string good = kat_.entries[0].second;
  std::string flipped = good;
  // Character 30 carries bits of bytes 22 and 23, which lie past the 19 salt bytes.
  flipped[30] = flipped[30] == 'A' ? 'B' : 'A';  // a cipher byte: padding check fails (almost surely)
  // Each text fails at a different step: no Base64 at all, too short for the prefix ("AAAA" is 3
  // bytes), or no whole cipher block after it (28 characters are 21 bytes, 2 past the salt).
  const std::string cases[] = {
      "0", "not base64!", "AAAA", good.substr(0, 28), good + "=", flipped,
      // Exactly the 19 prefix bytes and nothing after them.
      cp::crypto::Base64Encode(Bytes(kat_.salt.begin(), kat_.salt.end())),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    std::string back = Myprefs::Decrypt(text, kat_.password);
    if (text == flipped && back != text) continue;  // 1-in-256 chance the padding still checks out
    EXPECT_EQ(back, text);
  }
  // Only inequality is asked for, since a wrong key can by chance leave valid padding and give
  // garbage instead of the input.
  EXPECT_NE(Myprefs::Decrypt(good, "another-password-00"), kat_.entries[0].first);
}

TEST(Base64, StrictCanonicalDecoding) {
  struct Case {
    const char* text;
    bool valid;
    const char* hex;
  };
  // "Zg==" holds the values 25 and 32, whose first 8 bits are 0x66 and whose last 4 are zero.
  // "Zh==" ends in 33, so one of those spare bits is set and a second spelling of the same byte is
  // refused.
  const Case cases[] = {
      {"", true, ""},         {"Zg==", true, "66"},   {"Zm8=", true, "666f"}, {"Zm9v", true, "666f6f"},
      {"Zm9vYg==", true, "666f6f62"},                 {"+/+/", true, "fbffbf"},
      {"Zg=", false, ""},     {"Zg", false, ""},      {"Z===", false, ""},    {"====", false, ""},
      {"Zh==", false, ""},    // unused bits set
      {"Zm9=", false, ""},    // unused bits set
      {"Zg==Zg==", false, ""}, {"Zm 9v", false, ""},  {"Zm9v\n", false, ""}, {"Zm-_", false, ""},
      {"=Zm9", false, ""},    {"Zm=v", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = cp::crypto::Base64Decode(c.text);
    ASSERT_EQ(got.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(Hex(*got), c.hex);
      // Encoding the result must give the input again, so each byte string has one accepted text.
      EXPECT_EQ(cp::crypto::Base64Encode(*got), c.text);
    }
  }
}

TEST(DesCbc, RejectsBadLengthsAndPadding) {
  const Bytes key(8, 0x11), iv(8, 0x22);
  auto c = cp::crypto::DesCbcEncrypt(key, iv, cp::crypto::Utf8Bytes("abcdefgh"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->size(), 16u);
  EXPECT_FALSE(cp::crypto::DesCbcDecrypt(key, iv, Bytes(c->begin(), c->begin() + 15)));
  EXPECT_FALSE(cp::crypto::DesCbcDecrypt(key, iv, Bytes{}));
  EXPECT_FALSE(cp::crypto::DesCbcEncrypt(Bytes(7, 1), iv, Bytes{}));
  // Key parity is ignored: flipping only the low (parity) bits gives the same cipher.
  Bytes parityFlipped = key;
  for (auto& b : parityFlipped) b ^= 0x01;
  EXPECT_EQ(cp::crypto::DesCbcEncrypt(parityFlipped, iv, cp::crypto::Utf8Bytes("abcdefgh")), c);
}

// ---- Round trip through a second implementation: the openssl command line ----

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // A shell that cannot be started looks like a command without output, so callers have to check
  // the text they get.
  if (p == nullptr) return out;
  char buf[512];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(OpensslCli, DeciphersWhatMyprefsStored) {
  // rfind with position 0 tests only the start of the version line.
  if (Shell("openssl version 2>/dev/null").rfind("OpenSSL 3", 0) != 0) GTEST_SKIP() << "no OpenSSL 3 command line";
  const OyunAyarlari& s = cp::test::GameSettings();
  cp::test::TempDir dir;
  const std::string value = "Türkçe ağaç, şişe: 1234567890";
  {
    auto store = cp::PrefStore::OpenSqlite(dir.str());
    Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
    Myprefs::SetString(std::string(kayit::kDil), value);
    // Myprefs lets go of the store before the block destroys it. The store is then opened anew, so
    // the rows come from the file.
    Myprefs::Coz();
  }
  auto store = cp::PrefStore::OpenSqlite(dir.str());
  auto rows = store->All();
  ASSERT_EQ(rows.size(), 1u);

  const std::string saltHex = Hex(cp::crypto::Utf8Bytes(s.prefsSalt));
  std::string key = Shell("openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:" + s.prefsPassword +
                        " -kdfopt hexsalt:" + saltHex + " -kdfopt iter:555 PBKDF2");
  // The tool prints the key as pairs with colons between them. Keeping the hex digits in lower
  // case leaves 16 for the 8 key bytes.
  std::string keyHex;
  for (char c : key)
    if (std::isxdigit(static_cast<unsigned char>(c))) keyHex += static_cast<char>(std::tolower(c));
  ASSERT_EQ(keyHex.size(), 16u) << key;

  auto decipher = [&](const std::string& b64) {
    const std::string file = dir / "text.b64";
    // The text goes through a file; tail counts from 1, so +20 skips exactly 19 bytes. Single DES
    // sits in the legacy provider of OpenSSL 3, which is why both providers are named.
    cp::test::WriteFile(file, b64);
    // The first 19 bytes are the salt; the IV is its first 8.
    return Shell("openssl base64 -d -A -in '" + file + "' | tail -c +20 | openssl enc -d -des-cbc -K " + keyHex +
               " -iv " + saltHex.substr(0, 16) + " -provider legacy -provider default");
  };
  // The row's key is enciphered in the same way as its value.
  EXPECT_EQ(decipher(rows[0].first), std::string(kayit::kDil));
  EXPECT_EQ(decipher(rows[0].second), value);
}

}  // namespace
