#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// Reading the values of a level file. Numbers may be JSON numbers or texts holding them.
namespace LevelValue {
// The member `key` of `node` as a whole 32-bit number; 0 when missing, not a whole number or out
// of range.
int32_t wholeNumber(const nlohmann::json& node, const std::string& key);
// The member `key` of `node` as a decimal number; 0 when missing or not a number.
float decimalNumber(const nlohmann::json& node, const std::string& key);
// The value's text parsed as a decimal number (a JSON number, or a text holding exactly one
// decimal number with optional surrounding blanks); none when it is neither.
std::optional<float> parseDecimal(const nlohmann::json& value);
}  // namespace LevelValue
