#include "platform/attendi.h"

#include "platform/clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

void Attendi(double seconds)
{
    if (!(seconds > 0))
        return;
    using namespace std::chrono;
    if (TestClock *testTime = testClock()) {
        testTime->pause(nanoseconds(qint64(std::ceil(seconds * 1e9))));
        return;
    }
    // A monotonic clock: the pause is an elapsed duration, unaffected by midnight or by
    // changes of the wall clock.
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(std::ceil(seconds * 1e9));
    for (;;) {
        const qint64 left = total - clock.nsecsElapsed();
        if (left <= 0)
            return;
        if (left < 2'000'000) {
            // Timers count whole milliseconds and wake a little late; the last stretch is slept
            // off on the clock, so that a run of many short pauses does not gain on each.
            std::this_thread::sleep_for(nanoseconds(left));
            continue;
        }
        // A nested loop that sleeps until the next event or the end of the pause; handlers
        // that run meanwhile may start pauses of their own. A precise timer: the default
        // coarse one may fire up to 5 % late.
        QEventLoop loop;
        QTimer::singleShot(int(left / 1'000'000) - 1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace platform
