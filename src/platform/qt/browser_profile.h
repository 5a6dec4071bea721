// The one persistent browser profile all browsers of the program share.
#pragma once

#include <string>

#include "app/browser_features.h"

class QWebEngineProfile;

namespace nimbix {

// Storage under `dataFolder`/browser, persistent cookies, the user agent (`userAgent`, or the
// engine's own without the toolkit's token when empty) and the engine settings.
void ConfigureBrowserProfile(QWebEngineProfile& profile, const std::string& dataFolder,
                             const std::string& userAgent, const EngineSettings& engine);

}  // namespace nimbix
