/*
 * Tests the parsing of an update announcement. ReadUpdateField takes one bar-delimited field off
 * the front of a string. ParseUpdateRecord builds an UpdateRecord from the size, digest, URL and
 * version fields, or throws MalformedUpdateRecord. IsAcceptableUpdate then checks the parsed
 * record against the product root. A record that parses can still be unacceptable, so each case
 * states both outcomes.
 */
#include "update/update_record.h"

#include <gtest/gtest.h>

namespace nimbix {
namespace {

const std::string kRoot = "https://nimbix.example.org/";
const std::string kDigest = "0123456789abcdef0123456789abcdef";

TEST(ReadUpdateField, TakesFieldsOffTheFront) {
    // One leading bar is skipped and the field runs to the next bar, which stays at the front for
    // the next call; "||" yields an empty field.
    std::string text = "|12|ab||cd|rest";
    EXPECT_EQ(ReadUpdateField(text), "12");
    EXPECT_EQ(text, "|ab||cd|rest");
    EXPECT_EQ(ReadUpdateField(text), "ab");
    EXPECT_EQ(ReadUpdateField(text), "");
    EXPECT_EQ(ReadUpdateField(text), "cd");
    // Text without a closing bar throws.
    EXPECT_THROW(ReadUpdateField(text), MalformedUpdateRecord) << "\"rest\" has no closing |";

    std::string empty;
    // Empty text and a lone bar both give an empty field without throwing.
    EXPECT_EQ(ReadUpdateField(empty), "");
    std::string bar = "|";
    EXPECT_EQ(ReadUpdateField(bar), "");
}

struct RecordCase {
    const char* name;
    std::string payload;
    bool parses;
    // Ignored when parses is false.
    bool acceptable;
};

class UpdateRecordCases : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UpdateRecordCases, ParsesAndChecks) {
    const RecordCase& c = GetParam();
    if (!c.parses) {
        EXPECT_THROW(ParseUpdateRecord(c.payload), MalformedUpdateRecord);
        return;
    }
    const UpdateRecord record = ParseUpdateRecord(c.payload);
    EXPECT_EQ(IsAcceptableUpdate(record, kRoot), c.acceptable);
}

// Joins size, digest, URL and tail with bars; the default tail closes the last field.
std::string Payload(const std::string& size, const std::string& digest = kDigest,
                    const std::string& url = kRoot + "download/Nimbix",
                    const std::string& tail = "ver. 16.12.15|") {
    return size + "|" + digest + "|" + url + "|" + tail;
}

// The size must be an integer from 100000 to 50000000 inclusive, and the digest exactly 32
// characters. The URL must start with the root as given, including its case and https. Text after
// the last bar is ignored.
INSTANTIATE_TEST_SUITE_P(
    Payloads, UpdateRecordCases,
    ::testing::Values(
        RecordCase{"Plain", Payload("200000"), true, true},
        RecordCase{"LeadingBar", "|" + Payload("200000"), true, true},
        RecordCase{"TextAfterTheLastField", Payload("200000") + "ignored", true, true},
        RecordCase{"NoFinalBar", Payload("200000", kDigest, kRoot + "x", "ver. 1"), false, false},
        RecordCase{"SizeNotAnInteger", Payload("20a000"), false, false},
        RecordCase{"SizeEmpty", Payload(""), false, false},
        RecordCase{"SmallestSize", Payload("100000"), true, true},
        RecordCase{"LargestSize", Payload("50000000"), true, true},
        RecordCase{"TooSmall", Payload("99999"), true, false},
        RecordCase{"TooLarge", Payload("50000001"), true, false},
        RecordCase{"Digest31", Payload("200000", kDigest.substr(1)), true, false},
        RecordCase{"Digest33", Payload("200000", kDigest + "0"), true, false},
        RecordCase{"OutsideTheRoot", Payload("200000", kDigest, "https://evil.example/Nimbix"),
                   true, false},
        RecordCase{"RootInOtherCase", Payload("200000", kDigest, "HTTPS://nimbix.example.org/x"),
                   true, false},
        RecordCase{"PlainHttpOfTheSameHost",
                   Payload("200000", kDigest, "http://nimbix.example.org/download/Nimbix"), true,
                   false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace nimbix
