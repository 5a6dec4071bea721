#include "catalog/ini_text.h"

#include <cstdint>
#include <limits>

namespace nimbix {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kBlank = " \t\r";
    const std::size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

std::string SingleLine(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<int> ParseIniInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        if (digits.size() > 8) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        // Eight hex digits fill all 32 bits, as "0xFFFFFFFF" reads -1.
        return static_cast<int>(static_cast<std::int32_t>(value));
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

IniText::Line IniText::ParseLine(std::string raw, bool inSection) {
    Line line;
    line.raw = std::move(raw);
    std::string_view text = Trim(line.raw);
    if (!text.empty() && text.front() == '[') {
        line.kind = Line::Kind::kSection;
        std::string_view inner = text.substr(1);
        line.name = std::string(Trim(inner.substr(0, inner.find(']'))));
        return line;
    }
    const std::size_t eq = text.find('=');
    if (inSection && eq != std::string_view::npos) {
        std::string_view name = Trim(text.substr(0, eq));
        if (!name.empty()) {
            line.kind = Line::Kind::kKey;
            line.name = std::string(name);
            line.value = std::string(Trim(text.substr(eq + 1)));
        }
    }
    return line;
}

IniText::IniText(std::string_view content) {
    if (content.empty()) {
        return;
    }
    endsWithNewline_ = content.back() == '\n';
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string raw(content.substr(pos, end - pos));
        if (lines_.empty() && !raw.empty() && raw.back() == '\r') {
            crlf_ = true;
        }
        Line line = ParseLine(std::move(raw), inSection);
        inSection = inSection || line.kind == Line::Kind::kSection;
        lines_.push_back(std::move(line));
        pos = end + 1;
    }
}

IniText::Line IniText::NewLine(const std::string& text) const {
    return ParseLine(crlf_ ? text + "\r" : text, true);
}

std::size_t IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::kSection &&
            EqualsIgnoringAsciiCase(lines_[i].name, section)) {
            return i;
        }
    }
    return npos;
}

std::size_t IniText::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::kSection) {
            break;
        }
        if (lines_[i].kind == Line::Kind::kKey && EqualsIgnoringAsciiCase(lines_[i].name, key)) {
            return i;
        }
    }
    return npos;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return std::nullopt;
    }
    const std::size_t at = FindKey(header, key);
    if (at == npos) {
        return std::nullopt;
    }
    return lines_[at].value;
}

std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::kSection) {
            names.push_back(line.name);
        }
    }
    return names;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanSection = SingleLine(Trim(section));
    const std::string cleanKey = SingleLine(Trim(key));
    const std::string cleanValue = SingleLine(value);

    // An edited file always ends with a line break.
    endsWithNewline_ = true;
    std::size_t header = FindSection(cleanSection);
    if (header == npos) {
        if (!lines_.empty() && !Trim(lines_.back().raw).empty()) {
            lines_.push_back(NewLine(""));
        }
        lines_.push_back(NewLine("[" + cleanSection + "]"));
        header = lines_.size() - 1;
    }
    const std::size_t at = FindKey(header, cleanKey);
    if (at != npos) {
        lines_[at] = NewLine(lines_[at].name + "=" + cleanValue);
        return;
    }
    // After the section's last entry, so blank lines before the next section stay there.
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::kSection) {
            break;
        }
        if (!Trim(lines_[i].raw).empty()) {
            insertAt = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  NewLine(cleanKey + "=" + cleanValue));
}

bool IniText::Remove(std::string_view section, std::string_view key) {
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return false;
    }
    const std::size_t at = FindKey(header, key);
    if (at == npos) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

std::string IniText::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        if (i + 1 < lines_.size() || endsWithNewline_) {
            out += '\n';
        }
    }
    return out;
}

}  // namespace nimbix
