// The simulator's factory image: what a family-4, class-10 transmitter holds after the program
// has configured it for a type K thermocouple, 0..1200 °C, internal cold junction, linearised,
// 4..20 mA direct output, upscale sensor break, two trips.
//
// The encodings are computed here on their own rather than with the program's codec, so that
// the simulator stays an independent check of the program's decoding.
#include "sim/transmitter_sim.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sim {

namespace {

// Three-byte float: word (sign in bit 15, 15-bit fraction truncated) and biased exponent,
// stored word low, word high, exponent.
void putFloat24(Memory &m, int address, double x)
{
    if (x == 0)
        x = 1e-8;
    int sign = 0;
    if (x < 0) {
        sign = 1;
        x = -x;
    }
    int e = 0;
    while (x >= 2) {
        x /= 2;
        ++e;
    }
    while (x < 1) {
        x *= 2;
        --e;
    }
    const int word = int(std::floor((x - 1) * 32768)) + 32768 * sign;
    m[size_t(address)] = uint8_t(word & 0xFF);
    m[size_t(address + 1)] = uint8_t(word >> 8);
    m[size_t(address + 2)] = uint8_t(e + 127);
}

void putWord(Memory &m, int address, long value)
{
    m[size_t(address)] = uint8_t(value & 0xFF);
    m[size_t(address + 1)] = uint8_t((value >> 8) & 0xFF);
}

// Type K EMF in mV, interpolated in a table every 50 °C: close enough for a plausible table.
double emfK(double t)
{
    static const double table[] = {
        -1.889, 0.000,  2.023,  4.096,  6.138,  8.138,  10.153, 12.209, 14.293, 16.397, 18.516, 20.644, 22.776,
        24.905, 27.025, 29.129, 31.213, 33.275, 35.313, 37.326, 39.314, 41.276, 43.211, 45.119, 46.995, 48.838,
    }; // -50, 0, 50 ... 1200 °C
    const double position = (t + 50) / 50;
    const int i = std::clamp(int(std::floor(position)), 0, int(std::size(table)) - 2);
    const double f = position - i;
    return table[i] + f * (table[i + 1] - table[i]);
}

long roundHalfEven(double x)
{
    return long(std::nearbyint(x));
}

} // namespace

Memory defaultMemory()
{
    Memory m;
    m.fill(0xFF); // never written

    // Factory calibration of the converter.
    const double n0 = 372, n20 = 1516.3125;         // counts of zero and of 20 mV
    const double nDiodo = 2947.0625, temp25 = 25.8; // junction diode at calibration
    putWord(m, 254, long(n0 * 16));
    putWord(m, 250, long(n20 * 16));
    putWord(m, 246, long(nDiodo * 16));
    m[245] = uint8_t(std::lround(temp25 * 10 - 100));
    putWord(m, 243, 35002); // Nipt100 x 16: about 0.317 mA of excitation
    putWord(m, 241, 32000); // NA600 x 16
    putWord(m, 239, 5952);  // NA0 x 16
    putWord(m, 237, 21809); // NA20 x 10: attenuation about 18
    putWord(m, 235, 36280); // NR50 x 10: current shunt about 50 ohm
    putWord(m, 233, 12464); // Nipt1000 x 16

    // Output calibration of family 4. Current (output code 2): the bytes at 253, 252, 249 hold
    // the output at the two calibration counts 808 and 3392: 4.012 and 19.987 mA.
    m[253] = 172;  // low byte of 4012
    m[252] = 0xFF; // high nibbles of 4012 and 3987
    m[249] = 147;  // low byte of 3987 (+16000 gives 19987)
    m[248] = 0x2C;
    // Voltage (output code 1): 230, 229, 228 for 0.012 and 9.991 V at counts 3148 and 944.
    m[230] = 12;
    m[229] = 0x0F;
    m[228] = 151;
    m[231] = 0;
    m[232] = 0;

    // Breakpoint table: 26 segments 1200/26 °C apart, 6 junction points -40..110 °C.
    const int U = 26, G = 5;
    const int D = 16 + 3 * U / 2;
    const int O = D + 3 * (G + 1);
    const int T = O + 3 * (U / 2 + 1);
    const int J = T + 3 * (U + 1);
    const double lower = 0, upper = 1200;

    auto volts = [](double counts) { return 1.1 * counts / 4096 - 0.1; };
    const double v0 = volts(n0), v20 = volts(n20);
    auto converter = [&](double mV) { return v0 + mV * (v20 - v0) / 20; };

    const double c0 = 808, c1 = 3392, c2 = 19.987, c3 = 4.012;
    const double k = (c1 - c0) / (c2 - c3);
    const double dLo = c0 - k * (c3 - 4), dHi = c1 - k * (c2 - 20);
    auto outputCount = [&](double t) { return dLo + (t - lower) * (dHi - dLo) / (upper - lower); };

    for (int i = 1; i <= U + 1; ++i) {
        const double t = lower + (i - 1) * (upper - lower) / U;
        const double conv = converter(emfK(t));
        const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
        putFloat24(m, at, float(conv));
        putFloat24(m, T + 3 * (i - 1), float(outputCount(t)));
    }
    const double vCal = (nDiodo - n0) * 20 / (n20 - n0);
    const double slope = -10 / 15.6666;
    for (int i = 1; i <= G + 1; ++i) {
        const double tj = -40 + (i - 1) * 150.0 / G;
        const double vd = vCal - slope * (tj - temp25);
        putFloat24(m, D + 3 * (i - 1), float(volts(n0 + vd * (n20 - n0) / 20)));
        putFloat24(m, J + 3 * (i - 1), float(emfK(tj) * (v20 - v0) / 20));
    }

    m[0] = 12; // customer id
    m[1] = uint8_t(D);
    m[2] = uint8_t(O);
    m[3] = uint8_t(T);
    m[4] = uint8_t(J);
    m[5] = 1;  // thermocouple, internal cold junction
    m[6] = 32; // gain for a 49 mV span, no filter, break bit clear (upscale on current)
    m[7] = 2;  // output code 2: current
    // Range 0..1200: scale 3, 1200 as 4800 steps of 0.25.
    m[15] = 0x12;
    m[14] = 0xC0;
    m[9] = 0xC0;
    m[8] = 0x00;
    m[10] = 1;    // type K
    m[11] = 0x83; // internal junction, linearised, output to the top on sensor break
    m[12] = 0x01; // trip 2 acts as a minimum
    m[13] = 0xE5; // year code 14, order number bits 6..3

    // Trips (output counts), delay and regulators.
    putWord(m, 223, roundHalfEven(outputCount(800)));
    putWord(m, 225, roundHalfEven(outputCount(780)));
    putWord(m, 219, roundHalfEven(outputCount(120)));
    putWord(m, 221, roundHalfEven(outputCount(100)));
    m[227] = 20; // 1 s
    m[217] = 127;
    m[218] = 127;
    return m;
}

} // namespace sim
