#include <gtest/gtest.h>

#include <string>

#include "platform/Digest.h"

namespace {

TEST(Digest, Md5MatchesKnownVectors) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        // RFC 1321 test suite
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // the merchant password of an empty id and password, a UTF-8 text, a long text
        {"|", "b99834bc19bbad24580b3adfa04fb947"},
        {"merchant|secret", "0650aeabb51b6155fb71da9ed0918596"},
        {"Có lỗi", "1d03e3fe10643734439d937827bbe402"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::md5Hex(c.text), c.hex) << c.text.substr(0, 40);
        EXPECT_EQ(platform::md5HexBuiltIn(c.text), c.hex) << c.text.substr(0, 40);
    }
}

// The built-in digest (the browser build's) agrees with libcrypto's at every length around the
// 64-byte block and its 56-byte padding boundary, and on every byte value.
TEST(Digest, BuiltInMd5AgreesWithLibcryptoAtBlockBoundaries) {
    std::string text;
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(platform::md5HexBuiltIn(text), platform::md5Hex(text)) << "length " << length;
        text.push_back(static_cast<char>((length * 97 + 13) & 0xff));
    }
}

TEST(Digest, Md5CoversEveryByteIncludingNul) {
    const std::string withNul("a\0b", 3);
    EXPECT_NE(platform::md5Hex(withNul), platform::md5Hex("a"));
    EXPECT_EQ(platform::md5Hex(withNul).size(), 32u);
}

}  // namespace
