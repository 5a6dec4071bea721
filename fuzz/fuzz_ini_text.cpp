// The INI reader on any file content: parsing and writing back unchanged is byte for byte, and a
// value set and read back is the value as written (one line, trimmed).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "catalog/ini_text.h"

namespace {

std::string Expected(std::string value) {
    for (char& c : value) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string content = input.ConsumeRemainingBytesAsString();

    nimbix::IniText text(content);
    if (text.ToString() != content) {
        std::abort();
    }
    for (const std::string& section : text.Sections()) {
        (void)text.Find(section, key);
    }
    (void)nimbix::ParseIniInteger(value);

    text.Set("Fuzz", "Value", value);
    nimbix::IniText reread(text.ToString());
    if (reread.Find("fuzz", "value") != Expected(value)) {
        std::abort();
    }
    reread.Remove("Fuzz", "Value");
    return 0;
}
