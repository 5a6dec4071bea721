// Decoding of URL-encoded text ("+" for space, "%" followed by two hexadecimal digits).
#pragma once

#include <string>
#include <string_view>

namespace nimbix {

// Value of one hexadecimal digit by its character code; any byte gives some value, digits and
// the letters A-F in either case give 0..15.
int HexDigitValue(char c);

// Decodes "+" and "%XY" escapes. Digits are not validated, and an escape cut short at the end of
// the text leaves its "%" and drops the digit after it.
std::string URLDecode(std::string_view text);

}  // namespace nimbix
