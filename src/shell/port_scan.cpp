/*
 * Probes the serial ports at start-up and picks this run's port. probePort turns one open attempt
 * into an error number, 0 meaning it opened. scanPorts clears the table's flags for COM1 to COM16,
 * probes each in turn, then chooses the port and marks it.
 */
#include "shell/port_scan.h"

#include "link/serial_link.h"
#include "platform/run_time_error.h"
#include "state/state.h"

namespace shell {

int probePort(int16_t port)
{
    try {
        Apri_Porta(port, QString::fromLatin1(scanSettings));
    } catch (const platform::RunTimeError &e) {
        return e.number();
    }
    // The probe only tests the port, so a port that opened is closed again before the next one is
    // tried.
    MSComm1().setPortOpen(false);
    return 0;
}

bool scanPorts(const PortProbe &probe)
{
    state::ShellState &s = state::shell();
    auto &table = s.Tab_Porte;

    // All 33 entries are cleared, not only the scanned ones, so that exactly the one picked below
    // can end up chosen.
    for (state::PortEntry &entry : table)
        entry.Scelta = false;
    for (int16_t port = firstScannedPort; port <= lastScannedPort; ++port) {
        // Each scanned port starts as present and free; only an 8002 or 8005 result changes that.
        table[port - 1].Presente = true;
        table[port - 1].Occupata = false;
    }

    bool anyOpened = false;
    for (int16_t port = firstScannedPort; port <= lastScannedPort; ++port) {
        switch (probe(port)) {
        case 0: anyOpened = true; break;
        case platform::errNoSuchPort: table[port - 1].Presente = false; break;
        case platform::errPortOpen: table[port - 1].Occupata = true; break;
        default:
            // Present and free as far as the table goes, though it did not open.
            break;
        }
    }

    int16_t firstFree = 0;
    // The loop stops at the lowest present, non-busy port: with COM1 absent, COM2 busy and COM3
    // free, firstFree is 3.
    for (int16_t port = firstScannedPort; port <= lastScannedPort && firstFree == 0; ++port) {
        if (table[port - 1].Presente && !table[port - 1].Occupata)
            firstFree = port;
    }

    const int preferred = s.Porta_Default;
    // A default that is present wins even when busy: default 2 with COM2 busy still gives
    // Porta_Com 2. A default of 0, or one past 33, falls to firstFree.
    if (preferred >= 1 && preferred <= int(table.size()) && table[preferred - 1].Presente)
        s.Porta_Com = int16_t(preferred);
    else
        s.Porta_Com = firstFree;
    // No free port and no usable default leaves no entry chosen; the scan then opened nothing.
    if (s.Porta_Com >= 1 && s.Porta_Com <= int(table.size()))
        table[s.Porta_Com - 1].Scelta = true;
    return anyOpened;
}

} // namespace shell
