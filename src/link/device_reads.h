#pragma once
// The byte-wise read of the transmitter's parameter memory and the identification read.
#include <array>
#include <cstdint>
#include <functional>

class ReadProgressView;

// 256 bytes: element 0 the error flag (0 read, 1 cancelled or port failure), elements 1..count
// the bytes read in address order, the rest 0.
using Risultato_Lettura = std::array<uint8_t, 256>;
// Same shape: element 0 the error flag, then family, class, variant and model code.
using Id_Dispositivo = std::array<uint8_t, 256>;

// Reads addresses start .. start + count - 1 with one "$R" transaction each, after "SM" and
// "PR". Retry restarts from the first address; Cancel returns with element 0 = 1. The
// transmitter is left in its memory-access mode. Failures of the frames sent outside the
// transaction, and an address range beyond one byte or beyond the result, go to the caller
// as RunTimeError.
Risultato_Lettura Leggi_EERAM(int start, int count);

// Sees every byte a memory read brings, with its address, as it arrives; empty: nobody looks.
// The programming run uses it to compare its read-back with what it wrote.
std::function<void(int address, uint8_t value)> &memoryReadWatcher();

// The "$V" identification. Left in memory-access mode like the memory read.
Id_Dispositivo Leggi_Versione();

// Advances the installed progress bar: the value wraps to 1 when it would reach the maximum.
void Avanza_Barra(double step);

// The bar that the reads advance (link/views.h; the window layer installs the main window's);
// nullptr: none, the reads only read. The caller keeps it alive.
void setReadProgress(ReadProgressView *view);
ReadProgressView *readProgress();
