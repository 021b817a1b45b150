// platform/crypto.h on OpenSSL 3 libcrypto. DES is only available from the legacy
// provider; we load it (with the default provider beside it) into a library
// context of our own, so nothing else in the process sees legacy algorithms.
#include "platform/crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <stdexcept>

namespace cp::crypto {
namespace {

// Holds the library context, both providers and the fetched cipher for as long as the object
// lives. Copying is deleted because two objects would release the same handles twice.
class DesContext {
 public:
  DesContext() {
    ctx_ = OSSL_LIB_CTX_new();
    if (ctx_ == nullptr) throw std::runtime_error("crypto: OSSL_LIB_CTX_new failed");
    legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");
    // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself, so
    // both are named.
    default_ = OSSL_PROVIDER_load(ctx_, "default");
    if (legacy_ != nullptr && default_ != nullptr) des_ = EVP_CIPHER_fetch(ctx_, "DES-CBC", nullptr);
    if (des_ == nullptr) {
      // A constructor that throws never reaches its destructor, so whatever was already loaded is
      // released here.
      Release();
      throw std::runtime_error("crypto: DES-CBC is not available (OpenSSL legacy provider missing?)");
    }
  }
  ~DesContext() { Release(); }
  DesContext(const DesContext&) = delete;
  DesContext& operator=(const DesContext&) = delete;

  const EVP_CIPHER* Des() const { return des_; }

 private:
  // Frees in reverse order of dependence: the cipher, then the providers, then the context they
  // were loaded into. The null checks let it run on a half-built object.
  void Release() {
    if (des_ != nullptr) EVP_CIPHER_free(des_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    if (ctx_ != nullptr) OSSL_LIB_CTX_free(ctx_);
    des_ = nullptr;
    default_ = legacy_ = nullptr;
    ctx_ = nullptr;
  }

  OSSL_LIB_CTX* ctx_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
  EVP_CIPHER* des_ = nullptr;
};

// Built on first use (thread-safe static); OpenSSL registers its own exit handler
// while this constructor runs, so our destructor runs before OpenSSL shuts down.
const DesContext& Context() {
  // If the constructor throws, the static stays unbuilt and the next call tries again.
  static DesContext context;
  return context;
}

// Runs DES-CBC with padding in either direction. A key or IV that is not 8 bytes gives nullopt, as
// does ciphertext that is empty or not whole blocks.
std::optional<Bytes> DesCbc(const Bytes& key, const Bytes& iv, const Bytes& in, bool encrypt) {
  if (key.size() != 8 || iv.size() != 8) return std::nullopt;
  if (!encrypt && (in.empty() || in.size() % 8 != 0)) return std::nullopt;
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  if (c == nullptr) return std::nullopt;
  // Padding adds 1 to 8 bytes, so one spare block is enough: 5 bytes encrypt to 8, and 8 bytes
  // encrypt to 16.
  Bytes out(in.size() + 8);
  int n1 = 0;
  int n2 = 0;
  // The steps must run in this order, and the first failure stops the chain. When decrypting, the
  // final step fails on bad padding, which a wrong key usually causes; a wrong key can still
  // produce valid padding by chance, so a result does not prove the key right.
  bool ok = EVP_CipherInit_ex2(c, Context().Des(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(c, 1) == 1 &&
            EVP_CipherUpdate(c, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
            EVP_CipherFinal_ex(c, out.data() + n1, &n2) == 1;
  // Freed before the result is tested, so success and failure both release it.
  EVP_CIPHER_CTX_free(c);
  if (!ok) return std::nullopt;
  // Cuts the buffer to the bytes written by the update and final steps together.
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. '=' also gives -1, which is how the decoder rejects misplaced padding.
int Sextet(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

}  // namespace

// Copies the bytes without checking or converting them, so a two-byte letter such as "ş" becomes
// two entries.
Bytes Utf8Bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The same four arguments give the same bytes, so changing the iteration count or salt changes the
// derived key. Failure throws here, while the DES functions return nullopt.
Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, std::size_t length) {
  Bytes out(length);
  // An empty password is legal in PBKDF2; OpenSSL wants a non-null pointer for it.
  static const unsigned char kEmpty = 0;
  const char* pass = password.empty() ? reinterpret_cast<const char*>(&kEmpty)
                                      : reinterpret_cast<const char*>(password.data());
  // The length passed is still 0, so the byte behind the pointer is not part of the salt.
  const unsigned char* saltPtr = salt.empty() ? &kEmpty : salt.data();
  if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltPtr, static_cast<int>(salt.size()),
                        iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1) {
    throw std::runtime_error("crypto: PBKDF2-HMAC-SHA1 failed");
  }
  return out;
}

std::optional<Bytes> DesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
  return DesCbc(key, iv, plain, true);
}

std::optional<Bytes> DesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
  return DesCbc(key, iv, cipher, false);
}

std::string Sha256Hex(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // The high half of each byte comes first: 0xA3 becomes "a3".
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

std::string Base64Encode(const Bytes& data) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: 4D 61 6E gives 19, 22,
    // 5, 46, written "TWFu".
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest == 1) {
    // A lone byte fills two characters, the second ending in four zero bits: 4D gives "TQ==".
    std::uint32_t v = data[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Strict and canonical: length a multiple of 4, alphabet characters only, '='
// only as the last one or two characters, and the unused bits before the
// padding zero (so every accepted text is exactly what Base64Encode writes).
std::optional<Bytes> Base64Decode(const std::string& text) {
  // Empty text passes and decodes to empty bytes, not to nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = (text[text.size() - 2] == '=') ? 2 : 1;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be short. In "T===" two characters count as data, and the second is
    // '=', so the text is refused.
    const std::size_t valid = last ? 4 - pad : 4;
    std::array<int, 4> s{0, 0, 0, 0};
    for (std::size_t j = 0; j < valid; ++j) {
      s[j] = Sextet(text[i + j]);
      if (s[j] < 0) return std::nullopt;
    }
    const std::uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    if (valid >= 3) out.push_back(static_cast<std::uint8_t>(v >> 8));
    if (valid == 4) out.push_back(static_cast<std::uint8_t>(v));
    // "TQ==" packs to 0x4D0000 and passes; "TR==" packs to 0x4D1000, with a stray bit below the
    // first byte, and is refused.
    if (valid == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    if (valid == 3 && (v & 0xFF) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace cp::crypto
