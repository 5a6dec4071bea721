/*
 * Runs commands embedded after the marker in text from accepted senders. RequiredAddress picks the
 * origin a sender must be on, and ProcessCommand checks origins before copying the text into
 * text_. Commands are then consumed with TakeToken in a fixed order: each hit erases everything
 * through the token, so later tokens are searched only in what follows it.
 */
#include "routing/command_channel.h"

#include "catalog/ini_text.h"
#include "routing/url_origin.h"
#include "routing/wildcard_pattern.h"

namespace nimbix {

CommandChannel::CommandChannel(const ServiceTable& srv, CommandTargets targets)
    : Srv(srv), targets_(std::move(targets)) {}

void CommandChannel::SetProductAddresses(std::function<std::string()> settingsPage,
                                         std::string updatePage) {
    settingsPage_ = std::move(settingsPage);
    updatePage_ = std::move(updatePage);
}

// For example, text_ "Show:Mail" with token "Show:" leaves "Mail". On a miss it returns false and
// text_ is unchanged.
bool CommandChannel::TakeToken(std::string_view token) {
    const std::size_t at = text_.find(token);
    if (at == std::string::npos) {
        return false;
    }
    text_.erase(0, at + token.size());
    return true;
}

// The settings address is fetched on each call, so a changed catalogue value takes effect. The
// name match ignores case.
std::optional<std::string> CommandChannel::RequiredAddress(int senderTag) const {
    if (senderTag == kUpdateBrowserIndex) {
        return updatePage_;
    }
    if (senderTag >= 0 && senderTag < Srv.SrvCount &&
        EqualsIgnoringAsciiCase(Srv[senderTag].Name, "SETTINGS")) {
        return settingsPage_();
    }
    return std::nullopt;
}

bool CommandChannel::ProcessCommand(const std::string& text, int senderTag,
                                    const std::string& senderLocation, bool navigation) {
    const std::optional<std::string> required = RequiredAddress(senderTag);
    // The cheap marker test comes before any origin comparison.
    if (!required || text.find(kCommandMarker) == std::string::npos) {
        return false;
    }
    // A navigation must also lead to the required origin, not just come from it.
    if (!SameOrigin(senderLocation, *required) || (navigation && !SameOrigin(text, *required))) {
        return false;
    }
    text_ = text;
    TakeToken(kCommandMarker);

    const auto& t = targets_;
    // Order matters. A token placed in the text before one already taken is never found. Argument
    // commands pass the whole remainder, including any later tokens.
    if (TakeToken("ShowAll:"))
        t.ShowAll();
    if (TakeToken("HideAll:"))
        t.HideAll();
    if (TakeToken("ResetAll:"))
        t.ResetAll();
    if (TakeToken("HideIco:"))
        t.SetFullShowIco(false);
    if (TakeToken("ShowIco:"))
        t.SetFullShowIco(true);
    if (TakeToken("ReverseIco:"))
        t.ReverseIco();
    if (TakeToken("Show:"))
        t.SetServiceShown(text_, true);
    if (TakeToken("Hide:"))
        t.SetServiceShown(text_, false);
    if (TakeToken("StOn:"))
        t.SetServiceStart(text_, true);
    if (TakeToken("StOff:"))
        t.SetServiceStart(text_, false);
    if (TakeToken("acIESetting:"))
        t.IESetting();
    if (TakeToken("acOptimizedIE:"))
        t.OptimizedIE();
    if (TakeToken("AutoStart:On"))
        t.SetAutoStart(true);
    if (TakeToken("AutoStart:Off"))
        t.SetAutoStart(false);
    if (TakeToken("nxUpExeData:"))
        t.StoreUpdateInfo(text_);
    if (TakeToken("www.Navigate:"))
        t.OpenUrlInService(text_, "");
    for (int i = 0; i < Srv.SrvCount; ++i) {
        // For example, a service named "Mail" answers to "wwwMAIL.Navigate:".
        if (TakeToken("www" + AsciiUpper(Srv[i].Name) + ".Navigate:")) {
            t.OpenUrlInService(text_, Srv[i].Name);
        }
    }
    // True once the sender is accepted, even when no command token matched.
    return true;
}

}  // namespace nimbix
