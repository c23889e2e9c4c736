/*
 * Checks, repairs, escapes and shortens text of unknown origin. The first three walk the bytes
 * with one strict UTF-8 decoder, which reports the length of a good sequence or 0; on 0 they stop,
 * or handle a single byte and resume at the next one. Shortening only looks for a character
 * boundary and does not validate.
 */
#include "platform/SafeText.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// Length of the well-formed UTF-8 sequence at text[at], or 0 when the byte there starts none.
size_t sequenceLength(std::string_view text, size_t at, uint32_t* codePoint = nullptr) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        // `min` is the smallest code point that needs this length. Leads 0xc0 and 0xc1 are left
        // out because they could only start overlong forms.
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, cp = lead & 0x1f, min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, cp = lead & 0x0f, min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this also keeps the loop below in
    // bounds.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(at + i);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3f);
    }
    // E0 80 AF decodes to 0x2f, below 0x800, so it is overlong; ED A0 80 gives the surrogate
    // 0xd800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    if (codePoint) *codePoint = cp;
    return length;
}

void appendHex(std::string& out, const char* format, unsigned value) {
    char buf[12];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

bool SafeText::isValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t n = sequenceLength(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string SafeText::validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t n = sequenceLength(text, at);
        if (n == 0) {
            out += "\xef\xbf\xbd";  // U+FFFD REPLACEMENT CHARACTER
            // Advances one byte only, so a valid character right after a bad byte survives. A
            // truncated E2 82 yields two replacement characters.
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

std::string SafeText::forLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t cp = 0;
        const size_t n = sequenceLength(text, at, &cp);
        if (n == 0) {
            appendHex(out, "\\x%02x", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == 0x7f) {
            appendHex(out, "\\x%02x", cp);
        } else if (cp >= 0x80 && cp <= 0x9f) {
            appendHex(out, "\\u%04x", cp);
        } else {
            out.append(text.substr(at, n));
        }
        at += n;
    }
    return out;
}

std::string SafeText::shortened(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped. For 61 C3 A9 and a limit of 2 it is A9, a continuation
    // byte, so the cut moves to 1 and the result is "a...". The dots come on top of maxBytes.
    size_t cut = maxBytes;
    // Step back over continuation bytes so a character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace platform
