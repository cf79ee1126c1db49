#pragma once
// The arithmetic of the trips window: switching points from a set point and a hysteresis, the
// hysteresis shown for two stored points, the lines of the two diagrams, the delay count and
// the trip-mode byte. Plain values in, plain values out; the window only moves them between
// its boxes and these functions.
#include <cstdint>
#include <optional>
#include <vector>

namespace editor::trips {

struct SwitchingPoints {
    double alta = 0;  // upper switching point
    double bassa = 0; // lower switching point
};

// A Max trip switches at the set point and releases one band below it; a Min trip switches at
// the set point and releases one band above. The band is the hysteresis in percent of the
// input span tmin..tmax.
SwitchingPoints switchingPoints(double setPoint, double hysteresisPercent, double tmin, double tmax, bool isMax);

// The hysteresis, in percent of the span, that lies between two stored points. A zero span
// gives 0 (there is no band to speak of).
double hysteresisPercent(double alta, double bassa, double tmin, double tmax);

// One line of a diagram, in the box's own coordinates (origin top left, y downwards).
struct Line {
    double x1, y1, x2, y2;
    unsigned rgb; // 0xRRGGBB
    bool dashed = false;
    bool operator==(const Line &) const = default;
};

// Colours the diagrams use; the output-state box draws in its own foreground colour.
constexpr unsigned black = 0x000000;
constexpr unsigned red = 0xFF0000;

struct Diagram {
    std::vector<Line> level; // input-level box, in drawing order
    std::vector<Line> state; // output-state box, in drawing order
};

// Where the input sweeping up from tmin to tmax (left half) and back (right half) meets a
// value, and the level of that value. A zero span puts every value on the bottom edge, reached
// at the start of the rise and at the end of the fall.
struct Geometry {
    double W, H; // input-level box
    double tmin, tmax;
    double level(double v) const;   // y of v
    double rising(double v) const;  // x where the rising input reaches v
    double falling(double v) const; // x where the falling input reaches v
};

// Both diagrams of one trip with upper point A and lower point B. W, H are the input-level
// box's size, Wb, Hb the output-state box's; `stateColour` is that box's foreground.
Diagram tripDiagram(double W, double H, double Wb, double Hb, double tmin, double tmax, double A, double B,
                    unsigned stateColour);

// The largest delay the transmitter holds: 255 steps of 0.05 s.
constexpr double maxDelaySeconds = 12.75;

// The delay in 0.05 s steps, an exact half going to the even neighbour; nothing for a delay
// below 0 or above 12.75 s, which the transmitter's byte cannot hold.
std::optional<int> delaySteps(double seconds);

// The trip-mode byte with bit 1 (trip 1 Min) and bit 0 (trip 2 Min) set from the choices;
// the other bits stay as they were.
uint8_t modeByte(uint8_t previous, bool trip1Min, bool trip2Min);

} // namespace editor::trips
