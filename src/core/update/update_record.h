// The update information an update page announces: "size|md5|url|version|", optionally with one
// "|" before the first field.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nimbix {

// A payload whose text ends inside a field, or whose size is not an integer.
class MalformedUpdateRecord : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Takes the next field off the front of `text`: one leading "|" is skipped, then the characters
// up to the next "|", which stays in `text`. Empty when `text` is (or becomes) empty. Throws
// MalformedUpdateRecord when no "|" follows the field.
std::string ReadUpdateField(std::string& text);

struct UpdateRecord {
    std::int64_t size = 0;
    std::string md5;
    std::string url;
    std::string version;
};

// Reads the four fields in order. Throws MalformedUpdateRecord.
UpdateRecord ParseUpdateRecord(std::string payload);

// The record's own checks: the address begins with the product root (case-sensitive), the digest
// has 32 characters and 100000 <= size <= 50000000.
bool IsAcceptableUpdate(const UpdateRecord& record, const std::string& productRoot);

}  // namespace nimbix
