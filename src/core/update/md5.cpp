/*
 * Computes MD5 digests of memory, text, streams and files. MD5Context keeps four 32-bit state
 * words, a 64-byte buffer for a partial block and a running bit count. Update feeds in bytes and
 * hands each full 64-byte block to Transform, and Finish pads the data, appends the length and
 * reads out the digest. Each free function builds a fresh context, feeds it once or in 4096-byte
 * reads, and finishes it; MD5Hex turns a digest into text.
 */
#include "update/md5.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace nimbix {

namespace {

constexpr std::size_t kStreamBlock = 4096;

// Every shift used in Transform lies between 4 and 23, so neither shift here ever reaches 32.
inline std::uint32_t Rotl(std::uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

// Builds the word from its bytes one at a time, so the result does not depend on the host's byte
// order.
inline std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The four auxiliary functions of the RFC, in forms that need fewer instructions.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // For each bit, picks y where x is 1 and z where x is 0.
    return z ^ (x & (y ^ z));
}
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // For each bit, picks x where z is 1 and y where z is 0.
    return y ^ (z & (x ^ y));
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

// One operation of a round. The call sites rotate the argument order, so each of the four
// registers is updated in turn, once every fourth step.
template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, std::uint32_t t, int s) {
    a = b + Rotl(a + Fn(b, c, d) + x + t, s);
}

}  // namespace

// The state starts from the algorithm's four fixed initial words, and the buffer starts as zeros.
MD5Context::MD5Context() : state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, buffer_{} {}

// Wipes the state and the buffered bytes so the hashed data does not linger in freed memory.
MD5Context::~MD5Context() {
    std::memset(state_, 0, sizeof state_);
    std::memset(buffer_, 0, sizeof buffer_);
}

// Processes `blocks` consecutive 64-byte blocks, keeping the chaining values in local variables
// and storing them back once at the end.
void MD5Context::Transform(const std::uint8_t* block, std::size_t blocks) {
    std::uint32_t a0 = state_[0], b0 = state_[1], c0 = state_[2], d0 = state_[3];
    for (; blocks > 0; --blocks, block += 64) {
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = LoadLittleEndian(block + 4 * i);
        }
        std::uint32_t a = a0, b = b0, c = c0, d = d0;

        Step<F>(a, b, c, d, x[0], 0xd76aa478u, 7);
        Step<F>(d, a, b, c, x[1], 0xe8c7b756u, 12);
        Step<F>(c, d, a, b, x[2], 0x242070dbu, 17);
        Step<F>(b, c, d, a, x[3], 0xc1bdceeeu, 22);
        Step<F>(a, b, c, d, x[4], 0xf57c0fafu, 7);
        Step<F>(d, a, b, c, x[5], 0x4787c62au, 12);
        Step<F>(c, d, a, b, x[6], 0xa8304613u, 17);
        Step<F>(b, c, d, a, x[7], 0xfd469501u, 22);
        Step<F>(a, b, c, d, x[8], 0x698098d8u, 7);
        Step<F>(d, a, b, c, x[9], 0x8b44f7afu, 12);
        Step<F>(c, d, a, b, x[10], 0xffff5bb1u, 17);
        Step<F>(b, c, d, a, x[11], 0x895cd7beu, 22);
        Step<F>(a, b, c, d, x[12], 0x6b901122u, 7);
        Step<F>(d, a, b, c, x[13], 0xfd987193u, 12);
        Step<F>(c, d, a, b, x[14], 0xa679438eu, 17);
        Step<F>(b, c, d, a, x[15], 0x49b40821u, 22);

        Step<G>(a, b, c, d, x[1], 0xf61e2562u, 5);
        Step<G>(d, a, b, c, x[6], 0xc040b340u, 9);
        Step<G>(c, d, a, b, x[11], 0x265e5a51u, 14);
        Step<G>(b, c, d, a, x[0], 0xe9b6c7aau, 20);
        Step<G>(a, b, c, d, x[5], 0xd62f105du, 5);
        Step<G>(d, a, b, c, x[10], 0x02441453u, 9);
        Step<G>(c, d, a, b, x[15], 0xd8a1e681u, 14);
        Step<G>(b, c, d, a, x[4], 0xe7d3fbc8u, 20);
        Step<G>(a, b, c, d, x[9], 0x21e1cde6u, 5);
        Step<G>(d, a, b, c, x[14], 0xc33707d6u, 9);
        Step<G>(c, d, a, b, x[3], 0xf4d50d87u, 14);
        Step<G>(b, c, d, a, x[8], 0x455a14edu, 20);
        Step<G>(a, b, c, d, x[13], 0xa9e3e905u, 5);
        Step<G>(d, a, b, c, x[2], 0xfcefa3f8u, 9);
        Step<G>(c, d, a, b, x[7], 0x676f02d9u, 14);
        Step<G>(b, c, d, a, x[12], 0x8d2a4c8au, 20);

        Step<H>(a, b, c, d, x[5], 0xfffa3942u, 4);
        Step<H>(d, a, b, c, x[8], 0x8771f681u, 11);
        Step<H>(c, d, a, b, x[11], 0x6d9d6122u, 16);
        Step<H>(b, c, d, a, x[14], 0xfde5380cu, 23);
        Step<H>(a, b, c, d, x[1], 0xa4beea44u, 4);
        Step<H>(d, a, b, c, x[4], 0x4bdecfa9u, 11);
        Step<H>(c, d, a, b, x[7], 0xf6bb4b60u, 16);
        Step<H>(b, c, d, a, x[10], 0xbebfbc70u, 23);
        Step<H>(a, b, c, d, x[13], 0x289b7ec6u, 4);
        Step<H>(d, a, b, c, x[0], 0xeaa127fau, 11);
        Step<H>(c, d, a, b, x[3], 0xd4ef3085u, 16);
        Step<H>(b, c, d, a, x[6], 0x04881d05u, 23);
        Step<H>(a, b, c, d, x[9], 0xd9d4d039u, 4);
        Step<H>(d, a, b, c, x[12], 0xe6db99e5u, 11);
        Step<H>(c, d, a, b, x[15], 0x1fa27cf8u, 16);
        Step<H>(b, c, d, a, x[2], 0xc4ac5665u, 23);

        Step<I>(a, b, c, d, x[0], 0xf4292244u, 6);
        Step<I>(d, a, b, c, x[7], 0x432aff97u, 10);
        Step<I>(c, d, a, b, x[14], 0xab9423a7u, 15);
        Step<I>(b, c, d, a, x[5], 0xfc93a039u, 21);
        Step<I>(a, b, c, d, x[12], 0x655b59c3u, 6);
        Step<I>(d, a, b, c, x[3], 0x8f0ccc92u, 10);
        Step<I>(c, d, a, b, x[10], 0xffeff47du, 15);
        Step<I>(b, c, d, a, x[1], 0x85845dd1u, 21);
        Step<I>(a, b, c, d, x[8], 0x6fa87e4fu, 6);
        Step<I>(d, a, b, c, x[15], 0xfe2ce6e0u, 10);
        Step<I>(c, d, a, b, x[6], 0xa3014314u, 15);
        Step<I>(b, c, d, a, x[13], 0x4e0811a1u, 21);
        Step<I>(a, b, c, d, x[4], 0xf7537e82u, 6);
        Step<I>(d, a, b, c, x[11], 0xbd3af235u, 10);
        Step<I>(c, d, a, b, x[2], 0x2ad7d2bbu, 15);
        Step<I>(b, c, d, a, x[9], 0xeb86d391u, 21);

        // The round results are added to the values from before the block, not stored in their
        // place.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    state_[0] = a0;
    state_[1] = b0;
    state_[2] = c0;
    state_[3] = d0;
}

void MD5Context::Update(const void* data, std::size_t length) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    // The number of buffered bytes is the byte count modulo 64: after 70 bytes, bitCount_ is 560,
    // 560 >> 3 is 70, and 70 & 63 leaves 6.
    std::size_t used = static_cast<std::size_t>((bitCount_ >> 3) & 63);
    // The count is advanced here; the buffer position was taken on the line above, before the
    // count changed.
    bitCount_ += static_cast<std::uint64_t>(length) << 3;

    if (used > 0) {
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(buffer_ + used, in, take);
        used += take;
        in += take;
        length -= take;
        // Input too short to complete the buffered block just stays in the buffer.
        if (used < 64) {
            return;
        }
        Transform(buffer_, 1);
    }
    // Whole blocks are hashed straight from the input without copying; with 150 bytes left, two
    // blocks (128 bytes) go to Transform and 22 bytes are buffered.
    if (length >= 64) {
        Transform(in, length / 64);
        in += length & ~static_cast<std::size_t>(63);
        length &= 63;
    }
    if (length > 0) {
        std::memcpy(buffer_, in, length);
    }
}

MD5Digest MD5Context::Finish() {
    // The length is captured before padding, because the padding's own Update calls advance
    // bitCount_.
    std::uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = static_cast<std::uint8_t>(bitCount_ >> (8 * i));
    }
    const std::size_t used = static_cast<std::size_t>((bitCount_ >> 3) & 63);
    // Padding brings the buffered count to 56 so that the 8 length bytes end a block. With 10
    // bytes buffered, 46 bytes of padding are added; with 60 buffered, 60 are added, giving 120
    // and then 128 bytes, which is two blocks.
    const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    // The padding is a single 0x80 byte followed by zeros.
    static const std::uint8_t kPadding[64] = {0x80};
    Update(kPadding, padLength);
    Update(lengthBytes, 8);

    MD5Digest digest;
    // The digest is the four state words, each written low byte first.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<std::uint8_t>(state_[i] >> (8 * k));
        }
    }
    // Wipes the state, the buffer and the count once the digest has been read out.
    std::memset(state_, 0, sizeof state_);
    std::memset(buffer_, 0, sizeof buffer_);
    bitCount_ = 0;
    return digest;
}

MD5Digest MD5Buffer(const void* data, std::size_t length) {
    MD5Context context;
    context.Update(data, length);
    return context.Finish();
}

std::string MD5Text(std::string_view text) {
    return MD5Hex(MD5Buffer(text.data(), text.size()));
}

// Hashes the whole stream from its beginning, whatever its current position, and restores that
// position afterwards, even when an exception leaves the function.
MD5Digest MD5Stream(std::istream& stream) {
    // Clearing the error flags first lets tellg report a position on a stream that had reached its
    // end; if that position is -1, it is not restored.
    stream.clear();
    const std::istream::pos_type saved = stream.tellg();
    struct RestorePosition {
        std::istream& s;
        std::istream::pos_type pos;
        ~RestorePosition() {
            s.clear();
            if (pos != std::istream::pos_type(-1)) {
                s.seekg(pos);
            }
        }
    } restore{stream, saved};

    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    // A stream that cannot seek or cannot report its end is refused before any byte is hashed.
    if (!stream || end == std::istream::pos_type(-1)) {
        throw std::runtime_error("MD5: the stream cannot be read");
    }
    const auto size = static_cast<std::uint64_t>(static_cast<std::streamoff>(end));

    MD5Context context;
    std::vector<char> block(kStreamBlock);
    std::uint64_t total = 0;
    while (total < size) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = stream.gcount();
        // A short read at the end sets the failure flags but still returns its bytes, which are
        // hashed. The next read returns nothing and ends the loop, unless the stream is bad.
        if (got <= 0) {
            if (stream.bad()) {
                throw std::runtime_error("MD5: reading the stream failed");
            }
            break;
        }
        context.Update(block.data(), static_cast<std::size_t>(got));
        total += static_cast<std::uint64_t>(got);
    }
    if (stream.bad()) {
        throw std::runtime_error("MD5: reading the stream failed");
    }
    return context.Finish();
}

MD5Digest MD5File(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        // errno is read straight after the failed open, before the message is built.
        const int error = errno;
        throw std::runtime_error("Cannot read file \"" + path + "\": " + std::strerror(error));
    }
    try {
        return MD5Stream(file);
    } catch (const std::runtime_error& e) {
        // Read errors from the stream are thrown again with the file path put in front.
        throw std::runtime_error("Cannot read file \"" + path + "\": " + e.what());
    }
}

std::string MD5Hex(const MD5Digest& digest) {
    // Each byte becomes two lower-case digits, high half first, so 0xA5 gives "a5".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return hex;
}

}  // namespace nimbix
