/*
 * Tests URLDecode over a table of inputs and HexDigitValue over single characters, fixing how
 * malformed escapes decode.
 */
#include "routing/url_decode.h"

#include <gtest/gtest.h>

namespace nimbix {
namespace {

struct DecodeCase {
    std::string input;
    std::string expected;
};

// Lets gtest print a failing case as its quoted input.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << "'" << c.input << "'";
}

class UrlDecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecodeTable, Decodes) {
    EXPECT_EQ(URLDecode(GetParam().input), GetParam().expected);
}

// An escaped "+" stays a plus while a bare "+" becomes a space, "%00" yields a real zero byte, and
// escaped bytes pass through without any UTF-8 handling.
INSTANTIATE_TEST_SUITE_P(
    Texts, UrlDecodeTable,
    ::testing::Values(DecodeCase{"a+b", "a b"}, DecodeCase{"%41%42", "AB"},
                      DecodeCase{"%61%7a%7A", "azz"}, DecodeCase{"", ""},
                      // Cut-off escapes keep their "%" and lose the digit after it.
                      DecodeCase{"%4", "%"}, DecodeCase{"ab%", "ab%"}, DecodeCase{"%", "%"},
                      // The second "%" is taken as the first digit of the escape.
                      DecodeCase{"%%41", "T1"},
                      // Digits are not validated.
                      DecodeCase{"%zz", std::string(1, static_cast<char>((16 * 35 + 35) % 256))},
                      DecodeCase{"%2B+%20", "+  "}, DecodeCase{"%00", std::string(1, '\0')},
                      DecodeCase{"x%C3%A4y", "x\xC3\xA4y"}));

// The expected values follow one rule: subtract '0' below 'A', 55 from 'A' up to '`', and 87 from
// 'a' upward, then wrap to a byte. '%' gives 245 and '4' gives 4, so "%%41" decodes to 16*245+4 =
// 3924, 84 mod 256, which is "T".
TEST(HexDigitValue, ByCharacterCode) {
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},   {'A', 10},  {'F', 15}, {'a', 10}, {'f', 15},
                 {'@', 16}, {'%', 245}, {' ', 240}, {'G', 16}, {'`', 41}, {'g', 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.value) << c.c;
    }
    EXPECT_EQ(HexDigitValue('\xFF'), 255 - 87);
    EXPECT_EQ(HexDigitValue('\0'), 208);
}

}  // namespace
}  // namespace nimbix
