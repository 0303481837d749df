/*
 * Pins the enum at 42 names and checks that -10206 is undefined and prints as its bare number.
 */
#include <gtest/gtest.h>

#include "game/model/NetWorkErrorCode.h"

namespace {

using game::NetWorkErrorCode;

TEST(NetWorkErrorCodeTest, FortyTwoNamedCodesWithoutMinus10206) {
    EXPECT_EQ(game::EnumValues<NetWorkErrorCode>().size(), 42u);
    EXPECT_FALSE(game::EnumDefines<NetWorkErrorCode>(-10206));
    EXPECT_EQ(game::EnumName(static_cast<NetWorkErrorCode>(-10206)), "-10206");
}

} // namespace
