#pragma once
#include <string>
#include <string_view>

namespace platform {

// Text that came from outside the game (a web answer, a service's ids, a stored value edited by
// hand) made safe to store, show or log. Nothing here throws.
class SafeText {
  public:
    // True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
    static bool isValidUtf8(std::string_view text);
    // The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
    static std::string validUtf8(std::string_view text);
    // The text fit for one log line: control characters (C0, DEL, C1) are written as escapes
    // (\n, \r, \t, \x1b, \u0085) and bytes that are not UTF-8 as \xNN, so outside text can
    // neither start a new line nor drive the terminal.
    static std::string forLog(std::string_view text);
    // At most `maxBytes` bytes of the text, cut at a character boundary, with "..." when cut.
    static std::string shortened(std::string_view text, size_t maxBytes);
};

}  // namespace platform
