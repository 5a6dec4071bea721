// SearchReplace on any mask and text: no crash, no overrun, and the contract of its results.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "routing/wildcard_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool findOnly = input.ConsumeBool();
    const bool caseSensitive = input.ConsumeBool();
    const int count = input.ConsumeIntegralInRange<int>(-1, 12);
    const std::string mask = input.ConsumeRandomLengthString(256);
    const std::string replacement = input.ConsumeRandomLengthString(16);
    const std::string original = input.ConsumeRemainingBytesAsString();

    std::string text = original;
    const bool matched =
        nimbix::SearchReplace(text, mask, replacement, findOnly, count, caseSensitive);
    if (findOnly) {
        if (text != original) {
            std::abort();  // a find must not edit the text
        }
        const bool positionInText =
            nimbix::FoundPos >= 1 && nimbix::FoundPos <= static_cast<int>(original.size());
        if (matched != positionInText) {
            std::abort();
        }
    } else if (nimbix::FoundPos != -1 || (!matched && text != original)) {
        std::abort();
    }
    if (mask.empty() && matched) {
        std::abort();  // an empty mask never matches
    }
    return 0;
}
