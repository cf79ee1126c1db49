/*
 * Reads the transmitter's parameter memory byte by byte and reads its identification, advancing a
 * shared progress bar as bytes arrive. Both reads send "SM" then "PR" before their transaction and
 * loop on a Retry outcome, sending "FP" and waiting a second before starting over. Cancel or port
 * error sets element 0 of the result to 1. The bar pointer is file-wide state: the window layer
 * installs it, and every read that calls Avanza_Barra moves it.
 */
#include "link/device_reads.h"

#include "link/serial_link.h"
#include "link/views.h"
#include "platform/attendi.h"
#include "platform/run_time_error.h"
#include "state/state.h"

namespace {

// Null until setReadProgress installs a bar; then Avanza_Barra does nothing.
ReadProgressView *theBar = nullptr;

constexpr int16_t replyLimitSeconds = 4;

} // namespace

void setReadProgress(ReadProgressView *view)
{
    theBar = view;
}

ReadProgressView *readProgress()
{
    return theBar;
}

void Avanza_Barra(double step)
{
    if (!theBar)
        return;
    // The bar holds single-precision values.
    const float value = float(theBar->value());
    const float maximum = float(theBar->maximum());
    const float next = value + float(step);
    // Example: value 9, maximum 10, step 1 gives next 10, which is not below the maximum, so the
    // bar goes back to 1.
    if (next >= maximum)
        theBar->setValue(1);
    else
        theBar->setValue(next);
}

std::function<void(int, uint8_t)> &memoryReadWatcher()
{
    return state::link().memoryReadWatcher;
}

Risultato_Lettura Leggi_EERAM(int start, int count)
{
    Risultato_Lettura result{};
    platform::CommPort &port = MSComm1();
    for (;;) {
        port.Output(frames::SM);
        platform::Attendi(0.1);
        port.Output(frames::PR);
        platform::Attendi(0.1);
        bool retry = false;
        // A count of 0 or less skips the loop and returns all zeros, with element 0 as 0.
        for (int address = start; address <= start + count - 1; ++address) {
            const int element = address - start + 1;
            // An address is one byte, and the result has room for 255 bytes.
            if (address < 0 || address > 255 || element > 255)
                throw platform::RunTimeError(platform::errSubscript, QStringLiteral("Memory address out of range"));
            // Stale bytes are dropped before each request.
            port.discardInput();
            const QByteArray reply =
                Invia_Ricevi(frames::R(uint8_t(address)), frames::replyR, replyLimitSeconds, false);
            if (reply == outcomeRetry) {
                port.Output(frames::FP);
                platform::Attendi(1);
                retry = true;
                break;
            }
            if (reply == outcomeError) {
                result[0] = 1;
                return result;
            }
            result[0] = 0;
            // Example: start 7, count 1 reads address 7 into element 1, taken from reply byte 3.
            result[element] = uint8_t(reply[3]);
            if (const auto &watcher = memoryReadWatcher())
                watcher(address, result[element]);
            Avanza_Barra(1);
        }
        // A Retry reads again from the first address; the bytes read so far and the bar stay.
        if (!retry)
            return result;
    }
}

Id_Dispositivo Leggi_Versione()
{
    Id_Dispositivo result{};
    platform::CommPort &port = MSComm1();
    for (;;) {
        port.Output(frames::SM);
        platform::Attendi(0.2);
        port.Output(frames::PR);
        platform::Attendi(0.2);
        port.Input();
        port.discardInput();
        const QByteArray reply = Invia_Ricevi(frames::V(), frames::replyV, replyLimitSeconds, false);
        if (reply == outcomeRetry) {
            port.Output(frames::FP);
            platform::Attendi(1);
            continue;
        }
        if (reply == outcomeError) {
            result[0] = 1;
            return result;
        }
        result[0] = 0;
        // The reply holds variant and model ahead of family and class; the result stores them in a
        // different order.
        result[1] = uint8_t(reply[3]); // family
        result[2] = uint8_t(reply[4]); // class
        result[3] = uint8_t(reply[1]); // variant
        result[4] = uint8_t(reply[2]); // model
        return result;
    }
}
