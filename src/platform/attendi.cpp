#include "platform/attendi.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <sys/timerfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// One nesting level of pauses: a nested loop that sleeps until the next event or the pause's
// end. Handlers that run meanwhile may pause too, one level deeper. A level is kept across
// pauses (a programming run pauses 0.04 s after every byte, and building a loop each time
// costs more than the wait) and belongs to the application, so it goes with it.
//
// The end is a kernel timer set to the pause's deadline in nanoseconds, watched by the loop
// like any other event source: the loop wakes once, at the deadline and not before. Qt's own
// timers count whole milliseconds, so ending a pause on one means waking early and sleeping
// off the rest, a second wake-up for every pause.
class PauseLevel : public QObject {
public:
    explicit PauseLevel(QObject *parent) : QObject(parent), loop_(this)
    {
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ >= 0) {
            notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] {
                drain();
                loop_.quit();
            });
        } else {
            // Without a kernel timer the pause ends on Qt's, which wakes a little early.
            fallback_.setSingleShot(true);
            fallback_.setTimerType(Qt::PreciseTimer);
            connect(&fallback_, &QTimer::timeout, &loop_, &QEventLoop::quit);
        }
    }

    ~PauseLevel() override
    {
        delete notifier_;
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Handles events until `deadline` or a little before it; the caller checks the clock.
    void waitUntil(Clock::time_point deadline)
    {
        if (fd_ >= 0) {
            const auto since = deadline.time_since_epoch();
            const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
            itimerspec when{};
            when.it_value.tv_sec = secs.count();
            when.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs).count();
            // A zero value would disarm the timer instead of firing it.
            if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
                when.it_value.tv_nsec = 1;
            if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) == 0) {
                loop_.exec();
                return;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 2) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        fallback_.start(int(left.count()) - 1);
        loop_.exec();
        fallback_.stop();
    }

private:
    void drain()
    {
        uint64_t expirations = 0;
        while (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
        }
    }

    QEventLoop loop_;
    QTimer fallback_;
    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};

void waitUntil(Clock::time_point deadline)
{
    static std::vector<QPointer<PauseLevel>> levels;
    static size_t depth = 0;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // Nothing to pump without an application.
        std::this_thread::sleep_until(deadline);
        return;
    }
    if (levels.size() <= depth)
        levels.resize(depth + 1);
    if (!levels[depth])
        levels[depth] = new PauseLevel(app);
    PauseLevel *level = levels[depth];
    ++depth;
    level->waitUntil(deadline);
    --depth;
}

} // namespace

void Attendi(double seconds)
{
    if (!(seconds > 0))
        return;
    using namespace std::chrono;
    const auto total = nanoseconds(qint64(std::ceil(seconds * 1e9)));
    if (TestClock *testTime = testClock()) {
        testTime->pause(total);
        return;
    }
    // A monotonic clock: the pause is an elapsed duration, unaffected by midnight or by
    // changes of the wall clock.
    const Clock::time_point deadline = Clock::now() + total;
    while (Clock::now() < deadline)
        waitUntil(deadline);
}

} // namespace platform
