#pragma once
// Shared helpers of the device tests: byte strings, memory images written from the memory
// layout with encoders of the tests' own (the program's codec is what is under test), and
// readers of the simulated transmitter's log.
#include "sim/transmitter_sim.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

// The bytes of `values`, each 0..255.
inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A 16-bit word, low byte first.
inline void putWord(sim::Memory &m, int a, long v)
{
    m[size_t(a)] = uint8_t(v & 0xFF);
    m[size_t(a + 1)] = uint8_t((v >> 8) & 0xFF);
}

inline void putWord(sim::TransmitterSim &t, int a, long v)
{
    t.setByte(a, uint8_t(v & 0xFF));
    t.setByte(a + 1, uint8_t((v >> 8) & 0xFF));
}

// Three-byte float: sign in bit 15 of the word, 15 fraction bits truncated, exponent bias 127;
// stored word low, word high, exponent.
inline void putFloat24(sim::Memory &m, int a, double x)
{
    if (x == 0)
        x = 1e-8;
    const int sign = x < 0 ? 1 : 0;
    x = std::fabs(x);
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
    m[size_t(a)] = uint8_t(word & 0xFF);
    m[size_t(a + 1)] = uint8_t(word >> 8);
    m[size_t(a + 2)] = uint8_t(e + 127);
}

// Range code of ends that lie on its grid: 13-bit magnitudes M with value M * 2^(1-k), sign in
// bit 5 of the high byte, k bits 3-2 in the maximum's high byte and 1-0 in the minimum's.
inline void putRange(sim::Memory &m, double maximum, double minimum)
{
    int k = 15;
    while (k > 0 && std::max(std::fabs(maximum), std::fabs(minimum)) * std::ldexp(1.0, k - 1) >= 8192)
        --k;
    auto end = [k](double v, int scaleBits, uint8_t &high, uint8_t &low) {
        const int M = int(std::floor(std::fabs(v) * std::ldexp(1.0, k - 1)));
        high = uint8_t((M >> 8) | (v < 0 ? 32 : 0) | (scaleBits << 6));
        low = uint8_t(M & 0xFF);
    };
    end(maximum, (k >> 2) & 3, m[15], m[14]);
    end(minimum, k & 3, m[9], m[8]);
}

// The well-formed frames the transmitter received, in order.
inline std::vector<QByteArray> commandBytes(const sim::TransmitterSim &t)
{
    std::vector<QByteArray> list;
    for (const sim::Frame &f : t.commands())
        list.push_back(f.bytes);
    return list;
}

// How many of them start with `prefix`.
inline int countCommands(const sim::TransmitterSim &t, const QByteArray &prefix)
{
    int n = 0;
    for (const sim::Frame &f : t.commands())
        n += f.bytes.startsWith(prefix);
    return n;
}

// The addresses of the "$R" frames the transmitter received, in order.
inline std::vector<int> readAddresses(const sim::TransmitterSim &t)
{
    std::vector<int> list;
    for (const sim::Frame &f : t.commands())
        if (f.bytes.startsWith("$R"))
            list.push_back(uint8_t(f.bytes[2]));
    return list;
}

} // namespace testsupport
