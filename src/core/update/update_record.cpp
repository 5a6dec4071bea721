/*
 * Parses and checks the update page's "size|md5|url|version|" record. The fields are read off the
 * front of the text first and the size is converted last, so a missing "|" throws before any size
 * error.
 */
#include "update/update_record.h"

#include <charconv>

namespace nimbix {

namespace {

constexpr std::int64_t kMinimumSize = 100000;
constexpr std::int64_t kMaximumSize = 50000000;
constexpr std::size_t kDigestLength = 32;

// One leading "+" is allowed: "+123456" gives 123456, while "", "+", "12ab" and out-of-range
// values throw.
std::int64_t ParseSize(const std::string& text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) {
        throw MalformedUpdateRecord("the size is not an integer: " + text);
    }
    return value;
}

}  // namespace

std::string ReadUpdateField(std::string& text) {
    if (text.empty()) {
        return {};
    }
    if (text.front() == '|') {
        text.erase(0, 1);
        if (text.empty()) {
            return {};
        }
    }
    // The closing "|" is left in `text`, and the next call skips it as the leading bar. For
    // example, "100|abc|" returns "100" and leaves "|abc|".
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) {
        throw MalformedUpdateRecord("a field of the update information has no closing \"|\"");
    }
    std::string field = text.substr(0, bar);
    text.erase(0, bar);
    return field;
}

UpdateRecord ParseUpdateRecord(std::string payload) {
    UpdateRecord record;
    const std::string sizeText = ReadUpdateField(payload);
    record.md5 = ReadUpdateField(payload);
    record.url = ReadUpdateField(payload);
    record.version = ReadUpdateField(payload);
    record.size = ParseSize(sizeText);
    return record;
}

// The size limits are inclusive, and the root prefix is compared byte for byte.
bool IsAcceptableUpdate(const UpdateRecord& record, const std::string& productRoot) {
    return record.url.compare(0, productRoot.size(), productRoot) == 0 &&
           record.md5.size() == kDigestLength && record.size >= kMinimumSize &&
           record.size <= kMaximumSize;
}

}  // namespace nimbix
