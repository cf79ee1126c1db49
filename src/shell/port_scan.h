#pragma once
// The start-up probe of COM1 to COM16: fills the port table and chooses the port this run
// uses. The probe of one port is a parameter so that the choice can be driven without devices.
#include <cstdint>
#include <functional>

namespace shell {

inline constexpr int16_t firstScannedPort = 1;
inline constexpr int16_t lastScannedPort = 16;
inline const char *const scanSettings = "9600,N,8,1";

// Tries to open port `port`: 0 when it opened (it is closed again at once), otherwise the
// error number the open raised (8002 no such port, 8005 busy, or another).
using PortProbe = std::function<int(int16_t port)>;

// The real probe, on Apri_Porta and the program's serial control.
int probePort(int16_t port);

// Probes COM1 to COM16 in ascending order and records each outcome in Tab_Porte (8002:
// absent; 8005: busy; any other error: left present and free). Porta_Com becomes the default
// port when the table has it present (busy or not), else the lowest present port that is not
// busy; only its entry is marked chosen. True when at least one port opened.
bool scanPorts(const PortProbe &probe = probePort);

} // namespace shell
