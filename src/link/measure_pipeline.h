#pragma once
// What one measurement frame turns into, with no window and no port: frame bytes -> value ->
// filter -> output value with hysteresis -> engineering value -> texts, bar position, marks,
// lamps and the activity light. The measurement loop only moves these values between the port,
// the functions below and the controls.
//
// A step that faults (a division by zero, an overflow) is skipped and the next one runs, the
// step's target keeping its previous value: one bad reading leaves the last good texts shown
// and the measurement goes on.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace measure {

// Colours of the lamps, the marks and the activity light (0xRRGGBB).
inline constexpr unsigned red = 0xFF0000;
inline constexpr unsigned green = 0x00FF00;
inline constexpr unsigned yellow = 0xFFFF00;
inline constexpr unsigned grey = 0xE0E0E0;

// The bar's lower end: never 0, so a position of exactly 0 is refused by the bar.
inline constexpr float barMinimum = 0.00001f;

// Fixed parameters of the filter and the output display.
inline constexpr double hysteresis = 0.0044;
inline constexpr double jumpLimit = 1000;
inline constexpr double filterResetThreshold = 2048;       // eighth-counts
inline constexpr double filterResetThresholdModel13 = 100; // eighth-counts

// The five data bytes of an "A" frame: f1 unused, f2 high and f3 low byte of the value word,
// f4 the exponent byte, f5 the trip status (the CR of the terminator below class 10).
using FrameBytes = std::array<uint8_t, 5>;

// The frame's value word (high byte first, unlike the words of the parameter memory) and its
// exponent, decoded with the range points' rule, with no exponent limit and in double precision.
double frameValue(const FrameBytes &frame);

// The output scale of one run: the output values at the two range points and the span of the
// input range. Before the calibration is known the output runs from 0 to 20 and D is 0.
struct Scale {
    double outP = 0;
    double outQ = 20;
    double P = 0;          // first range point (converter counts)
    double D = 0;          // Q - P, single precision; 0: not known
    double campoBasso = 0; // input range minimum
    double span = 0;       // input range maximum - minimum, signed
};

// The calibration's slope (codec::Output_Cal_Slope, in double), as a single and then through its
// 7-digit text; unset (nullopt) when it cannot be computed.
std::optional<double> calibrationSlope(const std::array<float, 6> &calibration);

// Fills outP, outQ, P and D from the calibration record and the range points. A slope of 0 or
// none leaves outP and outQ at their start values.
void setEndPoints(Scale &scale, const std::array<float, 6> &calibration, float P, float Q);

// The bar's upper end: the size of the span, single precision; nullopt when the span does not
// fit a single (the bar then keeps the end it has).
std::optional<float> barMaximum(const Scale &scale);

// What the shared state says about the transmitter and the display, read at every pass.
struct Setup {
    int16_t famiglia = 4;
    int16_t classe = 10;
    int16_t modello = 0;
    int16_t flagLetto = 0;   // flags byte of the last read configuration
    int indiceCalUscita = 0; // output code of the last read configuration
    QString unitaDisplay;    // "  °C", " %", ...
};

// State of one run, reset at each start.
struct RunState {
    double F = 0; // filter, eighth-counts
    double A = 0; // output value of the last pass
    double S = 0; // output value last shown
    double G = 0; // engineering value last computed
    int lightCounter = 0;
    int lightPhase = 0;
};

// Step of the activity light, once per pass before the frame is read: a colour on every fifth
// pass (green, red, green ...), nothing otherwise.
std::optional<unsigned> activityLight(RunState &run);

// Trip lamps from the status byte (class 10 only).
struct Lamps {
    unsigned Allarme1 = green;
    unsigned Allarme2 = green;
};
Lamps tripLamps(uint8_t status);

// What a frame gives before the stop test: the lamps (class 10 only); the filter and the output
// value A are updated in `run`.
struct Converted {
    std::optional<Lamps> lamps;
};
Converted convertFrame(RunState &run, const Setup &setup, const Scale &scale, const FrameBytes &frame);

// What a pass shows once the output value has been taken.
struct Shown {
    std::optional<QString> label2;   // output text; nullopt: Label2 keeps its text
    std::optional<QString> display;  // engineering value with its pattern and unit text
    std::optional<float> bar;        // bar position; nullopt: none of the bar's tests applied
    std::optional<unsigned> label19; // under-range mark
    std::optional<unsigned> label20; // over-range mark
    bool fahrenheitCaption = false;  // the unit caption shows °F
};
Shown showPass(RunState &run, const Setup &setup, const Scale &scale);

// Digit pattern of the engineering value: by the span, "##0.00" for the unit " %".
QString displayPattern(double span, const QString &unitaDisplay);

// Pattern of the output text for the family and output code; empty: no unit applies.
QString outputPattern(int famiglia, int indiceCalUscita);

} // namespace measure
