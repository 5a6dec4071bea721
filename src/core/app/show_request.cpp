/*
 * Builds and checks the 12-byte show request: three 32-bit words, written lowest byte first.
 */
#include "app/show_request.h"

namespace nimbix {

namespace {

void Put(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 0x0465 is written as 65 04 00 00.
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint32_t Get(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Rebuilds the word from its highest byte down, undoing Put.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

}  // namespace

std::string EncodeShowRequest(std::uint32_t marker, std::uint32_t flag) {
    std::string out;
    Put(out, kShowRequestMessage);
    Put(out, marker);
    Put(out, flag);
    return out;
}

bool IsShowRequest(std::string_view bytes) {
    // The size is checked first, so Get never reads past the end. A message encoded with any flag
    // other than 1 is rejected.
    return bytes.size() == 12 && Get(bytes, 0) == kShowRequestMessage &&
           Get(bytes, 4) == kShowRequestMarker && Get(bytes, 8) == 1;
}

}  // namespace nimbix
