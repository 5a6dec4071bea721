/*
 * Builds the catalogue text by scanning a template for brace pairs and replacing each whose name
 * resolves to a host setting. FindPlaceholder looks a name up in the HostSettingKeys table, first
 * as it stands and then as a "...HostPrefix" name, and FillHostPlaceholders does the scan, copying
 * unknown placeholders unchanged.
 */
#include "catalog/builtin_catalogue.h"

namespace nimbix {

namespace {

const std::string* FindPlaceholder(std::string_view name, const HostSettings& hosts,
                                   std::string& derived) {
    for (const HostSettingKey& entry : HostSettingKeys()) {
        if (entry.key == name) {
            // A direct key match is tried first, so a setting whose own key ends in "Prefix" is
            // never read as a derived prefix.
            return &(hosts.*entry.member);
        }
    }
    constexpr std::string_view kPrefix = "Prefix";
    if (name.size() > kPrefix.size() && name.substr(name.size() - kPrefix.size()) == kPrefix) {
        std::string_view host = name.substr(0, name.size() - kPrefix.size());
        for (const HostSettingKey& entry : HostSettingKeys()) {
            // Example: "WebmailHostPrefix" strips to "WebmailHost", which must be a listed key and
            // end in "Host"; its value goes through HostPrefix into `derived`, which the caller
            // owns so the returned pointer stays valid.
            if (entry.key == host && host.size() > 4 && host.substr(host.size() - 4) == "Host") {
                derived = hosts.HostPrefix(hosts.*entry.member);
                return &derived;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::string FillHostPlaceholders(std::string_view text, const HostSettings& hosts) {
    std::string out;
    out.reserve(text.size() + 256);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        // A '{' with no later '}', or no '{' at all, ends the scan and the rest is copied
        // unchanged.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        std::string derived;
        const std::string* value =
            FindPlaceholder(text.substr(open + 1, close - open - 1), hosts, derived);
        if (value != nullptr) {
            out.append(*value);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        // Scanning resumes after the '}', so inserted values are never scanned again.
        pos = close + 1;
    }
    return out;
}

std::string BuiltinCatalogueText(const HostSettings& hosts) {
    return FillHostPlaceholders(kCatalogueTemplate, hosts);
}

}  // namespace nimbix
