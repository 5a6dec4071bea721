/*
 * Percent-decodes form text with a three-state loop: "+" becomes a space, and each "%" together
 * with the next two characters becomes one byte.
 */
#include "routing/url_decode.h"

namespace nimbix {

// Uses ASCII arithmetic: '0'-'9' give 0-9, and 'A'-'F' and 'a'-'f' give 10-15. Other characters
// are not rejected.
int HexDigitValue(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < 48) {
        return code + 208;
    }
    if (code <= 64) {
        return code - 48;
    }
    if (code <= 96) {
        return code - 55;
    }
    return code - 87;
}

std::string URLDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    enum class State { kPlain, kFirstDigit, kSecondDigit } state = State::kPlain;
    char firstDigit = 0;
    for (char c : text) {
        switch (state) {
            case State::kPlain:
                out.push_back(c == '+' ? ' ' : c);
                if (c == '%') {
                    state = State::kFirstDigit;
                }
                break;
            // The two characters after "%" are consumed whatever they are; a text ending in "%" or
            // "%4" keeps a bare "%".
            case State::kFirstDigit:
                firstDigit = c;
                state = State::kSecondDigit;
                break;
            // "%41" gives 16*4+1 = 65, the byte "A"; % 256 keeps larger sums within one byte.
            case State::kSecondDigit:
                // The "%" already in the output becomes the decoded byte.
                out.back() =
                    static_cast<char>((16 * HexDigitValue(firstDigit) + HexDigitValue(c)) % 256);
                state = State::kPlain;
                break;
        }
    }
    return out;
}

}  // namespace nimbix
