// The name and Windows language id of the system's default language, from the POSIX locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbix {

struct LanguageInfo {
    std::string name;  // for example "German (Germany)"; the locale code itself when unknown
    std::uint16_t id;  // the Windows language id, 0 when unknown
};

// Language of a POSIX locale name such as "de_DE.UTF-8" or "pt_BR@euro". "C" and "POSIX" are
// taken as US English, the language of the untranslated system.
LanguageInfo LanguageOfLocale(std::string_view locale);

// The language of the environment's locale (LC_ALL, then LC_MESSAGES, then LANG).
LanguageInfo SystemLanguage();

// SystemLanguage().name; reported to the settings page.
std::string GetSystemLanguageName();

}  // namespace nimbix
