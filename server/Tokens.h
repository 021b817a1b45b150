#pragma once
// Account credentials: a random account id and a secret token, of which the server
// keeps only a hash. A client sends "<id>.<secret>" as its bearer token.
#include <optional>
#include <string>

namespace cps {

// `bytes` random bytes from the system's generator, written as lower-case hex.
// Throws std::runtime_error when the generator fails (never a weak fallback).
std::string RandomHex(int bytes);
// SHA-256 of `text` as lower-case hex.
std::string Sha256Hex(const std::string& text);
// Equality of two texts whose time does not depend on where they differ (only on the
// length of `a`, which is always a hash of fixed length here).
bool SameSecret(const std::string& a, const std::string& b);

struct Credential {
  std::string accountId;
  std::string secret;
};
// Splits "<id>.<secret>"; nullopt when either part is missing or not hex of the
// right length.
std::optional<Credential> ParseCredential(const std::string& bearer);

inline constexpr int kAccountIdBytes = 12;
inline constexpr int kSecretBytes = 32;

}  // namespace cps
