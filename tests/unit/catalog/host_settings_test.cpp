#include "catalog/host_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "catalog/ini_text.h"

namespace nimbix {
namespace {

TEST(HostSettings, HostsFileOverridesKeyByKey) {
    const HostSettings settings =
        LoadHostSettings(IniText("[Hosts]\n"
                                 "WebmailHost=mail.sandbox.localhost:8443\n"
                                 "productrootaddress = https://127.0.0.1:9443/\n"
                                 "[Other]\n"
                                 "MapsHost=ignored\n"));
    EXPECT_EQ(settings.WebmailHost, "mail.sandbox.localhost:8443");
    EXPECT_EQ(settings.ProductRootAddress, "https://127.0.0.1:9443/");
    EXPECT_EQ(settings.MapsHost, HostSettings().MapsHost);
    EXPECT_EQ(settings.UpdatePageAddress(), "https://127.0.0.1:9443/update/");
}

TEST(HostSettings, EveryKeyIsListedOnceAndNamesAMember) {
    std::set<std::string_view> names;
    std::set<const std::string*> members;
    const HostSettings settings;
    for (const HostSettingKey& entry : HostSettingKeys()) {
        EXPECT_TRUE(names.insert(entry.key).second) << entry.key;
        EXPECT_TRUE(members.insert(&(settings.*entry.member)).second) << entry.key;
    }
    // Every member of the struct is a std::string listed here.
    EXPECT_EQ(members.size() * sizeof(std::string), sizeof(HostSettings));
}

TEST(HostSettings, DerivedAddresses) {
    HostSettings settings;
    settings.ProviderDomainLabel = "example";
    const struct {
        const char* host;
        const char* prefix;
    } cases[] = {
        {"mail.example.com", "mail.example."},   {"example.com", "example."},
        {"mail.example.co.uk", "mail.example."}, {"mail.examples.com", "mail.examples.com"},
        {"127.0.0.1:8080", "127.0.0.1:8080"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings.HostPrefix(c.host), c.prefix) << c.host;
    }
    settings.AccountsHost = "accounts.example.com";
    EXPECT_EQ(settings.AccountsHostPrefix(), "https://accounts.example.");
    settings.ProviderDomains = " example.com, example.net ,,";
    EXPECT_EQ(settings.ProviderDomainList(),
              (std::vector<std::string>{"example.com", "example.net"}));
}

}  // namespace
}  // namespace nimbix
