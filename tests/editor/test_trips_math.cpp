// The trips window's arithmetic: switching points, the hysteresis of two stored points, the
// diagrams' lines, the delay count and the trip-mode byte.
#include "editor/trips_math.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace editor::trips;

namespace {

struct PointCase {
    double setPoint, hysteresis, tmin, tmax;
    bool isMax;
    double alta, bassa;
};

class SwitchingPointsCase : public ::testing::TestWithParam<PointCase> {};

TEST_P(SwitchingPointsCase, BandLiesBelowForMaxAndAboveForMin)
{
    const PointCase c = GetParam();
    const SwitchingPoints p = switchingPoints(c.setPoint, c.hysteresis, c.tmin, c.tmax, c.isMax);
    EXPECT_DOUBLE_EQ(p.alta, c.alta);
    EXPECT_DOUBLE_EQ(p.bassa, c.bassa);
}

INSTANTIATE_TEST_SUITE_P(Trips, SwitchingPointsCase,
                         ::testing::Values(PointCase{100, 2.5, 0, 200, true, 100, 95},
                                           PointCase{100, 2.5, 0, 200, false, 105, 100},
                                           // The band is a share of the range, not of the set point.
                                           PointCase{0, 10, -200, 1370, true, 0, -157},
                                           PointCase{50, 0, 0, 200, true, 50, 50},
                                           // A negative hysteresis puts the upper point below.
                                           PointCase{100, -5, 0, 200, true, 100, 110},
                                           // No span, no band.
                                           PointCase{100, 2.5, 100, 100, false, 100, 100}));

TEST(TripsMath, HysteresisOfTwoStoredPoints)
{
    EXPECT_DOUBLE_EQ(hysteresisPercent(100, 95, 0, 200), 2.5);
    EXPECT_DOUBLE_EQ(hysteresisPercent(95, 100, 0, 200), -2.5);
    EXPECT_DOUBLE_EQ(hysteresisPercent(0, -157, -200, 1370), 10);
    // A zero span divides by nothing: the hysteresis is 0.
    EXPECT_EQ(hysteresisPercent(100, 95, 50, 50), 0);
}

constexpr double W = 211, H = 104, Wb = 211, Hb = 40;

TEST(TripsMath, CrossingsOfTheRangeZeroToTwoHundred)
{
    const Diagram d = tripDiagram(W, H, Wb, Hb, 0, 200, 100, 95, 0x123456);
    ASSERT_EQ(d.level.size(), 7u);
    ASSERT_EQ(d.state.size(), 5u);
    // The input's sweep up and down.
    EXPECT_EQ(d.level[0], (Line{0, H, W / 2, 0, black}));
    EXPECT_EQ(d.level[1], (Line{W / 2, 0, W, H, black}));
    // The dashed zero line lies on the bottom edge.
    EXPECT_EQ(d.level[2], (Line{0, H, W, H, black, true}));
    // The upper point: level at half height, crossed on the way up at a quarter of the width.
    EXPECT_DOUBLE_EQ(d.level[3].y1, H / 2);
    EXPECT_EQ(d.level[3].rgb, red);
    EXPECT_DOUBLE_EQ(d.level[4].x1, W / 4);
    EXPECT_DOUBLE_EQ(d.level[4].x2, W / 4);
    // The lower point, crossed on the way down at 0.7625 of the width.
    EXPECT_DOUBLE_EQ(d.level[5].y1, H - 0.475 * H);
    EXPECT_DOUBLE_EQ(d.level[6].x1, 0.7625 * W);
    // Output low, up at the rising crossing, high until the falling crossing, low again.
    const double yL = 0.8 * Hb, yH = 0.2 * Hb;
    EXPECT_EQ(d.state[0], (Line{0, yL, W / 4, yL, 0x123456}));
    EXPECT_EQ(d.state[1], (Line{W / 4, yL, W / 4, yH, 0x123456}));
    EXPECT_EQ(d.state[2], (Line{W / 4, yH, 0.7625 * W, yH, 0x123456}));
    EXPECT_EQ(d.state[3], (Line{0.7625 * W, yL, 0.7625 * W, yH, 0x123456}));
    EXPECT_EQ(d.state[4], (Line{0.7625 * W, yL, Wb, yL, 0x123456}));
}

TEST(TripsMath, ZeroLineOfARangeAroundZero)
{
    const Diagram d = tripDiagram(W, H, Wb, Hb, -200, 1370, 500, 400, 0);
    EXPECT_TRUE(d.level[2].dashed);
    EXPECT_NEAR(H - d.level[2].y1, 200.0 / 1570.0 * H, 1e-9);
    EXPECT_DOUBLE_EQ(d.level[2].y1, d.level[2].y2);
}

TEST(TripsMath, ZeroHysteresisStillShowsThePulse)
{
    const Diagram d = tripDiagram(W, H, Wb, Hb, 0, 200, 100, 100, 0);
    EXPECT_DOUBLE_EQ(d.level[3].y1, d.level[5].y1);
    EXPECT_LT(d.state[1].x1, d.state[3].x1);
    EXPECT_DOUBLE_EQ(d.state[2].x1, W / 4);
    EXPECT_DOUBLE_EQ(d.state[2].x2, 0.75 * W);
}

TEST(TripsMath, ZeroSpanGivesAFlatFiniteDiagram)
{
    const Diagram d = tripDiagram(W, H, Wb, Hb, 100, 100, 100, 95, 0);
    for (const Line &l : d.level)
        for (double v : {l.x1, l.y1, l.x2, l.y2})
            EXPECT_TRUE(std::isfinite(v));
    for (int i : {2, 3, 5})
        EXPECT_DOUBLE_EQ(d.level[i].y1, H) << i;
    EXPECT_DOUBLE_EQ(d.level[4].x1, 0);
    EXPECT_DOUBLE_EQ(d.level[6].x1, W);
}

TEST(TripsMath, DelayInStepsOfFiftyMilliseconds)
{
    struct Case {
        double seconds;
        std::optional<int> steps;
    } cases[] = {
        {1, 20},
        {0.125, 2},
        {0.275, 6},
        {0.025, 0},
        {0.15, 3},
        {0, 0},
        {12.75, 255},
        // The transmitter's byte holds no more, and no negative delay.
        {12.76, std::nullopt},
        {13, std::nullopt},
        {-0.01, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(delaySteps(c.seconds), c.steps) << c.seconds;
}

TEST(TripsMath, ModeByteKeepsTheBitsItDoesNotOwn)
{
    EXPECT_EQ(modeByte(4, true, false), 6);
    EXPECT_EQ(modeByte(4, false, true), 5);
    EXPECT_EQ(modeByte(0xFF, false, false), 0xFC);
    EXPECT_EQ(modeByte(0x03, true, true), 0x03);
    EXPECT_EQ(modeByte(0, false, false), 0);
}

} // namespace
