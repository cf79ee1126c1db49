#pragma once
// The programming run on the link: checks that the same transmitter is connected, reads its
// factory calibration, has the whole memory image planned, and writes it.
#include "codec/programming_plan.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// What the run reads of the programming window besides its arguments, collected by the job
// window before the run starts.
struct ProgrammingWindowInputs {
    bool filter = false;     // SmChk ticked
    bool BreakDown = false;  // true: break alarm low
    bool mA4_20 = true;      // true: direct output
    QString offsetCjcText;   // valore_offset_cjc
    QString dampingText;     // valore_damp
    int breakLevelIndex = 0; // lev_brk_856 entry
    int16_t Slider3 = 0;     // regulator sliders, tenths of a percent
    int16_t Slider4 = 0;
    float Adj_Max_Pgm = 0; // regulator percentages as the job window read them
    float Adj_Min_Pgm = 0;
    bool linearVisible = false; // Linear offered and ticked
    bool linearOn = false;
    // Junction rows 0..5 of the points window (in the window's temperature unit, mV); NaN where
    // a row holds no number.
    std::array<double, 7> In_fisicoG{}, In_VoltG{};
    // The input range's ends as read, where their boxes still show the read-back's texts.
    codec::KeptEnds exactIn;
    // The same for the output range's ends.
    codec::KeptEnds exactOut;
    // The user has trips to set: the window offers its trips dialog, or holds trips other than
    // the ones read (a document's). Trips the run leaves as the transmitter holds them are named
    // only then.
    bool userTrips = true;
    // Each trip the window holds as the last read showed it (points and mode unchanged) and
    // that read found outside the range: left as the transmitter holds it, it is what the
    // window shows, so an unchanged save names none of them.
    std::array<bool, 4> tripsOutsideAsRead{};
    // The damping box shows the damping the last read put there: one beyond the run's limits is
    // the transmitter's own, which the run leaves, so it is not named.
    bool dampingAsRead = false;
};

// The identity check: reads the identification until family and class match the ones the
// window was loaded with, asking the user each time they differ. False when the user
// cancelled, in that box or in the identification's own Retry/Cancel box (a failed read, which
// asks nothing more); Famiglia_Disp and Classe_Disp then hold what they held before. A port
// that cannot be used (closed, or gone during the read) is no other transmitter: the check
// ends with RunTimeError, the identity untouched, and asks nothing.
bool checkIdentity();

// What the calibration read brings: the output calibration record and the converter
// calibration bytes of addresses 233..247.
struct CalibrationRead {
    bool ok = false;
    std::array<float, 6> Taratura{};
    std::array<uint8_t, 15> bytes233{};
};
CalibrationRead readCalibrationForRun(uint8_t outCode);

// "PR", one "$W" frame per write with 40 ms after each, the model-12 damping frame (no wait),
// "$FPxx" twice with 0.1 s after each. Nothing is read back. A port failure stops the sequence
// at once and goes to the caller as RunTimeError.
void sendWrites(const std::vector<codec::BufferEntry> &writes, std::optional<uint8_t> dampingFrame);

// Results of the run: done (written, or stopped by a failed calibration read; the read-back
// follows), or declined with nothing sent (the noise warning answered No, the identity check
// cancelled, a value that cannot become a byte, or a memory without its factory calibration;
// the window keeps its edits).
inline constexpr int16_t runDone = 0;
inline constexpr int16_t runDeclined = 3;
// The port failed during the run (before, during or after the writes): the transmitter holds
// an unknown mix, and no read-back may pass for what it holds.
inline constexpr int16_t runPortLost = 2;

// The message that the transmitter cannot be reached, shown when a port failure ends a job.
void warnCommunicationLost();
// The same fault in the read-back after a run: the box says that the values written could not
// be read back, so that the user knows the transmitter's memory is unconfirmed.
void warnReadBackLost();

// After a run: the settings whose bytes, as `readBack` (address -> byte) found them, differ
// from the last byte the last plan wrote to that address, in the user's words, each once, in
// memory order. Empty when every byte read matches, or no plan was written.
QStringList unwrittenSettings(const std::map<int, uint8_t> &readBack);

// The run's arguments: the programming window's hand-over and the ranges and output code the
// job window collected.
struct ProgrammingArguments {
    int16_t Codice_Ingresso = 0;
    int16_t Flag_Pgm = 0;
    float Ingr_Max_Pgm = 0, Ingr_Min_Pgm = 0; // input range, window units
    float outUpper = 0, outLower = 0;         // output range, mA or V
    uint8_t Codice_Uscita = 0;
    int16_t outType = 0; // output type entry
};

// What the run ends with: its result, and the flags (bit 4 recomputed) and the input range as
// the run prepared them; as they were handed over when the run stopped before its plan.
struct ProgrammingRunResult {
    int16_t result = runDone;
    int16_t Flag_Pgm = 0;
    float Ingr_Max_Pgm = 0, Ingr_Min_Pgm = 0;
};

// The run. The editor's Flag_Pgm takes the prepared flags too.
ProgrammingRunResult Programma_Dispositivo(const ProgrammingArguments &args, const ProgrammingWindowInputs &window);
