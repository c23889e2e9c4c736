/*
 * Computes MD5 and SHA-256 digests of a string's bytes and returns them as lowercase hex. Both
 * hash classes work alike: update() gathers input into a 64-byte block and runs transform() on
 * state_ when it fills, and finish() pads, appends the bit length and writes state_ out as bytes
 * for toHex(). An object serves one message, since finish() mixes the padding into state_; the
 * public functions create a fresh one per call. Outside Emscripten, md5Hex() goes through OpenSSL
 * instead and returns an empty string on failure.
 */
#include "platform/Digest.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>

#include <memory>

#include "platform/Log.h"
#endif

namespace platform {
namespace {

// Writes two digits per byte, high half first: 0xa5 becomes "a5". A zero length gives an empty
// string.
std::string toHex(const unsigned char* bytes, size_t length) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0f]);
    }
    return out;
}

// RFC 1321.
class Md5 {
  public:
    // Input may arrive in pieces of different sizes. A full block is transformed at once, so used_
    // is below 64 at the top of the loop and take is at least 1. With 60 bytes held, 10 new ones
    // are split: 4 complete the block and 6 start the next.
    void update(const unsigned char* data, size_t length) {
        while (length > 0) {
            const size_t take = std::min(length, sizeof(block_) - used_);
            std::memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            length -= take;
            bytes_ += take;
            if (used_ == sizeof(block_)) {
                transform(block_);
                used_ = 0;
            }
        }
    }

    std::array<unsigned char, 16> finish() {
        // Read before padding, because update() counts the padding bytes in bytes_ too.
        const uint64_t bits = bytes_ * 8;
        const unsigned char pad = 0x80;
        // The 0x80 byte is added even when the message ends on a block boundary. Zeros then run up
        // to offset 56, leaving 8 bytes for the length. After "abc", used_ goes to 4 and 52 zeros
        // follow; after 56 bytes it goes to 57, so the zeros finish that block and fill 56 bytes
        // of another.
        update(&pad, 1);
        const unsigned char zero = 0;
        while (used_ != 56) update(&zero, 1);
        unsigned char length[8];
        // MD5 stores the length low byte first: "abc" has 24 bits, giving 0x18 and then seven
        // zeros.
        for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (8 * i));
        // Fills the block to 64 and so triggers the last transform(); state_ is not the digest
        // before this.
        update(length, 8);
        std::array<unsigned char, 16> digest{};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<unsigned char>(state_[i] >> (8 * b));
        return digest;
    }

  private:
    // n must stay within 1 to 31, as a shift by 32 is undefined; the amounts in r run from 4 to
    // 23.
    static uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void transform(const unsigned char* block) {
        static const uint32_t k[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        // Builds little-endian words by shifting, so the result does not depend on the machine's
        // byte order. The casts keep a high byte from being shifted into the sign bit of an int.
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f = 0;
            int g = 0;
            // Each round of 16 steps reads all 16 words once, in its own order: step 16 takes word
            // 1, step 17 word 6, step 32 word 5.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The order matters: c needs b's old value, the new b needs the old a, and next keeps
            // the old d, which is overwritten first.
            const uint32_t next = d;
            d = c;
            c = b;
            b = b + rotl(a + f + k[i] + m[g], r[i]);
            a = next;
        }
        // Adding to the earlier state, rather than replacing it, chains this block to those before
        // it. The sums wrap modulo 2^32, as the algorithm requires.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    unsigned char block_[64] = {};
    // Bytes waiting in block_, 0 to 63 between calls.
    size_t used_ = 0;
    uint64_t bytes_ = 0;
};

// FIPS 180-4.
class Sha256 {
  public:
    // Buffers exactly as Md5::update() does, with the same bound on used_.
    void update(const unsigned char* data, size_t length) {
        while (length > 0) {
            const size_t take = std::min(length, sizeof(block_) - used_);
            std::memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            length -= take;
            bytes_ += take;
            if (used_ == sizeof(block_)) {
                transform(block_);
                used_ = 0;
            }
        }
    }

    std::array<unsigned char, 32> finish() {
        // Taken before the padding changes bytes_, as in MD5.
        const uint64_t bits = bytes_ * 8;
        const unsigned char pad = 0x80;
        update(&pad, 1);
        const unsigned char zero = 0;
        while (used_ != 56) update(&zero, 1);
        unsigned char length[8];
        // Unlike MD5, SHA-256 stores the length high byte first: for "abc", seven zeros and then
        // 0x18.
        for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        update(length, 8);
        std::array<unsigned char, 32> digest{};
        // State words also go out high byte first, hence the shifts 24, 16, 8, 0.
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<unsigned char>(state_[i] >> (24 - 8 * b));
        return digest;
    }

  private:
    static uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void transform(const unsigned char* block) {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<uint32_t>(block[i * 4]) << 24 | static_cast<uint32_t>(block[i * 4 + 1]) << 16 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 8 | static_cast<uint32_t>(block[i * 4 + 3]);
        // Stretches the block's 16 words to 64. Each new word depends on earlier ones only, the
        // nearest two places back, so the loop must run upwards.
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Working copy of the state, a to h in the standard's naming; state_ must stay intact for
        // the final addition.
        uint32_t v[8];
        std::memcpy(v, state_, sizeof v);
        for (int i = 0; i < 64; ++i) {
            const uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const uint32_t t2 = s0 + maj;
            // Moves each word one place down; the ranges overlap, so memcpy would not do. t1 and
            // t2 must be computed before it. Afterwards v[4] holds the old v[3], to which t1 is
            // added, and v[0] is replaced.
            std::memmove(v + 1, v, 7 * sizeof(uint32_t));
            v[4] += t1;
            v[0] = t1 + t2;
        }
        for (int i = 0; i < 8; ++i) state_[i] += v[i];
    }

    uint32_t state_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    unsigned char block_[64] = {};
    size_t used_ = 0;
    uint64_t bytes_ = 0;
};

}  // namespace

// Uses the string's size, so embedded zero bytes are hashed too. The result has 64 digits, even
// for empty text, which still gets a padded block.
std::string sha256Hex(const std::string& text) {
    Sha256 sha;
    sha.update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const auto digest = sha.finish();
    return toHex(digest.data(), digest.size());
}

std::string md5HexBuiltIn(const std::string& text) {
    Md5 md5;
    md5.update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const auto digest = md5.finish();
    return toHex(digest.data(), digest.size());
}

#ifdef __EMSCRIPTEN__
std::string md5Hex(const std::string& text) {
    return md5HexBuiltIn(text);
}
#else
std::string md5Hex(const std::string& text) {
    // The smart pointer frees the context on each return path, including the failure below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The chain stops at the first failing step, so a null context is never passed on.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        Log::error("md5: the digest is not available from libcrypto");
        return {};
    }
    // EVP_DigestFinal_ex sets length to 16 for MD5; the rest of the buffer is uninitialised and
    // must not be printed.
    return toHex(digest, length);
}
#endif

}  // namespace platform
