/*
 * Sends each time query and wait to the installed test clock when one is set, otherwise to the
 * machine's steady clock and Qt's event loop; `installed` is the only shared state, changed just
 * by setTestClock.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {
TestClock *installed = nullptr;
}

void setTestClock(TestClock *clock)
{
    installed = clock;
}

TestClock *testClock()
{
    return installed;
}

std::chrono::nanoseconds monotonicNow()
{
    if (installed)
        return installed->now();
    return std::chrono::steady_clock::now().time_since_epoch();
}

void waitForEvents(std::chrono::nanoseconds duration)
{
    if (installed) {
        installed->waitForEvents(duration);
        return;
    }
    using namespace std::chrono;
    // A precise timer, so the wait ends when it should and not up to 5 % late.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // Rounds up to whole milliseconds with a floor of one: 1.2 ms waits 2 ms, and zero or less
    // waits 1 ms, so the timer's expiry always ends the wait.
    wake.start(int(std::max<long long>(1, ceil<milliseconds>(duration).count())));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace platform
