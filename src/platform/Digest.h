#pragma once
#include <string>

namespace platform {
// Lowercase hex MD5 of the bytes of `text`.
std::string md5Hex(const std::string& text);
// The same digest computed by this library itself: md5Hex uses it where libcrypto is absent
// (the browser build).
std::string md5HexBuiltIn(const std::string& text);
// Lowercase hex SHA-256 of the bytes of `text` (computed by this library, on every target).
std::string sha256Hex(const std::string& text);
}  // namespace platform
