#pragma once
// A device behind a port number that lives in the test's own process, answering written bytes
// on the test's clock instead of over a serial line. Installed only by tests: with none, the
// port opens the real device of its number.
#include <QByteArray>
#include <cstdint>
#include <functional>

namespace platform {

class PortPeer {
public:
    virtual ~PortPeer() = default;
    // The program wrote `bytes`.
    virtual void written(const QByteArray &bytes) = 0;
    // The bytes that have arrived by now, removed from the peer.
    virtual QByteArray arrived() = 0;
    // Lets time pass until bytes arrive or `msecs` pass.
    virtual void waitForInput(int msecs) = 0;
};

// `peer` answers on port number `number` from the port's next opening on (nullptr: the real
// device again). The caller keeps it alive while it is installed.
void setPortPeer(int16_t number, PortPeer *peer);
PortPeer *portPeer(int16_t number);

// Called with every write once the bytes are gone, on the program's thread, so that a test
// can stamp the moment each frame was sent. Empty: nothing is called.
using PortWriteTap = std::function<void(const QByteArray &bytes)>;
void setPortWriteTap(PortWriteTap tap);

} // namespace platform
