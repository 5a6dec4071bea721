// The command channel: addresses and titles from the product's own pages that carry "#nx-cmd="
// followed by commands. Only the settings service's browser and the hidden update browser may
// send commands, and only while they show a page of the product server (the settings page's
// origin, or the update page's); a navigation command must itself lead to that origin. Another
// site in the settings tab, or a foreign frame in it, cannot drive the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/service_table.h"

namespace nimbix {

inline constexpr std::string_view kCommandMarker = "#nx-cmd=";

// What the commands do; the program wires them to the subsystems that own the work.
struct CommandTargets {
    std::function<void()> ShowAll = [] {};
    std::function<void()> HideAll = [] {};
    std::function<void()> ResetAll = [] {};
    std::function<void(bool full)> SetFullShowIco = [](bool) {};
    std::function<void()> ReverseIco = [] {};
    std::function<void(const std::string& name, bool shown)> SetServiceShown =
        [](const std::string&, bool) {};
    std::function<void(const std::string& name, bool start)> SetServiceStart =
        [](const std::string&, bool) {};
    std::function<void()> IESetting = [] {};
    std::function<void()> OptimizedIE = [] {};
    std::function<void(bool on)> SetAutoStart = [](bool) {};
    std::function<void(const std::string& record)> StoreUpdateInfo = [](const std::string&) {};
    std::function<void(const std::string& url, const std::string& serviceName)> OpenUrlInService =
        [](const std::string&, const std::string&) {};
};

class CommandChannel {
  public:
    CommandChannel(const ServiceTable& Srv, CommandTargets targets);
    void SetTargets(CommandTargets targets) { targets_ = std::move(targets); }

    // The addresses whose origins may send: the settings page (asked when needed, as the
    // catalogue gives it) and the update page.
    void SetProductAddresses(std::function<std::string()> settingsPage, std::string updatePage);

    // `text`: an address being navigated to (navigation) or a new title. The sender is given by
    // its tag and its current address. True when the text was a command from an accepted sender
    // (its commands have run); false otherwise, with no effect.
    bool ProcessCommand(const std::string& text, int senderTag, const std::string& senderLocation,
                        bool navigation);

    // On the running command text: removes everything through the token's first occurrence.
    bool TakeToken(std::string_view token);

  private:
    // The address whose origin the sender must be on, or nothing for senders that may not send.
    std::optional<std::string> RequiredAddress(int senderTag) const;

    const ServiceTable& Srv;
    CommandTargets targets_;
    std::function<std::string()> settingsPage_ = [] { return std::string(); };
    std::string updatePage_;
    std::string text_;
};

}  // namespace nimbix
