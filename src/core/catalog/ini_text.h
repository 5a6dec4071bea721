// An INI text in the Windows profile-file form, read and edited in memory.
//
// Reading rules: lines before the first section header are ignored; section and key names are
// compared without regard to ASCII letter case; spaces and tabs around names and values are
// removed; the first section of a name and the first occurrence of a key in it win; a line
// without "=" carries no key. Edits keep every other line byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbix {

class IniText {
  public:
    explicit IniText(std::string_view content = {});

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // Every section header's name in file order.
    std::vector<std::string> Sections() const;

    // Sets the key, creating the section (at the end) and the key (after the section's last
    // entry) when missing. Line breaks in the arguments become spaces so that a value can never
    // add lines of its own to the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's line; returns false when there was none.
    bool Remove(std::string_view section, std::string_view key);

    std::string ToString() const;

  private:
    struct Line {
        enum class Kind { kOther, kSection, kKey };
        std::string raw;  // without the "\n" (a CRLF line keeps its "\r")
        Kind kind = Kind::kOther;
        std::string name;
        std::string value;
    };

    static Line ParseLine(std::string raw, bool inSection);
    // A line the program writes, ended like the file's first line.
    Line NewLine(const std::string& text) const;
    // Index of the first header of `section`, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key's line inside the section that starts at `header`, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::vector<Line> lines_;
    bool crlf_ = false;
    bool endsWithNewline_ = true;
};

// Whole-text integer forms of the settings stores: decimal with an optional sign, or
// hexadecimal after "0x"; anything else (including out-of-range numbers) is no integer.
std::optional<int> ParseIniInteger(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace nimbix
