/*
 * Builds every part of the program from the ports and settings, wires their callbacks to one
 * another, and routes each browser event to the part that handles it. Browsers are addressed by
 * tag: two special tags name the general browser and the hidden update browser, and other tags
 * index the service table. The wiring lambdas capture this, so the object must stay at one address
 * for as long as any part can call back.
 */
#include "app/nimbix_core.h"

#include "catalog/developer_build_files.h"
#include "catalog/ini_store.h"

namespace nimbix {

// The optimisation part gets the executable's file name, which is the text after the last '/', or
// the whole path when there is no '/', because npos + 1 wraps to 0.
NimbixCore::NimbixCore(CorePorts ports, HostSettings hostSettings, CommandLine arguments,
                       CorePaths corePaths)
    : hosts(std::move(hostSettings)),
      commandLine(std::move(arguments)),
      paths(std::move(corePaths)),
      window(ports.window),
      fileSystem(ports.fileSystem),
      clock(ports.clock),
      Init(fileSystem, ResolveStorePath(kCatalogueFileName, paths.dataFolder)),
      RegIni(fileSystem, ResolveStorePath(kSettingsFileName, paths.dataFolder)),
      bar(Srv, window),
      page(Srv, bar, ports.autostart, paths.executable),
      catalogue(Srv, Init, RegIni, window, bar, page, clock, state),
      status(Srv, bar, window, clock, state),
      toolbar(Srv, bar, window, clock, state),
      commands(Srv, {}),
      router(Srv, bar, window, clock, state, hosts, page, commands),
      mail(Srv, state, clock, random, hosts.WebmailBaseAddress(), hosts.ProductSiteAddress),
      filler(accounts, ports.protection, hosts, clock, state),
      ads(clock),
      accounts(RegIni, ports.protection, hosts.PlaceholderEmail),
      life(window, Srv, bar, catalogue, commandLine, clock, state, hosts.SupportPageAddress),
      update(SelfUpdatePorts{window, RegIni, clock, ports.update.process, ports.update.http,
                             ports.update.signature, ports.update.ui},
             hosts, commandLine, paths),
      optimisation(ports.registry, fileSystem, RegIni, window, hosts.ProviderDomain,
                   paths.dataFolder,
                   paths.executable.substr(paths.executable.find_last_of('/') + 1)),
      protection_(ports.protection),
      process_(ports.update.process) {
    // The callbacks below join parts that hold no reference to each other, and each call runs
    // through this object.
    bar.ShowServiceStatus = [this](int index) { status.ShowServiceStatus(index); };
    bar.SetFullShowIco = [this](bool full) { catalogue.SetFullShowIco(full); };
    catalogue.HideOpPan = [this] { bar.OpPan.Visible = false; };

    CommandTargets targets;
    targets.ShowAll = [this] { page.ShowAllServices(); };
    targets.HideAll = [this] { page.HideAllServices(); };
    targets.ResetAll = [this] { catalogue.ApplyServiceSettings(true); };
    targets.SetFullShowIco = [this](bool full) { catalogue.SetFullShowIco(full); };
    targets.ReverseIco = [this] { bar.PanelBtnDblClick(false); };
    targets.SetServiceShown = [this](const std::string& name, bool shown) {
        page.SetServiceShown(name, shown);
    };
    targets.SetServiceStart = [this](const std::string& name, bool start) {
        page.SetServiceStart(name, start);
    };
    targets.IESetting = [this] { optimisation.acIESettingExecute(); };
    targets.OptimizedIE = [this] { optimisation.acOptimizedIEExecute(true); };
    targets.SetAutoStart = [this](bool on) { page.SetAutoStart(on); };
    targets.StoreUpdateInfo = [this](const std::string& record) { update.StoreUpdateInfo(record); };
    targets.OpenUrlInService = [this](const std::string& url, const std::string& name) {
        router.OpenUrlInService(url, name);
    };
    commands.SetTargets(std::move(targets));
    // The product address is read from the catalogue at call time, so a catalogue loaded later is
    // still seen.
    commands.SetProductAddresses([this] { return catalogue.ReadCatalogueValue("SETTINGS", "URL"); },
                                 hosts.UpdatePageAddress());
    filler.IsSignInUrl = [this](std::string_view url) { return router.IsSignInUrl(url); };
    filler.PrepareCompose = [this] { mail.sbSendClick(false, ActiveServiceIndex()); };
    // This is the page-loaded hook for both the router and the mail part: it looks up the tag's
    // browser and skips tags that have none.
    auto fillOrCompose = [this](int tag) {
        if (Browser* browser = BrowserOf(tag)) {
            filler.AutofillOrPrepareCompose(*browser, www_);
        }
    };
    router.AutofillOrPrepareCompose = fillOrCompose;
    mail.AutofillOrPrepareCompose = fillOrCompose;
    mail.RoutingTick = [this] { router.OnSecondTick(); };
    bar.ApplyAdRemoval = [this] { ApplyAdRemoval(); };
    life.ApplyAdRemoval = [this] { ApplyAdRemoval(); };
    router.ApplyAdRemoval = [this] { ApplyAdRemoval(); };
    mail.CloseMainWindow = [this] { window.CloseMainWindow(); };
    mail.IsAccountValid = [this] { return accounts.IsAccountValid(); };
    mail.NavigateHiddenBrowser = [this](const std::string& url) {
        // The address is remembered even when no update browser is set yet, so the authentication
        // check compares against the last address that was requested.
        lastHiddenAddress_ = url;
        if (wwwUpdate_ != nullptr) {
            wwwUpdate_->Navigate(url);
        }
    };
    mail.ReadHiddenBrowserPage = [this] {
        if (wwwUpdate_ != nullptr) {
            wwwUpdate_->ReadDocumentHtml(
                [this](const std::string& html) { mail.OnFeedPageText(html); });
        }
    };
    mail.SetTrayAnimated = [this](bool animated) { window.SetTrayAnimated(animated); };
    mail.OpenUrlInService = [this](const std::string& url, const std::string& name) {
        router.OpenUrlInService(url, name);
    };
    mail.ActivatePage = [this](int tab) { window.ActivatePage(tab); };
    bar.RequestUpdateInfo = [this] { update.RequestUpdateInfo(); };
    mail.RequestUpdateInfo = [this] { update.RequestUpdateInfo(); };
    mail.StartUpdateDownload = [this] { update.StartUpdateDownload(); };
    // Returns the current pointer on each call, so it sees a browser set later by
    // SetWindowBrowsers.
    update.UpdateBrowser = [this] { return wwwUpdate_; };
    update.BuildVersion = [this] { return catalogue.BuildVersion; };
    update.SaveServiceSettings = [this] { catalogue.SaveServiceSettings(); };
    update.UnloadAllServices = [this] { toolbar.UnloadOtherServices(-1, true); };
    update.EndProcess = [this] { EndProcess(); };
    router.SettingsUrl = [this] { return catalogue.ReadCatalogueValue("SETTINGS", "URL"); };
    router.PostStateReport = [this](const std::string& url, int tag) {
        if (Browser* browser = BrowserOf(tag)) {
            page.PostStateReport(url, *browser);
        }
    };
}

bool NimbixCore::IsDeveloperMode() const {
    // Developer mode needs a project folder in the host settings; the remaining test is passed to
    // the free function with a subfolder of that folder.
    if (hosts.DeveloperProjectFolder.empty()) {
        return false;
    }
    return nimbix::IsDeveloperMode(commandLine, paths.executable,
                                   hosts.DeveloperProjectFolder + "/Nimbix");
}

FormCreateResult NimbixCore::FormCreate() {
    FormCreateContext context{Srv,    commandLine, accounts,         catalogue,
                              bar,    Init,        RegIni,           fileSystem,
                              window, hosts,       IsDeveloperMode()};
    // The build context is made only when FormCreate decides to write developer files.
    context.writeDeveloperBuildFiles = [this] {
        DeveloperBuildContext build{hosts, Srv, Init, fileSystem, process_, clock};
        WriteDeveloperBuildFiles(build);
    };
    return nimbix::FormCreate(context);
}

int NimbixCore::TimerPanTimer() {
    return bar.TimerPanTimer(clock.Now(), state.WebmailComposeOpen);
}

void NimbixCore::ReloginCurrentService() {
    state.ReloginTime = clock.Now();
    int k = ActiveServiceIndex();
    // Falls back to service 0 when no service is active or the active one is the last service; for
    // example, with 5 services index 4 becomes 0. Service 0 is then taken out of its greyed state.
    if (k < 0 || k >= Srv.SrvCount - 1) {
        k = 0;
        if (Srv.SrvCount > 0) {
            Srv[0].Button.AutoGray = false;
        }
    }
    toolbar.UnloadOtherServices(k, false);
    accounts.LoadCurrentAccount();
    // Only a service that is not greyed and has a browser gets the sign-out page, and its button
    // is held down.
    if (k >= 0 && k <= Srv.SrvCount - 2 && !Srv[k].Button.AutoGray && Srv[k].Browser != nullptr) {
        std::string signOut = catalogue.ReadCatalogueValue(Srv[k].Name, "Logout");
        if (signOut.empty()) {
            // Without a Logout entry in the catalogue, the accounts sign-out address is used and
            // continues to the service's own URL after signing out.
            signOut = hosts.AccountsSignOutAddress() + "?continue=" + Srv[k].URL;
        }
        Srv[k].Browser->Navigate(signOut);
        Srv[k].Button.Down = true;
    }
    mail.TrayAnimated = false;
    window.SetTrayAnimated(false);
    // The mail check runs five seconds after the relogin.
    state.MailCheckMark = clock.Now() + std::chrono::seconds(5);
}

std::optional<std::string> NimbixCore::SelectAccount(int row) {
    if (!accounts.SelectAccount(row)) {
        return std::nullopt;
    }
    const int active = ActiveServiceIndex();
    if (active >= 0 && Srv[active].Browser != nullptr) {
        // Fills without forcing a submit; the hint is shown even when the active service has no
        // browser.
        filler.AutofillSignIn(*Srv[active].Browser, false);
    }
    const std::string hint = "Gmail Notifier & Autofill Login. Current account: " +
                             accounts.Rows[static_cast<std::size_t>(row)];
    window.SetStatusText(1, hint);
    return hint;
}

void NimbixCore::ApplyAdRemoval() {
    // Ads are handled through the first service's browser, or through none when the table is
    // empty.
    ads.ApplyAdRemoval(ActiveServiceIndex(), Srv.SrvCount > 0 ? Srv[0].Browser : nullptr,
                       AdChecked);
}

void NimbixCore::ADClick(bool checked) {
    // The checked state is kept so that later ApplyAdRemoval calls use it.
    AdChecked = checked;
    ads.ADClick(ActiveServiceIndex(), Srv.SrvCount > 0 ? Srv[0].Browser : nullptr, checked);
}

void NimbixCore::TimerUpdateTimer() {
    if (!state.TimerUpdateEnabled) {
        return;
    }
    mail.TimerUpdateTimer(ActiveServiceIndex());
}

void NimbixCore::SetWindowBrowsers(Browser* www, Browser* wwwUpdate) {
    www_ = www;
    // The general browser also goes to the toolbar and the router; the update browser goes only to
    // the toolbar.
    wwwUpdate_ = wwwUpdate;
    toolbar.SetWindowBrowsers(www, wwwUpdate);
    router.SetGeneralBrowser(www);
}

Browser* NimbixCore::BrowserOf(int tag) const {
    if (tag == kGeneralBrowserIndex) {
        return www_;
    }
    if (tag == kUpdateBrowserIndex) {
        return wwwUpdate_;
    }
    // Any other tag outside the table gives null, so callers must check the result.
    return tag >= 0 && tag < Srv.SrvCount ? Srv[tag].Browser : nullptr;
}

bool NimbixCore::wwwBeforeNavigate2(int tag, const std::string& url, bool topLevel) {
    const Browser* sender = BrowserOf(tag);
    // Passes the sending browser's current address, or empty text when the tag has no browser.
    return router.wwwBeforeNavigate2(tag, url, topLevel, sender ? sender->LocationURL() : "");
}

NewWindowTarget NimbixCore::wwwNewWindow3(int tag, const std::string& url) {
    // New windows from the update browser are handled without any router state.
    if (tag == kUpdateBrowserIndex) {
        return Router::wwwUpdateNewWindow3();
    }
    return router.wwwNewWindow3(tag, url);
}

bool NimbixCore::wwwAuthenticate(int tag, const std::string& url, std::string& user,
                                 std::string& password) {
    if (tag != kUpdateBrowserIndex) {
        return false;
    }
    // Tray animation stops on any authentication request from the update browser, even one that is
    // then refused.
    mail.TrayAnimated = false;
    window.SetTrayAnimated(false);
    // Only the feed request is answered with the current account: the feed must be the last
    // address given to the hidden browser and the one that asks.
    const std::string feed = mail.FeedAddress();
    // The URL must start with the feed address: the feed address with a query added passes, and a
    // different address does not.
    if (lastHiddenAddress_ != feed || url.rfind(feed, 0) != 0) {
        return false;
    }
    user = accounts.Login.Username;
    // An unreadable stored password gives empty text, which is still returned as the answer.
    password = protection_.UnprotectPassword(accounts.Login.Password);
    return true;
}

bool NimbixCore::wwwWindowClosing(int tag) {
    // Only a close of the general browser is put to the router; other browsers report false.
    if (tag == kGeneralBrowserIndex) {
        return router.wwwCloseQuery();
    }
    return false;
}

void NimbixCore::wwwWindowSetSize(int, int, int) {}

void NimbixCore::wwwDocumentComplete(int tag, const std::string& url) {
    router.wwwDocumentComplete(tag, url);
}

void NimbixCore::wwwTitleChange(int tag, const std::string& title) {
    const Browser* sender = BrowserOf(tag);
    // A title that the command part handles is consumed and never reaches the title history.
    if (commands.ProcessCommand(title, tag, sender ? sender->LocationURL() : "", false)) {
        return;
    }
    status.wwwTitleChange(tag, title);
}

void NimbixCore::wwwProgressChange(int tag, int progress, int progressMax) {
    status.wwwProgressChange(tag, progress, progressMax);
}

void NimbixCore::wwwStatusTextChange(int tag, const std::string& text) {
    status.wwwStatusTextChange(tag, text);
}

void NimbixCore::wwwCommandStateChange(int tag, int command, bool enabled) {
    status.wwwCommandStateChange(tag, command, enabled);
}

bool NimbixCore::wwwNavigateError(int tag, const std::string&, int) {
    return status.wwwNavigateError(tag);
}

void NimbixCore::wwwClick(int tag, int button) {
    // The engine's button code 2 maps to middle, 1 to right, and any other code to left.
    status.wwwClick(tag, button == 2   ? MouseButton::kMiddle
                         : button == 1 ? MouseButton::kRight
                                       : MouseButton::kLeft);
}

int NimbixCore::wwwShowMessage(int tag, const std::string& text, int type) {
    // An OK/Cancel message gets Cancel as its default answer; every other message type gets OK.
    return life.wwwShowMessage(tag, text, type, type == kMbOkCancel ? kIdCancel : kIdOk);
}

}  // namespace nimbix
