/*
 * Shared helpers for the shell integration tests. Sandbox starts one SandboxProvider per test
 * process on first use and keeps it for the whole run. WaitFor processes Qt events until a
 * condition holds or a timeout passes, and RunScript and the tests' waits rest on it. TestFolder
 * gives each test a fresh folder. ShellInstance builds the file system, key storage, engine
 * profile, registry, embedded product server, HTTP client, main form and popup on that folder, and
 * records server requests, quit requests and externally opened URLs for the tests to inspect.
 */
#include "shell_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "catalog/ini_text.h"
#include "gui/app/nimbix_application.h"
#include "platform/qt/browser_profile.h"

namespace nimbix::testing {

SandboxProvider& Sandbox() {
    // A function-local static runs this initialiser once; the provider is never deleted, so it
    // lives until the process ends.
    static SandboxProvider* sandbox = [] {
        auto* s = new SandboxProvider(SandboxOptions{NIMBIX_TEST_CERTS_DIR "/server.pem",
                                                     NIMBIX_TEST_CERTS_DIR "/server.key"});
        // A failed start is reported but the provider is still returned, so the tests then fail on
        // their own waits.
        if (!s->Start()) {
            ADD_FAILURE() << "the sandbox provider did not start";
        }
        return s;
    }();
    return *sandbox;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so it is always tried at least once; a condition
    // that is never true turns the call into a plain pause of about timeoutMs, which the tests use
    // as a sleep.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        // Each pass processes events for at most 50 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QVariant RunScript(QWebEngineView* view, const std::string& script) {
    QVariant result;
    bool done = false;
    // The callback fills locals of this call, so RunScript waits for it; without an answer within
    // 5 s it returns an empty QVariant.
    view->page()->runJavaScript(QString::fromStdString(script), [&](const QVariant& value) {
        result = value;
        done = true;
    });
    WaitFor([&] { return done; }, 5000);
    return result;
}

bool AnyFileContains(const std::filesystem::path& folder, const std::string& needle) {
    // skip_permission_denied keeps an unreadable subfolder from throwing during the scan.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (content.find(needle) != std::string::npos) {
            // A match is also reported as a test failure naming the file, in addition to returning
            // true.
            ADD_FAILURE() << "found in " << entry.path();
            return true;
        }
    }
    return false;
}

std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string(info->test_suite_name()) + "." + info->name());
    // The error_code overload keeps a folder that does not exist from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

ShellInstance::ShellInstance(const std::filesystem::path& folder,
                             std::vector<std::string> arguments) {
    // The executable path inside the folder is prepended as the first argument, as a process's own
    // name would be.
    const std::string executable = (folder / "Nimbix").string();
    arguments.insert(arguments.begin(), executable);
    autostart_ = std::make_unique<XdgAutostart>(fileSystem_,
                                                (folder / "autostart" / "Nimbix.desktop").string());
    keyFile_ = std::make_unique<KeyFileSource>((folder / "keys" / "protector.key").string());
    protector_ =
        std::make_unique<SodiumDataProtector>(std::vector<ProtectorKeySource*>{keyFile_.get()});
    protection_ = std::make_unique<PasswordProtection>(*protector_, system_);
    // A profile of its own per folder; what two starts of one folder share is on disk.
    profile_ = std::make_unique<QWebEngineProfile>(
        QString::fromStdString("nimbix-" + folder.filename().string()));
    // The feature values of the start, and the engine settings that follow from them.
    registry_ = std::make_unique<IniRegistry>(fileSystem_, (folder / "registry.ini").string(),
                                              (folder / "machine-registry.ini").string());
    // The feature keys are written before the engine settings are read from the same registry, so
    // the profile follows what the start wrote.
    SetBrowserFeatureKeys(*registry_, "Nimbix");
    ConfigureBrowserProfile(*profile_, folder.string(), "",
                            ReadEngineSettings(*registry_, "Nimbix"));

    hosts_ = LoadHostSettings(IniText(Sandbox().HostsIni(SandboxProvider::FreePort())));
    productServer_ = std::make_unique<server::EmbeddedProductServer>(hosts_);
    // Requests are appended under requestsMutex_, so the tests can read the list while the server
    // records more.
    productServer_->pages().onRequest = [this](const server::HttpRequest& request) {
        std::lock_guard<std::mutex> lock(requestsMutex_);
        serverRequests_.push_back(request);
    };
    std::string error;
    if (!productServer_->Start(error)) {
        ADD_FAILURE() << error;
    }
    http_ = std::make_unique<CurlHttpClient>(CurlOptions{hosts_.UpdateCertificateAuthorities});
    // No release key: the shell tests never update.
    signature_ = std::make_unique<SodiumReleaseSignature>("");
    form_ = std::make_unique<TNimbixForm>(
        FormServices{fileSystem_, clock_, *autostart_, *protection_, profile_.get(), processOps_,
                     *http_, *signature_, *registry_},
        hosts_, CommandLine(arguments), CorePaths{executable, folder.string()});
    // Quit requests are only counted, so the test process keeps running.
    form_->onQuit = [this] { ++quitRequests; };
    form_->openExternally = [this](const std::string& url) { opened.push_back(url); };
    popup_ = std::make_unique<TPopupForm>(profile_.get(), form_.get(), 0, hosts_);
    form_->SetPopup(popup_.get());
    // Exceptions the application catches are reported through this form; the destructor clears the
    // hook again.
    static_cast<NimbixApplication*>(QCoreApplication::instance())->onException =
        [this](const QString& message) { form_->ReportException(message); };
    // created holds the result of Create, which the tests assert.
    created = form_->Create();
}

ShellInstance::~ShellInstance() {
    // The hook is cleared first so no report reaches a destroyed form; the popup goes before the
    // form it was given, and the profile goes last.
    static_cast<NimbixApplication*>(QCoreApplication::instance())->onException = nullptr;
    popup_.reset();
    form_.reset();
    // Let the engine take the views down before their profile goes.
    WaitFor([] { return false; }, 200);
    profile_.reset();
}

}  // namespace nimbix::testing
