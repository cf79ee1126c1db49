#pragma once
// Fixed pauses of the device routines.

namespace platform {

// Waits `seconds` on a monotonic clock while handling window events, so handlers can run
// during the pause; sleeps between events rather than spinning. 0 or less returns at once.
void Attendi(double seconds);

} // namespace platform
