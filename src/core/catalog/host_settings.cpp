#include "catalog/host_settings.h"

#include "catalog/ini_text.h"

namespace nimbix {

std::string HostSettings::HostPrefix(std::string_view host) const {
    const std::string marker = "." + ProviderDomainLabel + ".";
    const std::string dotted = "." + std::string(host);
    const std::size_t at = dotted.find(marker);
    if (ProviderDomainLabel.empty() || at == std::string::npos) {
        return std::string(host);
    }
    // `dotted` has one extra leading dot, which cancels the marker's leading dot.
    return std::string(host.substr(0, at + marker.size() - 1));
}

std::vector<std::string> HostSettings::ProviderDomainList() const {
    std::vector<std::string> domains;
    std::size_t pos = 0;
    while (pos <= ProviderDomains.size()) {
        std::size_t comma = ProviderDomains.find(',', pos);
        if (comma == std::string::npos) {
            comma = ProviderDomains.size();
        }
        std::string item = ProviderDomains.substr(pos, comma - pos);
        const std::size_t first = item.find_first_not_of(' ');
        if (first != std::string::npos) {
            domains.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
        }
        pos = comma + 1;
    }
    return domains;
}

const std::vector<HostSettingKey>& HostSettingKeys() {
#define NIMBIX_HOST_KEY(name)      \
    HostSettingKey {               \
#name, &HostSettings::name \
    }
    static const std::vector<HostSettingKey> keys{
        NIMBIX_HOST_KEY(ProviderDomainLabel),
        NIMBIX_HOST_KEY(ProviderDomain),
        NIMBIX_HOST_KEY(ProviderDomains),
        NIMBIX_HOST_KEY(ProviderHost),
        NIMBIX_HOST_KEY(AccountsHost),
        NIMBIX_HOST_KEY(WebmailHost),
        NIMBIX_HOST_KEY(SocialHost),
        NIMBIX_HOST_KEY(DriveHost),
        NIMBIX_HOST_KEY(DocumentsHost),
        NIMBIX_HOST_KEY(SpreadsheetsHost),
        NIMBIX_HOST_KEY(DocumentViewerHost),
        NIMBIX_HOST_KEY(StoreHost),
        NIMBIX_HOST_KEY(MapsHost),
        NIMBIX_HOST_KEY(NewsHost),
        NIMBIX_HOST_KEY(GroupsHost),
        NIMBIX_HOST_KEY(TranslatorHost),
        NIMBIX_HOST_KEY(WalletHost),
        NIMBIX_HOST_KEY(AdvertisingHost),
        NIMBIX_HOST_KEY(BlogHost),
        NIMBIX_HOST_KEY(BlogDomain),
        NIMBIX_HOST_KEY(VideoHost),
        NIMBIX_HOST_KEY(VideoSiteDomain),
        NIMBIX_HOST_KEY(SupportPageAddress),
        NIMBIX_HOST_KEY(PlaceholderEmail),
        NIMBIX_HOST_KEY(SharePagePrefix),
        NIMBIX_HOST_KEY(ProductServerHost),
        NIMBIX_HOST_KEY(ProductServerDomainLabel),
        NIMBIX_HOST_KEY(ProductRootAddress),
        NIMBIX_HOST_KEY(ProductSiteAddress),
        NIMBIX_HOST_KEY(ProductSiteDomain),
        NIMBIX_HOST_KEY(UpdateCertificateAuthorities),
        NIMBIX_HOST_KEY(UserAgent),
        NIMBIX_HOST_KEY(DeveloperProjectFolder),
        NIMBIX_HOST_KEY(WebSiteCopyFolder),
        NIMBIX_HOST_KEY(ResourceCompilerPath),
    };
#undef NIMBIX_HOST_KEY
    return keys;
}

HostSettings LoadHostSettings(const IniText& hostsFile) {
    HostSettings settings;
    for (const HostSettingKey& entry : HostSettingKeys()) {
        if (std::optional<std::string> value = hostsFile.Find(kHostSettingsSection, entry.key)) {
            settings.*entry.member = std::move(*value);
        }
    }
    return settings;
}

}  // namespace nimbix
