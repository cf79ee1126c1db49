/*
 * Checks that Attendi(seconds) pauses for at least that long while still running queued timer
 * events, that zero and negative lengths return without pumping anything, that a handler may pause
 * inside a pause, and that fractions of a millisecond are kept.
 */
#include "platform/attendi.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Attendi;

TEST(Attendi, HandlesWindowEventsDuringThePause)
{
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Attendi(0.2);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(fired);
}

TEST(Attendi, ZeroAndNegativeReturnAtOnce)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Attendi(0);
    Attendi(-3);
    // Nothing was pumped: the pending event is still waiting.
    EXPECT_FALSE(fired);
}

TEST(Attendi, AHandlerMayPauseInsideAPause)
{
    QElapsedTimer inner;
    qint64 innerElapsed = -1;
    QTimer::singleShot(10, [&] {
        inner.start();
        Attendi(0.1);
        innerElapsed = inner.elapsed();
    });
    QElapsedTimer clock;
    clock.start();
    Attendi(0.05);
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_GE(innerElapsed, 100);
}

TEST(Attendi, LastsAtLeastItsFractionOfAMillisecond)
{
    QElapsedTimer clock;
    clock.start();
    // 0.0405 s is 40.5 ms or 40,500,000 ns; nsecsElapsed is used because elapsed() counts whole
    // milliseconds and would pass at 40.
    Attendi(0.0405);
    EXPECT_GE(clock.nsecsElapsed(), 40'500'000);
}
