/*
 * Makes random credentials, hashes and compares secrets, and splits a bearer text into its two
 * parts. RandomHex and Sha256Hex both write through Hex, and IsHex accepts exactly the lower-case
 * digits Hex produces, so the two have to stay in step. Failures of the crypto library are thrown,
 * while a malformed credential is an ordinary nullopt.
 */
#include "server/Tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace cps {

namespace {

std::string Hex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // The high half of the byte comes first: 0x3f gives "3f".
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

bool IsHex(const std::string& s, std::size_t len) {
  if (s.size() != len) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string RandomHex(int bytes) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(bytes));
  if (RAND_bytes(buf.data(), bytes) != 1) throw std::runtime_error("the random generator failed");
  return Hex(buf.data(), buf.size());
}

std::string Sha256Hex(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(md, len);
}

bool SameSecret(const std::string& a, const std::string& b) {
  // CRYPTO_memcmp reads the same number of bytes from both, so the lengths have to match first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<Credential> ParseCredential(const std::string& bearer) {
  const auto dot = bearer.find('.');
  if (dot == std::string::npos) return std::nullopt;
  // Splits at the first dot; a further one lands in the secret and fails the hex check.
  Credential c{bearer.substr(0, dot), bearer.substr(dot + 1)};
  // Two digits a byte: 24 characters for the id, 64 for the secret.
  if (!IsHex(c.accountId, kAccountIdBytes * 2) || !IsHex(c.secret, kSecretBytes * 2)) return std::nullopt;
  return c;
}

}  // namespace cps
