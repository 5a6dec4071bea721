// Every host name, domain, address and e-mail address the program uses, in one place: compiled-in
// defaults, overridden key by key by the section "[Hosts]" of "hosts.ini" in the program folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbix {

class IniText;

inline constexpr std::string_view kHostSettingsFile = "hosts.ini";
inline constexpr std::string_view kHostSettingsSection = "Hosts";

struct HostSettings {
    // The provider: its second-level domain label ("example"), that label with its top-level
    // domain, and every domain of its own (comma-separated) for the sign-in host test.
    std::string ProviderDomainLabel = "example";
    std::string ProviderDomain = "example.com";
    std::string ProviderDomains = "example.com";

    // The provider's web hosts, one per service family.
    std::string ProviderHost = "www.example.com";
    std::string AccountsHost = "accounts.example.com";
    std::string WebmailHost = "mail.example.com";
    std::string SocialHost = "plus.example.com";
    std::string DriveHost = "drive.example.com";
    std::string DocumentsHost = "docs.example.com";
    std::string SpreadsheetsHost = "spreadsheets.example.com";
    std::string DocumentViewerHost = "viewer.example.com";
    std::string StoreHost = "play.example.com";
    std::string MapsHost = "maps.example.com";
    std::string NewsHost = "news.example.com";
    std::string GroupsHost = "groups.example.com";
    std::string TranslatorHost = "translate.example.com";
    std::string WalletHost = "wallet.example.com";
    std::string AdvertisingHost = "ads.example.com";
    std::string BlogHost = "www.exampleblog.com";
    std::string BlogDomain = "exampleblog.com";
    std::string VideoHost = "www.examplevideo.com";
    std::string VideoSiteDomain = "examplevideo.com";

    // Addresses shown or opened for the user.
    std::string SupportPageAddress = "https://support.example.com/nimbix/";
    std::string PlaceholderEmail = "your.name@example.com";
    std::string SharePagePrefix = "https://plus.example.com/share?url=";

    // The product: the server that serves the settings page (host and port), the https root of
    // updates and downloads, the public web site, and the server's domain label.
    std::string ProductServerHost = "127.0.0.1:47831";
    std::string ProductServerDomainLabel = "nimbix";
    std::string ProductRootAddress = "https://nimbix.example.org/";
    std::string ProductSiteAddress = "http://nimbix.example.org/";
    std::string ProductSiteDomain = "nimbix.example.org";
    // A PEM file of certificate authorities that update downloads trust instead of the system's
    // (a private product server); empty: the system's.
    std::string UpdateCertificateAuthorities;

    // The browser's user agent; empty keeps the engine's own.
    std::string UserAgent;

    // The development machine: the project folder (empty: no developer mode anywhere), the
    // folder name of the product web site's local copy, and the resource compiler.
    std::string DeveloperProjectFolder;
    std::string WebSiteCopyFolder = "nimbix-site";
    std::string ResourceCompilerPath;

    // Values derived from the ones above.
    // The host cut just after the dot that follows the provider domain label
    // ("mail.example.com" gives "mail.example."); the whole host when the label is not in it.
    std::string HostPrefix(std::string_view host) const;
    std::string AccountsHostPrefix() const { return "https://" + HostPrefix(AccountsHost); }
    std::string WebmailBaseAddress() const { return "https://" + WebmailHost; }
    std::string AccountsSignOutAddress() const {
        return "http://" + ProviderHost + "/accounts/Logout";
    }
    std::string UpdatePageAddress() const { return ProductRootAddress + "update/"; }
    std::vector<std::string> ProviderDomainList() const;
};

// One entry of the "[Hosts]" keys, for loading and for listing them.
struct HostSettingKey {
    std::string_view key;
    std::string HostSettings::*member;
};

// Every key of "[Hosts]"; the key is the member's name.
const std::vector<HostSettingKey>& HostSettingKeys();

// The defaults with every key present in the "[Hosts]" section of the text put over them.
HostSettings LoadHostSettings(const IniText& hostsFile);

}  // namespace nimbix
