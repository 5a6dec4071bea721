/*
 * Parses http and https addresses into lower-case scheme, lower-case host and numeric port, so
 * that two addresses can be compared with the struct's defaulted equality. ParseOrigin does the
 * parsing, and SameOrigin compares two results, treating an address that does not parse as
 * matching nothing.
 */
#include "routing/url_origin.h"

#include "routing/wildcard_pattern.h"

namespace nimbix {

std::optional<UrlOrigin> ParseOrigin(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    UrlOrigin origin;
    origin.scheme = AsciiLower(url.substr(0, colon));
    if (origin.scheme != "http" && origin.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        return std::nullopt;
    }
    rest.remove_prefix(2);
    // The authority ends at the first "/", "?", "#" or backslash.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host keeps its brackets, and only a ":" may follow the closing bracket;
    // "[::1]:8080" gives host "[::1]" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else if (const std::size_t c = authority.rfind(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    origin.host = AsciiLower(host);
    if (port.empty()) {
        origin.port = origin.scheme == "https" ? 443 : 80;
    } else {
        // Allowing at most five digits keeps the value within int before the range check; both "0"
        // and "99999" are refused.
        if (port.size() > 5) {
            return std::nullopt;
        }
        int value = 0;
        for (char ch : port) {
            if (ch < '0' || ch > '9') {
                return std::nullopt;
            }
            value = value * 10 + (ch - '0');
        }
        if (value < 1 || value > 65535) {
            return std::nullopt;
        }
        origin.port = value;
    }
    return origin;
}

bool SameOrigin(std::string_view a, std::string_view b) {
    const std::optional<UrlOrigin> x = ParseOrigin(a);
    const std::optional<UrlOrigin> y = ParseOrigin(b);
    return x && y && *x == *y;
}

}  // namespace nimbix
