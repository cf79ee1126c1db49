/*
 * Holds the trip arithmetic as free functions over plain doubles, with no access to the window or
 * to the editor state. switchingPoints and hysteresisPercent are inverse views of one band
 * expressed in percent of the input span. tripDiagram maps values onto the boxes through Geometry,
 * while delaySteps and modeByte pack the delay and the Max/Min choices into their stored forms.
 */
#include "editor/trips_math.h"

#include "codec/memory_map.h"

#include <cmath>

namespace editor::trips {

SwitchingPoints switchingPoints(double setPoint, double hysteresisPercent, double tmin, double tmax, bool isMax)
{
    // For example, 10 percent of the span 0..200 is a band of 20.
    const double band = hysteresisPercent * ((tmax - tmin) / 100);
    if (isMax)
        return {setPoint, setPoint - band};
    return {setPoint + band, setPoint};
}

double hysteresisPercent(double alta, double bassa, double tmin, double tmax)
{
    const double span = tmax - tmin;
    // A zero span returns 0 instead of dividing by zero.
    if (span == 0)
        return 0;
    return (alta - bassa) / span * 100;
}

namespace {
// Share of the span from tmin up to v; 0 for a zero span.
double fraction(double v, double tmin, double tmax)
{
    const double span = tmax - tmin;
    return span == 0 ? 0 : (v - tmin) / span;
}
} // namespace

double Geometry::level(double v) const
{
    // tmin maps to the bottom edge H and tmax to the top edge 0; values outside the range land off
    // the box.
    return H - fraction(v, tmin, tmax) * H;
}

double Geometry::rising(double v) const
{
    // For example, with W 200 on 0..200, v 50 is reached at x 25, a quarter of the way across the
    // left half.
    return (W / 2) * fraction(v, tmin, tmax);
}

double Geometry::falling(double v) const
{
    // The fall runs from tmax at the centre to tmin at the right edge; for example, v 30 on 0..200
    // with W 200 is reached at x 185.
    return W / 2 + (W / 2) * (1 - fraction(v, tmin, tmax));
}

Diagram tripDiagram(double W, double H, double Wb, double Hb, double tmin, double tmax, double A, double B,
                    unsigned stateColour)
{
    const Geometry g{W, H, tmin, tmax};
    // The output's low level sits at 80 percent of the state box's height and its high level at 20
    // percent, since y grows downwards.
    const double yL = 0.8 * Hb;
    const double yH = 0.2 * Hb;
    const double xA = g.rising(A);
    const double xB = g.falling(B);
    Diagram d;
    // The input's sweep, then the zero line, then the upper point, then the lower point.
    d.level.push_back({0, H, W / 2, 0, black});
    d.level.push_back({W / 2, 0, W, H, black});
    // Dashed line at input value 0, which falls inside the box only when the range spans 0.
    d.level.push_back({0, g.level(0), W, g.level(0), black, true});
    d.level.push_back({0, g.level(A), W, g.level(A), red});
    d.level.push_back({xA, 0, xA, H, red});
    d.level.push_back({0, g.level(B), W, g.level(B), red});
    d.level.push_back({xB, 0, xB, H, red});
    // Low until the rising input reaches A, high until the falling input reaches B, low again.
    d.state.push_back({0, yL, xA, yL, stateColour});
    d.state.push_back({xA, yL, xA, yH, stateColour});
    d.state.push_back({xA, yH, xB, yH, stateColour});
    d.state.push_back({xB, yL, xB, yH, stateColour});
    d.state.push_back({xB, yL, Wb, yL, stateColour});
    return d;
}

std::optional<int> delaySteps(double seconds)
{
    // The negated test also rejects NaN, which compares false against both bounds.
    if (!(seconds >= 0 && seconds <= maxDelaySeconds))
        return std::nullopt;
    const double steps = seconds / 0.05;
    const double whole = std::floor(steps);
    const double rest = steps - whole;
    int n = int(whole);
    // Ties go to the even count, so 2.5 steps gives 2 and 3.5 gives 4; 0.12 s gives about 2.4
    // steps and becomes 2.
    if (rest > 0.5 || (rest == 0.5 && n % 2 != 0))
        ++n;
    return n;
}

uint8_t modeByte(uint8_t previous, bool trip1Min, bool trip2Min)
{
    // Both trip bits are cleared first, so each call sets them fresh from the two choices.
    uint8_t b = uint8_t(previous & ~(codec::kModoSoglieTrip1Min | codec::kModoSoglieTrip2Min));
    if (trip1Min)
        b |= codec::kModoSoglieTrip1Min;
    if (trip2Min)
        b |= codec::kModoSoglieTrip2Min;
    return b;
}

} // namespace editor::trips
