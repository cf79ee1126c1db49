#pragma once
// The device going away at a chosen frame, for tests over a real pseudo-terminal.
#include "sim/transmitter_sim.h"

#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

// Closes the transmitter's end of the pseudo-terminal as soon as `when` holds for a frame it
// logged. The program's thread is busy in the exchange meanwhile, so a thread of ours watches
// the log and pulls the plug.
class UnplugWhen {
public:
    UnplugWhen(sim::TransmitterSim &transmitter, std::function<bool(const sim::Frame &)> when)
        : transmitter_(transmitter)
    {
        thread_ = std::thread([this, when = std::move(when)] {
            size_t seen = 0;
            while (!done_) {
                // Wakes at each new frame; the short limit only lets the destructor end it.
                transmitter_.waitForFrames(seen + 1, 5);
                const auto log = transmitter_.frames();
                for (; seen < log.size(); ++seen) {
                    if (when(log[seen])) {
                        transmitter_.unplug();
                        fired_ = true;
                        return;
                    }
                }
            }
        });
    }
    ~UnplugWhen()
    {
        done_ = true;
        thread_.join();
    }
    UnplugWhen(const UnplugWhen &) = delete;
    UnplugWhen &operator=(const UnplugWhen &) = delete;
    bool fired() const { return fired_; }

private:
    sim::TransmitterSim &transmitter_;
    std::atomic<bool> fired_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace testsupport
