/*
 * Turns a POSIX locale name into a language name and Windows language id using a fixed table, and
 * reads the locale from the environment. LanguageOfLocale strips the codeset and modifier, tries
 * the exact "ll_TT" code, then the bare language code. If neither is found, it reports the code
 * itself with id 0. SystemLanguage picks the first non-empty locale variable and falls back to
 * "C".
 */
#include "routing/system_language.h"

#include <array>
#include <cstdlib>

namespace nimbix {

namespace {

// One table row; locale is compared exactly, so case matters and "de_de" matches nothing.
struct LanguageEntry {
    std::string_view locale;  // "ll" for the neutral language, "ll_TT" for a country's variant
    std::string_view name;
    std::uint16_t id;
};

// Searched linearly by FindLanguage. Chinese has only country variants, so "zh_HK" finds neither
// itself nor "zh" and is reported as "zh_HK" with id 0.
constexpr std::array kLanguages{
    LanguageEntry{"ar", "Arabic", 0x0001},
    LanguageEntry{"ar_SA", "Arabic (Saudi Arabia)", 0x0401},
    LanguageEntry{"bg", "Bulgarian", 0x0002},
    LanguageEntry{"bg_BG", "Bulgarian (Bulgaria)", 0x0402},
    LanguageEntry{"ca", "Catalan", 0x0003},
    LanguageEntry{"ca_ES", "Catalan (Catalan)", 0x0403},
    LanguageEntry{"cs", "Czech", 0x0005},
    LanguageEntry{"cs_CZ", "Czech (Czech Republic)", 0x0405},
    LanguageEntry{"da", "Danish", 0x0006},
    LanguageEntry{"da_DK", "Danish (Denmark)", 0x0406},
    LanguageEntry{"de", "German", 0x0007},
    LanguageEntry{"de_AT", "German (Austria)", 0x0C07},
    LanguageEntry{"de_CH", "German (Switzerland)", 0x0807},
    LanguageEntry{"de_DE", "German (Germany)", 0x0407},
    LanguageEntry{"el", "Greek", 0x0008},
    LanguageEntry{"el_GR", "Greek (Greece)", 0x0408},
    LanguageEntry{"en", "English", 0x0009},
    LanguageEntry{"en_AU", "English (Australia)", 0x0C09},
    LanguageEntry{"en_CA", "English (Canada)", 0x1009},
    LanguageEntry{"en_GB", "English (United Kingdom)", 0x0809},
    LanguageEntry{"en_IE", "English (Ireland)", 0x1809},
    LanguageEntry{"en_NZ", "English (New Zealand)", 0x1409},
    LanguageEntry{"en_US", "English (United States)", 0x0409},
    LanguageEntry{"es", "Spanish", 0x000A},
    LanguageEntry{"es_ES", "Spanish (Spain, International Sort)", 0x0C0A},
    LanguageEntry{"es_MX", "Spanish (Mexico)", 0x080A},
    LanguageEntry{"fi", "Finnish", 0x000B},
    LanguageEntry{"fi_FI", "Finnish (Finland)", 0x040B},
    LanguageEntry{"fr", "French", 0x000C},
    LanguageEntry{"fr_BE", "French (Belgium)", 0x080C},
    LanguageEntry{"fr_CA", "French (Canada)", 0x0C0C},
    LanguageEntry{"fr_CH", "French (Switzerland)", 0x100C},
    LanguageEntry{"fr_FR", "French (France)", 0x040C},
    LanguageEntry{"he", "Hebrew", 0x000D},
    LanguageEntry{"he_IL", "Hebrew (Israel)", 0x040D},
    LanguageEntry{"hu", "Hungarian", 0x000E},
    LanguageEntry{"hu_HU", "Hungarian (Hungary)", 0x040E},
    LanguageEntry{"it", "Italian", 0x0010},
    LanguageEntry{"it_IT", "Italian (Italy)", 0x0410},
    LanguageEntry{"ja", "Japanese", 0x0011},
    LanguageEntry{"ja_JP", "Japanese (Japan)", 0x0411},
    LanguageEntry{"ko", "Korean", 0x0012},
    LanguageEntry{"ko_KR", "Korean (Korea)", 0x0412},
    LanguageEntry{"nb", "Norwegian (Bokmal)", 0x0014},
    LanguageEntry{"nb_NO", "Norwegian, Bokmal (Norway)", 0x0414},
    LanguageEntry{"nl", "Dutch", 0x0013},
    LanguageEntry{"nl_BE", "Dutch (Belgium)", 0x0813},
    LanguageEntry{"nl_NL", "Dutch (Netherlands)", 0x0413},
    LanguageEntry{"pl", "Polish", 0x0015},
    LanguageEntry{"pl_PL", "Polish (Poland)", 0x0415},
    LanguageEntry{"pt", "Portuguese", 0x0016},
    LanguageEntry{"pt_BR", "Portuguese (Brazil)", 0x0416},
    LanguageEntry{"pt_PT", "Portuguese (Portugal)", 0x0816},
    LanguageEntry{"ro", "Romanian", 0x0018},
    LanguageEntry{"ro_RO", "Romanian (Romania)", 0x0418},
    LanguageEntry{"ru", "Russian", 0x0019},
    LanguageEntry{"ru_RU", "Russian (Russia)", 0x0419},
    LanguageEntry{"sk", "Slovak", 0x001B},
    LanguageEntry{"sk_SK", "Slovak (Slovakia)", 0x041B},
    LanguageEntry{"sv", "Swedish", 0x001D},
    LanguageEntry{"sv_SE", "Swedish (Sweden)", 0x041D},
    LanguageEntry{"tr", "Turkish", 0x001F},
    LanguageEntry{"tr_TR", "Turkish (Turkey)", 0x041F},
    LanguageEntry{"uk", "Ukrainian", 0x0022},
    LanguageEntry{"uk_UA", "Ukrainian (Ukraine)", 0x0422},
    LanguageEntry{"zh_CN", "Chinese (PRC)", 0x0804},
    LanguageEntry{"zh_TW", "Chinese (Taiwan)", 0x0404},
};

// Returns the first row whose locale equals the argument exactly, or nullptr.
const LanguageEntry* FindLanguage(std::string_view locale) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.locale == locale) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

LanguageInfo LanguageOfLocale(std::string_view locale) {
    // "ll_TT.codeset@modifier": only language and territory name the language.
    std::string_view code = locale.substr(0, locale.find_first_of(".@"));
    // An empty locale, "C" and "POSIX" become "en_US"; for example, "C.UTF-8" is cut to "C" and
    // reported as English (United States).
    if (code.empty() || code == "C" || code == "POSIX") {
        code = "en_US";
    }
    // Fallback example: "de_LU.UTF-8" gives "de_LU", which is absent, so "de" yields German. A
    // code without "_" is simply looked up unchanged a second time.
    const LanguageEntry* entry = FindLanguage(code);
    if (entry == nullptr) {
        entry = FindLanguage(code.substr(0, code.find('_')));
    }
    // Unknown codes are reported as themselves: "eo" gives name "eo" and id 0.
    if (entry == nullptr) {
        return {std::string(code), 0};
    }
    return {std::string(entry->name), entry->id};
}

// LC_ALL overrides LC_MESSAGES, which overrides LANG. Unset or empty variables are skipped, and
// with none set the result is US English.
LanguageInfo SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return LanguageOfLocale("C");
}

// Only the name is returned; the id is dropped.
std::string GetSystemLanguageName() {
    return SystemLanguage().name;
}

}  // namespace nimbix
