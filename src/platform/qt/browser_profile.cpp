/*
 * Points the shared profile's storage and cache into the program's data folder and keeps cookies
 * on disk. It also sets the user agent and copies the engine switches into the profile's settings.
 */
#include "platform/qt/browser_profile.h"

#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace nimbix {

void ConfigureBrowserProfile(QWebEngineProfile& profile, const std::string& dataFolder,
                             const std::string& userAgent, const EngineSettings& engine) {
    profile.setPersistentStoragePath(QString::fromStdString(dataFolder + "/browser"));
    profile.setCachePath(QString::fromStdString(dataFolder + "/browser/cache"));
    // Session cookies are stored too, so logins survive a restart.
    profile.setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    if (!userAgent.empty()) {
        profile.setHttpUserAgent(QString::fromStdString(userAgent));
    } else {
        QString agent = profile.httpUserAgent();
        // Removes the space and the token up to the next space, leaving the rest of the engine's
        // default agent unchanged.
        agent.remove(QRegularExpression(QStringLiteral(" QtWebEngine/[^ ]+")));
        profile.setHttpUserAgent(agent);
    }
    QWebEngineSettings* settings = profile.settings();
    // The one GPU rendering switch turns WebGL and the accelerated 2D canvas on or off together.
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, engine.gpuRendering);
    settings->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, engine.gpuRendering);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent,
                           engine.allowInsecureContent);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                           engine.localContentCanAccessRemote);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, engine.autoLoadImages);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, engine.javascriptEnabled);
    // A failed navigation shows no engine error page; the service's caption turns red instead.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

}  // namespace nimbix
