#pragma once
#include <charconv>

namespace platform {

// std::from_chars for floating point (general format, as the standard one): the browser build's
// standard library has only the integer overloads, so there it is fromCharsPortable.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

// The same parse done with strtod on the longest prefix that can be part of a number.
std::from_chars_result fromCharsPortable(const char* first, const char* last, double& value);
std::from_chars_result fromCharsPortable(const char* first, const char* last, float& value);

// std::to_chars for floating point (shortest text that reads back to the same value, fixed or
// scientific, whichever is shorter, fixed on a tie); toCharsPortable on the browser build.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toCharsPortable(char* first, char* last, double value);
std::to_chars_result toCharsPortable(char* first, char* last, float value);

}  // namespace platform
