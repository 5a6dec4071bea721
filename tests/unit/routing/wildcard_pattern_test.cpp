#include "routing/wildcard_pattern.h"

#include <gtest/gtest.h>

namespace nimbix {
namespace {

struct FindCase {
    const char* text;
    const char* mask;
    bool found;
    int foundPos;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << "find '" << c.mask << "' in '" << c.text << "'";
}

class SearchReplaceFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(SearchReplaceFind, MatchesAndSetsFoundPos) {
    const FindCase& c = GetParam();
    std::string text = c.text;
    FoundPos = 12345;
    EXPECT_EQ(SearchReplace(text, c.mask, "ignored", true, 1, false), c.found);
    EXPECT_EQ(FoundPos, c.foundPos);
    EXPECT_EQ(text, c.text) << "a find never edits the text";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SearchReplaceFind,
    ::testing::Values(
        // A gap between two parts needs at least one character in the order check.
        FindCase{"ab", "a*b", false, -1}, FindCase{"axb", "a*b", true, 1},
        // Narrowing moves the start to later occurrences of the first part...
        FindCase{"xabcabcabc", "abc*", true, 5},
        // ...not when the mask ends in "**"...
        FindCase{"xabcabcabc", "abc**", true, 2},
        // ...and not when the match starts at position 1.
        FindCase{"abcabcabc", "abc*", true, 1}, FindCase{"xa_a_a_c", "a*c", true, 4},
        // "~" is a digit or a literal "~".
        FindCase{"Inbox (3)", "(~", true, 7}, FindCase{"Inbox (x)", "(~", false, -1},
        FindCase{"a~b", "a~b", true, 1}, FindCase{"a5b", "A~B", true, 1},
        FindCase{"a", "a", true, 1}, FindCase{"hello", "", false, -1}, FindCase{"", "a", false, -1},
        FindCase{"", "*", false, -1}, FindCase{"ab", "?b", true, 1}, FindCase{"xyz", "?", true, 1},
        // "**" inside a mask is one gap.
        FindCase{"a-b", "a**b", true, 1},
        // Case folding touches only ASCII letters: bytes above 127 compare as they are.
        FindCase{"HTTPS://MAIL.EXAMPLE.COM/mail/", "https://mail.example.*", true, 1},
        FindCase{"\xC3\x84rger", "\xC3\xA4rger", false, -1},
        // Routing masks of the catalogue.
        FindCase{"https://www.example.com/calendar/render", "example.*/calendar", true, 13},
        FindCase{"https://www.example.com/contacts_v2/u/0/#contacts",
                 "https://www.example.com/contac*/u/0/", true, 1},
        FindCase{"https://www.example.com/contac/u/0/", "https://www.example.com/contac*/u/0/",
                 false, -1}));

struct ReplaceCase {
    const char* text;
    const char* mask;
    const char* replacement;
    int count;
    bool caseSensitive;
    bool result;
    const char* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << "replace '" << c.mask << "' by '" << c.replacement << "' x" << c.count << " in '"
        << c.text << "'";
}

class SearchReplaceEdit : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(SearchReplaceEdit, EditsTheText) {
    const ReplaceCase& c = GetParam();
    std::string text = c.text;
    FoundPos = 12345;
    EXPECT_EQ(SearchReplace(text, c.mask, c.replacement, false, c.count, c.caseSensitive),
              c.result);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(FoundPos, -1) << "only a find sets FoundPos";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SearchReplaceEdit,
    ::testing::Values(
        // The order check passes thanks to the second "b"; the match ends at the first.
        ReplaceCase{"abxb", "a*b", "X", 1, false, true, "Xxb"},
        ReplaceCase{"12:30:45", ":", "-", 99, false, true, "12-30-45"},
        ReplaceCase{"x1y22z", "~~", "N", 9, false, true, "x1yNz"},
        ReplaceCase{"<a><b>5</b></a>", "<*>", "", 999, false, true, "5"},
        ReplaceCase{"AbC", "abc", "X", 1, false, true, "X"},
        ReplaceCase{"AbC", "abc", "X", 1, true, false, "AbC"},
        ReplaceCase{"hello", "*", "X", 1, false, true, "X"},
        ReplaceCase{"", "*", "X", 1, false, false, ""},
        ReplaceCase{"aa", "a", "b", 99, false, true, "bb"},
        ReplaceCase{"abcabc", "b", "X", 1, false, true, "aXcabc"},
        ReplaceCase{"abcabc", "b", "X", 2, false, true, "aXcaXc"},
        ReplaceCase{"abcabc", "b", "X", 0, false, true, "aXcabc"},
        ReplaceCase{"abcabc", "b", "X", -5, false, true, "aXcabc"},
        ReplaceCase{"ab-cd-ef", "*-", "", 1, false, true, "cd-ef"},
        ReplaceCase{"ab-cd-ef", "-*", "", 1, false, true, "ab-cd"},
        ReplaceCase{"abc", "", "X", 5, false, false, "abc"},
        // The replacement keeps its case and the untouched text keeps its own.
        ReplaceCase{"Mail From BOB", "from*", "To Ann", 1, false, true, "Mail To Ann"},
        // The next pass searches after the inserted text, so a replacement that contains the
        // mask does not loop.
        ReplaceCase{"aaa", "a", "aa", 99, false, true, "aaaaaa"},
        // Installer line rewrite.
        ReplaceCase{"x\n!define PRODUCT_VERSION \"ver. 1.2.3\"\ny", "!define PRODUCT_VERSION \"*\"",
                    "!define PRODUCT_VERSION \"ver. 4.1.19\"", 1, false, true,
                    "x\n!define PRODUCT_VERSION \"ver. 4.1.19\"\ny"},
        // Time stamps: ":" and " " reshaped over a whole date-time.
        ReplaceCase{"2026-12-15 07:05:09", " ", "_", 99, false, true, "2026-12-15_07:05:09"}));

TEST(SearchReplaceFiller, OnlyQuestionMarkMatchesConsumedText) {
    // "a*?c": the order check overwrites "a" and the character after it; "?c" may start on that
    // filler, so the gap can be as small as one character here.
    EXPECT_EQ(FindMask("abc", "a*?c"), 1);
    EXPECT_EQ(FindMask("abc", "a*bc"), -1);
    // The filler byte itself in the text is matched only by "?" or by itself.
    EXPECT_EQ(FindMask(std::string("x") + kMaskFiller + "y", "x?y"), 1);
}

TEST(SearchReplaceParts, PartsPastTheHundredthAreIgnored) {
    std::string mask;
    for (int i = 0; i < kMaxMaskParts; ++i) {
        mask += "a*";
    }
    std::string text;
    for (int i = 0; i < kMaxMaskParts; ++i) {
        text += "ax";
    }
    EXPECT_EQ(FindMask(text, mask), 1);
    // A 101st part that is nowhere in the text changes nothing.
    EXPECT_EQ(FindMask(text, mask + "zzz*"), 1);
    // The hundredth part still counts.
    std::string shorter = text.substr(0, text.size() - 2);
    EXPECT_EQ(FindMask(shorter, mask), -1);
}

TEST(SearchReplaceFoundPos, LaterCallsResetIt) {
    std::string text = "Inbox (3)";
    ASSERT_TRUE(SearchReplace(text, "(~", "", true, 1, false));
    ASSERT_EQ(FoundPos, 7);
    SearchReplace(text, "nothing", "", true, 1, false);
    EXPECT_EQ(FoundPos, -1);
    SearchReplace(text, "(~", "[", false, 1, false);
    EXPECT_EQ(FoundPos, -1);
    EXPECT_EQ(text, "Inbox [)");
}

struct PartCase {
    const char* part;
    const char* text;
    int from;
    int expected;
};

void PrintTo(const PartCase& c, std::ostream* os) {
    *os << "part '" << c.part << "' in '" << c.text << "' from " << c.from;
}

class FindMaskPartTable : public ::testing::TestWithParam<PartCase> {};

TEST_P(FindMaskPartTable, FindsFirstPositionFromStart) {
    const PartCase& c = GetParam();
    EXPECT_EQ(FindMaskPart(c.part, c.text, c.from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, FindMaskPartTable,
    ::testing::Values(PartCase{"ab", "xxab", 1, 3}, PartCase{"ab", "xxab", 4, -1},
                      PartCase{"ab", "xxab", 5, -1}, PartCase{"", "abc", 1, -1},
                      PartCase{"a", "", 1, -1},
                      // After a failed attempt the next starts one after its start.
                      PartCase{"aab", "aaab", 1, 2}, PartCase{"~~", "a1b23", 1, 4},
                      PartCase{"?b", "abab", 2, 3}, PartCase{"ab", "ab", 0, 1}));

}  // namespace
}  // namespace nimbix
