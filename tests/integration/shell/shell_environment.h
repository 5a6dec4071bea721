// What every shell test shares: the sandbox provider, a per-test folder, and a real main window
// built as the program builds it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "accounts/crypt_data.h"
#include "app/ini_registry.h"
#include "gui/app/nimbix_form.h"
#include "gui/popup/popup_form.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/key_file_source.h"
#include "platform/linux/linux_process_ops.h"
#include "platform/linux/linux_system_info.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/release_signing.h"
#include "platform/linux/sodium_data_protector.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/xdg_autostart.h"
#include "sandbox_provider.h"
#include "server/embedded_server.h"

namespace nimbix::testing {

// The sandbox, started once for the whole test program.
SandboxProvider& Sandbox();

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// One start of the program in a folder of its own: the window, its browser profile and the
// platform services, built the way the program builds them.
class ShellInstance {
  public:
    ShellInstance(const std::filesystem::path& folder, std::vector<std::string> arguments = {});
    ~ShellInstance();

    TNimbixForm& form() { return *form_; }
    TPopupForm& popup() { return *popup_; }
    server::EmbeddedProductServer& productServer() { return *productServer_; }
    // The requests the embedded product server received so far.
    std::vector<server::HttpRequest> ServerRequests() {
        std::lock_guard<std::mutex> lock(requestsMutex_);
        return serverRequests_;
    }
    // Addresses the form handed to the desktop's default browser.
    std::vector<std::string> opened;
    NimbixCore& core() { return form_->core(); }
    Registry& registry() { return *registry_; }
    QWebEngineProfile* profile() { return profile_.get(); }
    bool created = false;
    int quitRequests = 0;

  private:
    PosixFileSystem fileSystem_;
    HostSettings hosts_;
    std::unique_ptr<server::EmbeddedProductServer> productServer_;
    std::unique_ptr<TPopupForm> popup_;
    std::mutex requestsMutex_;
    std::vector<server::HttpRequest> serverRequests_;
    SystemClock clock_;
    LinuxSystemInfo system_;
    std::unique_ptr<XdgAutostart> autostart_;
    std::unique_ptr<KeyFileSource> keyFile_;
    std::unique_ptr<SodiumDataProtector> protector_;
    std::unique_ptr<PasswordProtection> protection_;
    std::unique_ptr<QWebEngineProfile> profile_;
    LinuxProcessOps processOps_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<SodiumReleaseSignature> signature_;
    std::unique_ptr<IniRegistry> registry_;
    std::unique_ptr<TNimbixForm> form_;
};

// Runs a script in the page and waits for its result.
QVariant RunScript(QWebEngineView* view, const std::string& script);

// True (with a test failure naming the file) when any file below the folder holds the text.
bool AnyFileContains(const std::filesystem::path& folder, const std::string& needle);

// A fresh folder per test under the test program's temporary folder.
std::filesystem::path TestFolder();

}  // namespace nimbix::testing
