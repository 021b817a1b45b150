#pragma once
// Cryptographic primitives the preference store (and the level catalogue's stamp) needs. Implemented on OpenSSL's
// libcrypto; DES lives in OpenSSL's legacy provider, loaded into a private
// library context so the rest of the process keeps the default provider set.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cp::crypto {

using Bytes = std::vector<std::uint8_t>;

Bytes Utf8Bytes(const std::string& s);

// PBKDF2 (RFC 2898) with HMAC-SHA1. Returns `length` bytes.
Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, std::size_t length);

// DES-CBC with PKCS#7 padding. `key` and `iv` are 8 bytes each; key parity is ignored.
// Decrypt returns nullopt on bad padding or a length that is not a block multiple.
std::optional<Bytes> DesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
std::optional<Bytes> DesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(const Bytes& data);
// nullopt for text that is not strict Base64 (wrong characters or length).
std::optional<Bytes> Base64Decode(const std::string& text);

}  // namespace cp::crypto
