#pragma once
// The live measurement: device check, calibration and range reads, the "A" stream, and for each
// frame the converted values shown in the programming window (and in the large display while it
// is visible), with a line in the log "stab.dat" of the current folder every more than 5 s.
#include "link/device_reads.h"
#include "link/views.h"

#include <cstdint>
#include <functional>

// Runs one measurement until Stop clears Misura_In_Corso, showing it in `view`. Returns 1 when
// stopped, -1 when a frame could not be read (the window is then not connected), 0 when the
// port went away at the identity check, or the calibration or range read failed, before the
// stream was started (no stream, no log; not connected), measureNotConfigured when the memory
// holds no configuration (a message says so; still connected, no stream, no log). A port that
// went away is reported with the communication-failure box. Keeps deviceBusy set while it
// runs, so no other exchange starts meanwhile.
int Ciclo_Misura(MeasureView &view);

// The measurement found a memory never configured: nothing to measure, nothing failed, so
// the job ends as a stopped one does (greater than 0).
inline constexpr int measureNotConfigured = 2;

// Waits for the next frame of the stream (nothing is sent). Element 0 is the error flag (the
// user cancelled the communication failure), elements 1 to 5 the frame's bytes. A Retry
// restarts the stream with "SM" and "MI" and waits again.
Risultato_Lettura Leggi_Dato_Misura();

// The clock of the log's interval, in milliseconds: monotonic, so a measurement that runs past
// midnight keeps logging. Tests put in their own; nullptr restores the steady clock.
using MeasureClock = std::function<int64_t()>;
void setMeasureClock(MeasureClock clock);

// The log's file name, in the current folder.
inline constexpr const char *measureLogName = "stab.dat";
