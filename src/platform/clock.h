#pragma once
// The one clock of the device routines' time: the pauses, the transaction's time limit, the
// connection test's resend cadence and the measurement log's interval. It is the monotonic
// clock of the machine; a test may put a clock of its own in its place, on which waiting
// advances the time instead of sleeping.
#include <chrono>

namespace platform {

// A clock installed by tests. Waiting on it lets the time pass at once.
class TestClock {
public:
    virtual ~TestClock() = default;
    // Time since an arbitrary origin; never goes back.
    virtual std::chrono::nanoseconds now() const = 0;
    // A pause of `duration` that handles window events, as Attendi does.
    virtual void pause(std::chrono::nanoseconds duration) = 0;
    // Waits until window events or bytes on the port may be due, at most `duration`.
    virtual void waitForEvents(std::chrono::nanoseconds duration) = 0;
};

// Installs `clock` (nullptr: the machine's monotonic clock again). The caller keeps it alive.
void setTestClock(TestClock *clock);
TestClock *testClock();

// Now on the device routines' clock.
std::chrono::nanoseconds monotonicNow();

// Time elapsed since construction on the device routines' clock.
class Stopwatch {
public:
    Stopwatch() : start_(monotonicNow()) {}
    std::chrono::nanoseconds elapsed() const { return monotonicNow() - start_; }

private:
    std::chrono::nanoseconds start_;
};

// Sleeps until a window event arrives or `duration` passes, then handles the events.
void waitForEvents(std::chrono::nanoseconds duration);

} // namespace platform
