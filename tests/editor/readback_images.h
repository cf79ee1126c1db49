#pragma once
// Memory images of configured transmitters for the read-back tests, written from the memory
// layout with encoders of their own (the program's codec is what is under test).
#include "sim/transmitter_sim.h"
#include "support/transmitter_memory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace images {

using testsupport::putFloat24;
using testsupport::putRange;
using testsupport::putWord;

// A transmitter's output calibration, by family and output code: the converter counts C0, C1
// at the two calibration points and the output values C3, C2 there (each a 12-bit number of
// thousandths with the set's offset, so within 4.095 above the offset).
struct OutputCal {
    double C0, C1, C2, C3;
};

// The outputs at the two calibration points, the upper one first, in thousandths.
struct CalibratedOutputs {
    int upper, lower;
};

// The calibration of a given transmitter may be passed: the outputs it holds at its two points.
inline OutputCal putOutputCalibration(sim::Memory &m, int family, int outputCode,
                                      std::optional<CalibratedOutputs> outputs = std::nullopt)
{
    if (family == 1 || family == 2) {
        // C0 and C1 are the converter's own zero and 20 mV counts; two words of thousandths
        // hold the outputs there.
        const double n0 = m[254] / 16.0 + m[255] * 16.0, n20 = m[250] / 16.0 + m[251] * 16.0;
        const CalibratedOutputs at = outputs.value_or(CalibratedOutputs{20010, 3995});
        putWord(m, 248, at.upper);
        putWord(m, 252, at.lower);
        return {n0, n20, at.upper / 1000.0, at.lower / 1000.0};
    }
    struct Set {
        int H, G, B, offC3, offC2;
        double C0, C1, C3, C2;
    };
    Set s{};
    if (family == 3 && outputCode == 1)
        s = {253, 252, 249, 0, 16000, 3412, 1044, 4.004, 19.990};
    else if (family == 3 && outputCode == 2)
        s = {230, 229, 228, -7000, 3000, 2848, 1280, -5.002, 4.998};
    else if (family == 3 && outputCode == 0)
        s = {248, 232, 231, -12000, 8000, 2800, 1316, -10.004, 9.996};
    else if (family == 4 && outputCode == 2)
        s = {253, 252, 249, 0, 16000, 808, 3392, 4.012, 19.987};
    else if (family == 4 && outputCode == 1)
        s = {230, 229, 228, 0, 6000, 3148, 944, 0.012, 9.991};
    else
        return {0, 0, 0, 0};
    if (outputs) {
        s.C2 = outputs->upper / 1000.0;
        s.C3 = outputs->lower / 1000.0;
    }
    const int first = int(std::lround(s.C3 * 1000)) - s.offC3;
    const int second = int(std::lround(s.C2 * 1000)) - s.offC2;
    m[size_t(s.H)] = uint8_t(first & 0xFF);
    m[size_t(s.B)] = uint8_t(second & 0xFF);
    m[size_t(s.G)] = uint8_t(((first >> 8) << 4) | (second >> 8));
    return {s.C0, s.C1, s.C2, s.C3};
}

// The converter count that gives `output` (mA or V) through the calibration.
inline double outputCount(const OutputCal &c, double output)
{
    const double k = (c.C1 - c.C0) / (c.C2 - c.C3);
    return c.C0 + (output - c.C3) * k;
}

// Custom tables: seven sensor points and five junction points.
// The configuration bytes of a plain image: converter byte, output code, input code, flags, no
// break level, and the input range as stored.
inline void putConfiguration(sim::Memory &m, int confAdc, int outputCode, int code, int flags, double inMin,
                             double inMax)
{
    m[6] = uint8_t(confAdc);
    m[7] = uint8_t(outputCode);
    m[10] = uint8_t(code);
    m[11] = uint8_t(flags);
    m[12] = 0;
    putRange(m, inMax, inMin);
}

// Trip words well inside the range, between the output counts at its ends: trip 1 at 70 % and
// 65 %, trip 2 at 20 % and 15 %, and a delay of 20 steps.
inline void putTripsInside(sim::Memory &m, double countP, double countQ)
{
    auto trip = [&](int address, double fraction) {
        putWord(m, address, std::lround(countP + fraction * (countQ - countP)));
    };
    trip(223, 0.70);
    trip(225, 0.65);
    trip(219, 0.20);
    trip(221, 0.15);
    m[227] = 20;
}

inline constexpr int kCustomPoints = 7, kCustomJunction = 5;
inline constexpr double kCustomPhysical[kCustomPoints] = {0, 100, 200, 300, 400, 500, 600};
inline constexpr double kCustomMillivolts[kCustomPoints] = {0, 4.1, 8.1, 12.2, 16.4, 20.6, 24.9};
inline constexpr double kCustomJunctionTemps[kCustomJunction] = {-10, 10, 30, 50, 70};
inline constexpr double kCustomJunctionMillivolts[kCustomJunction] = {-0.39, 0.4, 1.2, 2.02, 2.85};

// Sensor points (physical value, mV) and junction points (degrees C, mV) of a custom table.
struct CustomTables {
    std::vector<double> physical, millivolts;
    std::vector<double> junctionTemps, junctionMillivolts;
};

inline const CustomTables &sampleCustomTables()
{
    static const CustomTables t{{std::begin(kCustomPhysical), std::end(kCustomPhysical)},
                                {std::begin(kCustomMillivolts), std::end(kCustomMillivolts)},
                                {std::begin(kCustomJunctionTemps), std::end(kCustomJunctionTemps)},
                                {std::begin(kCustomJunctionMillivolts), std::end(kCustomJunctionMillivolts)}};
    return t;
}

inline double converterVolts(double counts)
{
    return 1.1 * counts / 4096 - 0.1;
}

// Custom tables with their start addresses, the output running from outP at inMin to outQ at
// inMax.
inline void putCustomTables(sim::Memory &m, const OutputCal &cal, double inMin, double inMax, double outP, double outQ,
                            const CustomTables &t = sampleCustomTables())
{
    const int points = int(t.physical.size()), junction = int(t.junctionTemps.size());
    const int U = points - 1, G = junction - 1;
    const int D = 16 + 3 * U / 2, O = D + 3 * (G + 1), T = O + 3 * (U / 2 + 1), J = T + 3 * (U + 1);
    m[1] = uint8_t(D), m[2] = uint8_t(O), m[3] = uint8_t(T), m[4] = uint8_t(J);
    const double n0 = (m[254] + 256 * m[255]) / 16.0, n20 = (m[250] + 256 * m[251]) / 16.0;
    const double v0 = converterVolts(n0), v20 = converterVolts(n20);
    const double L = outputCount(cal, outP), H = outputCount(cal, outQ);
    for (int i = 1; i <= points; ++i) {
        const double adc = v0 + t.millivolts[size_t(i - 1)] / 20 * (v20 - v0);
        const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
        putFloat24(m, at, adc);
        const double x = t.physical[size_t(i - 1)];
        putFloat24(m, T + 3 * (i - 1), L + (x - inMin) * (H - L) / (inMax - inMin));
    }
    const double nDiodo = (m[246] + 256 * m[247]) / 16.0, temp25 = (m[245] + 100) / 10.0;
    const double vd0 = 20 * (nDiodo - n0) / (n20 - n0), slope = -10 / 15.6666;
    for (int j = 1; j <= junction; ++j) {
        const double vd = vd0 - slope * (t.junctionTemps[size_t(j - 1)] - temp25);
        putFloat24(m, D + 3 * (j - 1), converterVolts(n0 + vd * (n20 - n0) / 20));
        // The EMF as a difference, without the converter's zero.
        putFloat24(m, J + 3 * (j - 1), t.junctionMillivolts[size_t(j - 1)] / 20 * (v20 - v0));
    }
}

} // namespace images
