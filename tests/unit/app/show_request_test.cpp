/*
 * Checks that IsShowRequest accepts only the default EncodeShowRequest() text: another marker, a
 * second argument of 0, a truncated or extended copy, or empty text is rejected.
 */
#include "app/show_request.h"

#include <gtest/gtest.h>

namespace nimbix {
namespace {

TEST(ShowRequest, OnlyTheMarkedRequestCounts) {
    EXPECT_TRUE(IsShowRequest(EncodeShowRequest()));
    EXPECT_FALSE(IsShowRequest(EncodeShowRequest(kShowRequestMarker + 1)));
    EXPECT_FALSE(IsShowRequest(EncodeShowRequest(kShowRequestMarker, 0)));
    EXPECT_FALSE(IsShowRequest(EncodeShowRequest().substr(0, 11)));
    EXPECT_FALSE(IsShowRequest(EncodeShowRequest() + "x"));
    EXPECT_FALSE(IsShowRequest(""));
}

}  // namespace
}  // namespace nimbix
