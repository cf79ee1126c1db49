#include "platform/attendi.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace platform {

namespace {

// A nested loop that sleeps until the next event or the end of the wait; handlers that run
// meanwhile may start pauses of their own, one level deeper. Each level keeps its loop and its
// timer across pauses: a programming run pauses 0.04 s after every byte, and building a loop
// and a timer each time costs more than the wait. They belong to the application, so they go
// with it. A precise timer: the default coarse one may fire up to 5 % late.
void waitForEvents(int ms)
{
    struct Level {
        QPointer<QEventLoop> loop;
        QTimer *timer = nullptr;
    };
    static std::vector<Level> levels;
    static size_t depth = 0;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // Nothing to pump without an application.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (levels.size() <= depth)
        levels.resize(depth + 1);
    Level &level = levels[depth];
    if (!level.loop) {
        level.loop = new QEventLoop(app);
        level.timer = new QTimer(level.loop);
        level.timer->setSingleShot(true);
        level.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(level.timer, &QTimer::timeout, level.loop, &QEventLoop::quit);
    }
    QEventLoop *loop = level.loop;
    QTimer *timer = level.timer;
    timer->start(ms);
    ++depth;
    loop->exec();
    --depth;
    timer->stop();
}

} // namespace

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
        waitForEvents(int(left / 1'000'000) - 1);
    }
}

} // namespace platform
