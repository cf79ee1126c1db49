#pragma once
// Memory images of configured transmitters for the read-back tests, written from the memory
// layout with encoders of their own (the program's codec is what is under test).
#include "sim/transmitter_sim.h"
#include "support/transmitter_memory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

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

inline OutputCal putOutputCalibration(sim::Memory &m, int family, int outputCode)
{
    if (family == 1 || family == 2) {
        // C0 and C1 are the converter's own zero and 20 mV counts.
        const double n0 = m[254] / 16.0 + m[255] * 16.0, n20 = m[250] / 16.0 + m[251] * 16.0;
        putWord(m, 248, 20010);
        putWord(m, 252, 3995);
        return {n0, n20, 20.010, 3.995};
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

} // namespace images
