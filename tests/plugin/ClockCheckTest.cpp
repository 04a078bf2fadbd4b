/*
 * Checks that clocksTooFarApart tolerates a gap of up to three hours in either direction between
 * server and local time.
 */
#include <gtest/gtest.h>

#include "plugin/ClockCheck.h"

using norva::db::DateTime;
using norva::plugin::clocksTooFarApart;

struct ClockCase {
    int h, m, s;
    bool tooFar;
};

class ClockSkew : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockSkew, ServerAtTenOClock) {
    const auto& c = GetParam();
    const DateTime server = DateTime::fromParts(2026, 12, 10, 10, 0, 0);
    const DateTime local = DateTime::fromParts(2026, 12, 10, c.h, c.m, c.s);
    EXPECT_EQ(clocksTooFarApart(server, local), c.tooFar) << c.h << ":" << c.m << ":" << c.s;
}

// Against a server at 10:00:00, local times 13:00:00 and 07:00:00 are exactly three hours off and
// pass, while 13:00:01 and 06:59:59 are one second beyond.
INSTANTIATE_TEST_SUITE_P(Cases, ClockSkew,
                         ::testing::Values(ClockCase{13, 0, 0, false}, ClockCase{13, 0, 1, true},
                                           ClockCase{7, 0, 0, false}, ClockCase{6, 59, 59, true},
                                           ClockCase{10, 0, 0, false}, ClockCase{15, 0, 0, true}));
