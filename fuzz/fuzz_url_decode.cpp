// URLDecode turns any input into some output, never longer than the input.
#include <cstdlib>
#include <string>

#include "routing/url_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string output = nimbix::URLDecode(input);
    if (output.size() > input.size()) {
        std::abort();
    }
    if (input.find_first_of("%+") == std::string::npos && output != input) {
        std::abort();  // text without escapes passes unchanged
    }
    return 0;
}
