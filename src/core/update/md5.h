// MD5 message digests as RFC 1321 defines them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace nimbix {

// 16 bytes: the state words A, B, C, D, each least significant byte first.
using MD5Digest = std::array<std::uint8_t, 16>;

// A running digest computation. Feed any number of Update calls, then Finish once.
class MD5Context {
  public:
    MD5Context();
    ~MD5Context();
    MD5Context(const MD5Context&) = delete;
    MD5Context& operator=(const MD5Context&) = delete;

    void Update(const void* data, std::size_t length);
    // Pads, appends the bit count and returns the digest; the context is wiped afterwards.
    MD5Digest Finish();

  private:
    void Transform(const std::uint8_t* block, std::size_t blocks);

    std::uint32_t state_[4];
    std::uint64_t bitCount_ = 0;
    std::uint8_t buffer_[64];
};

MD5Digest MD5Buffer(const void* data, std::size_t length);
// 32 lower-case hexadecimal digits of the digest of the text's bytes.
std::string MD5Text(std::string_view text);
// Digest of the stream's whole content; the stream's read position is restored, also on error.
// Throws std::runtime_error when the stream cannot be read.
MD5Digest MD5Stream(std::istream& stream);
// Digest of the file's content. Throws std::runtime_error naming the file when it cannot be read.
MD5Digest MD5File(const std::string& path);
std::string MD5Hex(const MD5Digest& digest);

}  // namespace nimbix
