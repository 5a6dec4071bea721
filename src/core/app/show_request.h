// The request a second start sends to the running instance to bring its window forward: the
// message number, a fixed marker and 1, as three 32-bit little-endian words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbix {

inline constexpr std::uint32_t kShowRequestMessage = 0x0465;
inline constexpr std::uint32_t kShowRequestMarker = 0x4E6D6278;  // "Nmbx"

std::string EncodeShowRequest(std::uint32_t marker = kShowRequestMarker, std::uint32_t flag = 1);
// True only for the message with the marker and 1; anything else is ignored.
bool IsShowRequest(std::string_view bytes);

}  // namespace nimbix
