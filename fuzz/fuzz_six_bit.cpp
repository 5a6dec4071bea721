// DecodeSixBit on any text, and the encode/decode round trip on any bytes.
#include <cstdlib>
#include <string>

#include "accounts/crypt_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string decoded = nimbix::DecodeSixBit(input);
    if (decoded.size() > input.size() * 6 / 8) {
        std::abort();
    }
    const std::string encoded = nimbix::EncodeSixBit(input);
    if (encoded.size() != (input.size() * 8 + 5) / 6 || nimbix::DecodeSixBit(encoded) != input) {
        std::abort();
    }
    return 0;
}
