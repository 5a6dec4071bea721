/*
 * Tests two helpers: FileSizeOf on real temporary files and folders, and LanguageOfLocale, which
 * turns a locale name into a display name and a numeric language id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "routing/file_size.h"
#include "routing/system_language.h"

namespace nimbix {
namespace {

TEST(FileSizeOf, FilesFoldersAndMissingNames) {
    // The process id in the folder name keeps test runs that overlap from sharing files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nimbix-size-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.bin").close();
    std::ofstream(dir / "five.bin") << "12345";

    EXPECT_EQ(FileSizeOf((dir / "empty.bin").string()), 0);
    EXPECT_EQ(FileSizeOf((dir / "five.bin").string()), 5);
    // A folder reports 0 rather than -1; only a missing or empty name gives -1.
    EXPECT_EQ(FileSizeOf(dir.string()), 0);
    EXPECT_EQ(FileSizeOf((dir / "missing.bin").string()), -1);
    EXPECT_EQ(FileSizeOf(""), -1);
    std::filesystem::remove_all(dir);
}

TEST(SystemLanguage, LocaleNamesAndLanguageIds) {
    const struct {
        const char* locale;
        const char* name;
        std::uint16_t id;
    } cases[] = {
        {"en_US.UTF-8", "English (United States)", 0x0409},
        {"de_DE.UTF-8", "German (Germany)", 0x0407},
        {"ru_RU", "Russian (Russia)", 0x0419},
        {"pt_BR@latin", "Portuguese (Brazil)", 0x0416},
        {"C", "English (United States)", 0x0409},
        {"C.UTF-8", "English (United States)", 0x0409},
        {"POSIX", "English (United States)", 0x0409},
        {"", "English (United States)", 0x0409},
        // A country the table lacks falls back to the language itself.
        {"de_LU.UTF-8", "German", 0x0007},
        {"xx_YY.UTF-8", "xx_YY", 0},
    };
    // The codeset after "." and the modifier after "@" are dropped before lookup. "C", "POSIX" and
    // an empty name fall back to English (United States). An unknown language keeps the bare
    // locale name and gets id 0.
    for (const auto& c : cases) {
        LanguageInfo info = LanguageOfLocale(c.locale);
        EXPECT_EQ(info.name, c.name) << c.locale;
        EXPECT_EQ(info.id, c.id) << c.locale;
    }
}

}  // namespace
}  // namespace nimbix
