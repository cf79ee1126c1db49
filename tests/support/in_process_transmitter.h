#pragma once
// The simulated transmitter answering inside the test's process, on a virtual clock: the
// program's writes reach the simulator's frame handling at once, its replies and stream frames
// become readable when the virtual time reaches them, and every pause or wait of the program
// advances the virtual time instead of sleeping. For tests of windows, lists, texts and
// hand-overs; the link's frames, pauses, time limits and faults are tested over a real
// pseudo-terminal.
#include "platform/clock.h"
#include "platform/port_peer.h"
#include "sim/transmitter_sim.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

namespace testsupport {

class InProcessTransmitter : public platform::TestClock, public platform::PortPeer {
public:
    // Answers as `sim` on port `portNumber` until destroyed. `sim` is not started.
    InProcessTransmitter(sim::TransmitterSim &sim, int16_t portNumber = 1) : sim_(sim), portNumber_(portNumber)
    {
        sim_.setTimeSource([this] { return at(); });
        previousClock_ = platform::testClock();
        platform::setTestClock(this);
        platform::setPortPeer(portNumber_, this);
    }
    ~InProcessTransmitter() override
    {
        platform::setPortPeer(portNumber_, nullptr);
        platform::setTestClock(previousClock_);
        sim_.setTimeSource(nullptr);
    }
    InProcessTransmitter(const InProcessTransmitter &) = delete;
    InProcessTransmitter &operator=(const InProcessTransmitter &) = delete;

    // The virtual time as the simulator stamps it.
    sim::Clock::time_point at() const
    {
        return sim::Clock::time_point(std::chrono::duration_cast<sim::Clock::duration>(now_));
    }

    // platform::TestClock
    std::chrono::nanoseconds now() const override { return now_; }
    void pause(std::chrono::nanoseconds duration) override
    {
        now_ += std::max(duration, std::chrono::nanoseconds(0));
        QCoreApplication::processEvents();
    }
    void waitForEvents(std::chrono::nanoseconds duration) override
    {
        advanceToNextReply(now_ + std::max(duration, std::chrono::nanoseconds(0)));
        QCoreApplication::processEvents();
    }

    // platform::PortPeer
    void written(const QByteArray &bytes) override { sim_.receiveAt(bytes, at()); }
    QByteArray arrived() override { return sim_.takeDue(at()); }
    void waitForInput(int msecs) override { advanceToNextReply(now_ + std::chrono::milliseconds(msecs)); }

private:
    // Lets the time run to the transmitter's next output, or to `deadline` if that comes first.
    void advanceToNextReply(std::chrono::nanoseconds deadline)
    {
        const sim::Clock::time_point next = sim_.nextDue();
        std::chrono::nanoseconds until = deadline;
        if (next != sim::Clock::time_point::max())
            until = std::min(until, std::chrono::duration_cast<std::chrono::nanoseconds>(next.time_since_epoch()));
        now_ = std::max(now_, until);
    }

    sim::TransmitterSim &sim_;
    int16_t portNumber_;
    platform::TestClock *previousClock_ = nullptr;
    // Starts well away from zero, as a monotonic clock does.
    std::chrono::nanoseconds now_ = std::chrono::hours(1);
};

} // namespace testsupport
