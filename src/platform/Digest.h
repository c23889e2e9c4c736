#pragma once
#include <string>

namespace platform {
// Lowercase hex MD5 of the bytes of `text`.
std::string md5Hex(const std::string& text);
}  // namespace platform
