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

TEST(Digest, Sha256MatchesKnownVectors) {
    const std::pair<std::string, const char*> cases[] = {
        // FIPS 180-4 examples
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"Có lỗi", "2848ccae97a42042cc579059c3637322583febb47921866f2c81e2e09dd87396"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(platform::sha256Hex(text), hex) << text.substr(0, 40);
}

// Every length around the block and padding boundaries, every byte value: the digests of the
// texts of length 0 to 200, joined, digested once more (the reference value from Python's hashlib).
TEST(Digest, Sha256HoldsAtBlockBoundaries) {
    std::string text, joined;
    for (int length = 0; length <= 200; ++length) {
        joined += platform::sha256Hex(text);
        text.push_back(static_cast<char>((length * 97 + 13) & 0xff));
    }
    EXPECT_EQ(platform::sha256Hex(joined), "08867e5f20b7fb2eea653c56c29b1c2cef8f65209a3a8facad4f6d9dfe159bff");
}

}  // namespace
