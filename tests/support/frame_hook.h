#pragma once
// A transmitter whose faults start at a chosen frame, for tests in virtual time: the hook stands
// between the program's port and the in-process transmitter and sees each frame the program
// writes before the transmitter does, so that it can set a fault for the reply to that very
// frame, or lose the frame on the way.
#include "platform/port_peer.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace testsupport {

class FrameHook : public platform::PortPeer {
public:
    // What happens to a frame: false loses it, true hands it on.
    using Hook = std::function<bool(const QByteArray &frame)>;

    // Stands before `inner` on port `portNumber` from the port's next opening on; `inner` is
    // put back when the hook goes.
    FrameHook(platform::PortPeer &inner, int16_t portNumber = 1) : inner_(inner), portNumber_(portNumber)
    {
        platform::setPortPeer(portNumber_, this);
    }
    ~FrameHook() override { platform::setPortPeer(portNumber_, &inner_); }
    FrameHook(const FrameHook &) = delete;
    FrameHook &operator=(const FrameHook &) = delete;

    // Empty: every frame goes on unchanged.
    void set(Hook hook) { hook_ = std::move(hook); }

    void written(const QByteArray &bytes) override
    {
        if (!hook_ || hook_(bytes))
            inner_.written(bytes);
    }
    QByteArray arrived() override { return inner_.arrived(); }
    void waitForInput(int msecs) override { inner_.waitForInput(msecs); }

private:
    platform::PortPeer &inner_;
    int16_t portNumber_;
    Hook hook_;
};

} // namespace testsupport
