/*
 * Reads registry-editor text in two phases: first every line is parsed into a list of entries, and
 * the registry is written only if the whole text parsed and every entry lies under the current
 * user. Trim, TakeQuoted, ParseKeyHeader and ParseValue each handle one piece of a line.
 * ImportRegistryText keeps track of the key header in force and stamps its root and key on each
 * value entry.
 */
#include "tuning/registry_import.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalog/ini_store.h"

namespace nimbix {

namespace {

enum class ValueKind { kDword, kText, kDelete };

// One parsed value line, together with the root and key of the header above it; dword is used only
// for kDword and text only for kText.
struct Entry {
    RegistryRoot root;
    std::string key;
    std::string name;
    ValueKind kind;
    std::uint32_t dword = 0;
    std::string text;
};

std::string_view Trim(std::string_view line) {
    // Trailing carriage returns are trimmed as well, so text with CRLF line ends parses the same
    // as text with LF.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// A quoted text at the front of `line` (escapes undone); `line` is left after the closing quote.
std::optional<std::string> TakeQuoted(std::string_view& line) {
    if (line.empty() || line.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash takes the next character literally, whatever it is; a backslash that is the
        // last character is kept as it is, and the text then has no closing quote.
        if (c == '\\' && i + 1 < line.size()) {
            out += line[++i];
        } else if (c == '"') {
            line.remove_prefix(i + 1);
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

bool ParseKeyHeader(std::string_view line, RegistryRoot& root, std::string& key) {
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return false;
    }
    const std::string_view path = line.substr(1, line.size() - 2);
    // Only these two roots are recognised, so a deletion header such as "[-HKEY_CURRENT_USER\..."
    // fails, and so does a bare root with no subkey.
    for (const auto& [prefix, value] :
         {std::pair{std::string_view("HKEY_CURRENT_USER\\"), RegistryRoot::kCurrentUser},
          std::pair{std::string_view("HKEY_LOCAL_MACHINE\\"), RegistryRoot::kLocalMachine}}) {
        if (path.substr(0, prefix.size()) == prefix && path.size() > prefix.size()) {
            root = value;
            key = std::string(path.substr(prefix.size()));
            return true;
        }
    }
    return false;
}

bool ParseValue(std::string_view line, Entry& entry) {
    if (!line.empty() && line.front() == '@') {
        entry.name.clear();
        line.remove_prefix(1);
    } else if (std::optional<std::string> name = TakeQuoted(line)) {
        entry.name = *name;
    } else {
        return false;
    }
    // The "=" must follow the name directly, so "name" = "x" with spaces around it is refused.
    if (line.empty() || line.front() != '=') {
        return false;
    }
    line.remove_prefix(1);
    if (line == "-") {
        entry.kind = ValueKind::kDelete;
        return true;
    }
    constexpr std::string_view kDword = "dword:";
    // from_chars reads base 16 without a "0x" prefix or a sign, and at most eight digits fit in 32
    // bits; "dword:0x10" stops after the "0" and fails the end check.
    if (line.substr(0, kDword.size()) == kDword) {
        const std::string_view hex = line.substr(kDword.size());
        const auto [end, error] =
            std::from_chars(hex.data(), hex.data() + hex.size(), entry.dword, 16);
        entry.kind = ValueKind::kDword;
        return !hex.empty() && hex.size() <= 8 && error == std::errc() &&
               end == hex.data() + hex.size();
    }
    std::optional<std::string> text = TakeQuoted(line);
    // Anything after the closing quote, even a comment, makes the line unsupported.
    if (!text || !line.empty()) {
        return false;
    }
    entry.kind = ValueKind::kText;
    entry.text = *text;
    return true;
}

}  // namespace

RegistryImportResult ImportRegistryText(Registry& registry, std::string_view text) {
    RegistryImportResult result;
    std::vector<Entry> entries;
    bool headerSeen = false;
    bool inKey = false;
    RegistryRoot root = RegistryRoot::kCurrentUser;
    std::string key;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines are counted too, so a reported number is the line's position in
        // the text.
        ++lineNumber;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!headerSeen) {
            std::string_view header = line;
            // A three-byte prefix at the start of the header line is stripped before the
            // comparison.
            if (header.substr(0, 3) == "\xEF\xBB\xBF") {
                header.remove_prefix(3);
            }
            if (header != "Windows Registry Editor Version 5.00" && header != "REGEDIT4") {
                result.error = "not a registry-editor text";
                return result;
            }
            headerSeen = true;
            continue;
        }
        if (line.front() == '[') {
            if (!ParseKeyHeader(line, root, key)) {
                result.error = "line " + std::to_string(lineNumber) + ": unsupported key";
                return result;
            }
            inKey = true;
            continue;
        }
        Entry entry{root, key, {}, ValueKind::kText, 0, {}};
        if (!inKey || !ParseValue(line, entry)) {
            result.error = "line " + std::to_string(lineNumber) + ": unsupported value";
            return result;
        }
        entries.push_back(std::move(entry));
    }
    if (!headerSeen) {
        result.error = "not a registry-editor text";
        return result;
    }
    // Machine-wide entries are refused here, after parsing and before anything is written.
    for (const Entry& e : entries) {
        if (e.root != RegistryRoot::kCurrentUser) {
            result.error = "the machine's registry is read-only";
            return result;
        }
    }
    // Writes follow the order of the text. If the store throws StoreWriteError, the entries before
    // it stay written and values counts them; any other exception type leaves this function.
    try {
        for (const Entry& e : entries) {
            switch (e.kind) {
                case ValueKind::kDword:
                    registry.WriteDword(e.root, e.key, e.name, e.dword);
                    break;
                case ValueKind::kText:
                    registry.WriteString(e.root, e.key, e.name, e.text);
                    break;
                case ValueKind::kDelete:
                    registry.DeleteValue(e.root, e.key, e.name);
                    break;
            }
            ++result.values;
        }
    } catch (const StoreWriteError& error) {
        result.error = error.what();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace nimbix
