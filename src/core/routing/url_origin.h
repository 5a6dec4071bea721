// The origin of a web address (scheme, host, port), parsed, for comparing where pages come from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbix {

struct UrlOrigin {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case
    int port = 0;        // the scheme's default when none is written
    bool operator==(const UrlOrigin&) const = default;
};

// Nothing for anything but a well-formed http or https address.
std::optional<UrlOrigin> ParseOrigin(std::string_view url);

// True when both addresses parse and have the same origin.
bool SameOrigin(std::string_view a, std::string_view b);

}  // namespace nimbix
