/*
 * Runs the whole program from start to exit, in a fixed order: apply a pending update, hand off to
 * a running instance, then pick the data folder. After that it loads host settings and engine
 * settings from the registry file and builds the browser profile and the platform services. It
 * then creates the main window and the popup window and runs the event loop. Every service is a
 * local object passed by reference into FormServices, so each must be declared before the form
 * that holds it. The form's quit and end-process hooks, the exception hook and the termination
 * sources are all wired before Create(), because Create() already runs queued events.
 */
#include "gui/app/program.h"

#include <unistd.h>

#include <QDir>
#include <QWebEngineProfile>
#include <filesystem>

#include "app/browser_features.h"
#include "app/ini_registry.h"
#include "app/update_cycle.h"
#include "catalog/host_settings.h"
#include "gui/app/nimbix_application.h"
#include "gui/app/nimbix_form.h"
#include "gui/app/resources.h"
#include "gui/app/single_instance.h"
#include "gui/app/termination_signal.h"
#include "gui/popup/popup_form.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/key_file_source.h"
#include "platform/linux/linux_process_ops.h"
#include "platform/linux/linux_system_info.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/release_signing.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/user_data_protector.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/qt/browser_profile.h"
#include "server/embedded_server.h"

namespace nimbix {

namespace {

// XDG_CONFIG_HOME counts only when it is an absolute path. With XDG_CONFIG_HOME="cfg" and
// HOME="/home/u" the result is "/home/u/.config"; with neither set it is "/tmp".
std::string ConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.config";
    }
    return "/tmp";
}

// Settings, catalogue and browser data live beside the program when it may write there (a
// user's own installation), else in the user's config folder (a system-wide installation).
std::string DataFolderFor(const std::string& programFolder) {
    // access() with W_OK tests whether this process may write to the folder itself.
    if (::access(programFolder.c_str(), W_OK) == 0) {
        return programFolder;
    }
    const std::string folder = ConfigHome() + "/nimbix";
    // The error_code overload keeps a failed creation from throwing; the path is returned either
    // way.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace

int RunProgram(int argc, char** argv, std::string_view releasePublicKeyHex) {
    // Qt WebEngine needs this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    NimbixApplication app(argc, argv);
    // Closing or hiding the last window does not end the loop; ending goes through form.onQuit.
    app.setQuitOnLastWindowClosed(false);
    InitResources();

    LinuxSystemInfo system;
    const std::string executable = system.ExecutablePath();
    const CommandLine commandLine(argc, argv);
    // argv[0] is skipped; when argc is 0 the vector is empty.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    LinuxProcessOps processOps;
    // A true result ends this process with 0 before it touches the instance socket or any
    // settings.
    if (ApplyPendingUpdate(executable, arguments, processOps)) {
        return 0;
    }

    const QString instanceName = SingleInstance::ServerName();
    // Signalling first is what lets Listen treat a socket that is still present as left behind.
    // The result of Listen is not checked, so startup goes on even without the socket.
    if (SingleInstance::SignalRunningInstance(instanceName)) {
        return 0;
    }
    SingleInstance instance;
    instance.Listen(instanceName);

    PosixFileSystem fileSystem;
    const std::string programFolder = ProgramFolderOf(executable);
    const std::string dataFolder = DataFolderFor(programFolder);
    // Host settings are resolved against the program folder, not the data folder.
    const HostSettings hosts = LoadHostSettings(
        IniStore(fileSystem, ResolveStorePath(std::string(kHostSettingsFile), programFolder))
            .ReadAll());

    IniRegistry registry(fileSystem, ConfigHome() + "/nimbix/registry.ini",
                         "/etc/nimbix/registry.ini");
    const std::string executableName = std::filesystem::path(executable).filename().string();
    // SetBrowserFeatureKeys may throw. The directory is created first so the per-user registry
    // file has a place to go.
    try {
        std::error_code ec;
        std::filesystem::create_directories(ConfigHome() + "/nimbix", ec);
        SetBrowserFeatureKeys(registry, executableName);
    } catch (const std::exception&) {
        // Without the feature values the engine keeps its defaults.
    }
    // This is read after the feature keys are written, so it sees them.
    const EngineSettings engine = ReadEngineSettings(registry, executableName);

    QCoreApplication::setApplicationName(QStringLiteral("Nimbix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Nimbix"));

    // Declared before the form and the popup, so this profile is destroyed after both of them.
    QWebEngineProfile profile(QStringLiteral("Nimbix"));
    ConfigureBrowserProfile(profile, dataFolder, hosts.UserAgent, engine);

    UserDataProtector protector(system.LoginName().value_or("Unknown"),
                                KeyFileSource::DefaultPath());
    PasswordProtection protection(protector.protector(), system);
    XdgAutostart autostart(fileSystem, XdgAutostart::DefaultPath());
    SystemClock clock;

    CurlHttpClient http(CurlOptions{hosts.UpdateCertificateAuthorities});
    const SodiumReleaseSignature signature(releasePublicKeyHex);

    TNimbixForm form(FormServices{fileSystem, clock, autostart, protection, &profile, processOps,
                                  http, signature, registry},
                     hosts, commandLine, CorePaths{executable, dataFolder});
    // Creating the window lets queued events run, so a session end or an exit can be handled
    // before the event loop starts; quitting then has no loop to end, so it is remembered.
    bool quitRequested = false;
    form.onQuit = [&quitRequested] {
        quitRequested = true;
        QCoreApplication::quit();
    };
    // The socket is closed before the quit, in the order the comment below requires.
    form.core().EndProcess = [&form, &instance] {
        // The installed program starts soon and must find the instance socket free.
        instance.Close();
        form.onQuit();
    };
    // Reset to nullptr before every later return, because the form dies when this scope ends.
    app.onException = [&form](const QString& message) { form.ReportException(message); };
    QObject::connect(&instance, &SingleInstance::messageReceived, &form,
                     &TNimbixForm::OnShowRequest);
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &form, &TNimbixForm::OnSessionEnd);
    // An ending desktop session is handled the same way as SIGTERM or SIGINT.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.OnSessionEnd(); });
    server::EmbeddedProductServer productServer(hosts);
    std::string serverError;
    // The server starts before Create. A failure is not fatal; its message goes to status panel 1
    // once the window exists.
    const bool serving = productServer.Start(serverError);
    if (!form.Create()) {
        return 0;
    }
    if (!serving) {
        form.SetStatusText(1, serverError);
    }
    // Created after the main window so it can take it as its main window. The 0 argument is not
    // used.
    TPopupForm popup(&profile, &form, 0, hosts);
    form.SetPopup(&popup);
    if (quitRequested) {
        app.onException = nullptr;
        return 0;
    }
    const int code = app.exec();
    app.onException = nullptr;
    return code;
}

}  // namespace nimbix
