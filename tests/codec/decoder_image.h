#pragma once
// Memory images with custom point tables, built the way the transmitter holds them: the
// table layout of the parameter memory, Float_24 entries, the factory calibration words, and
// the converter and output counts of each point worked out from that calibration.

#include <cmath>
#include <stdexcept>
#include <vector>

#include "codec/decoder.h"
#include "codec/device_numbers.h"
#include "codec/input_config.h"
#include "codec/memory_map.h"

namespace codec::testing {

// A plausible factory calibration (counts as the transmitter measures them).
struct Calibration {
    double N0 = 400, N20 = 480;     // converter counts of 0 and 20 mV
    double NA0 = 380, NA600 = 2500; // high range zero and 600 mV reference
    double NA20 = 1000;             // word / 10
    double Nipt100 = 560;           // gives Ipt100 = 0.4 mA
    double Nipt1000 = 910;          // gives Ipt1000 = 0.1 mA
    double NR50 = 4620;             // word / 10, gives r50 = 50 Ohm
    int temp25Byte = 150;           // 25 degrees C
    double nDiodo = 600;
    // Output calibration bytes for C2 = 20 mA and C3 = 4 mA (family 3 code 1, family 4 code 2).
    int g = 0xFF, b = 160, h = 160;
};

inline double Volts(double count)
{
    return 1.1 * count / 4096 - 0.1;
}

struct Point {
    double fisico;
    double ingresso;
};

struct ImageSpec {
    DeviceIdentity id;
    std::int16_t code = input_code::TcK;
    int flags = kFlagCustom;
    int confAdc = 32;
    int outCode = 2;
    int codiceSensore = 7;
    double rmin = 0, rmax = 100; // input range as shown (degrees C here)
    float P = 4, Q = 20;         // output values at the range ends
    std::vector<Point> points;   // odd count
    std::vector<Point> junction; // at least one
    Calibration cal;
};

struct Image {
    std::array<std::uint8_t, kEeramSize> bytes{};
    TableLayout layout{};
};

class ImageBuilder {
public:
    explicit ImageBuilder(const ImageSpec &s) : s_(s) {}

    Image build() const
    {
        Image img;
        auto &m = img.bytes;
        const Calibration &c = s_.cal;
        auto word = [&m](int a, double v) {
            const long w = std::lround(v);
            m[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(w & 0xFF);
            m[static_cast<std::size_t>(a + 1)] = static_cast<std::uint8_t>((w >> 8) & 0xFF);
        };
        word(kAddrN20, c.N20 * 16);
        word(kAddrN0, c.N0 * 16);
        word(kAddrNA0, c.NA0 * 16);
        word(kAddrNA600, c.NA600 * 16);
        word(kAddrNA20, c.NA20 * 10);
        word(kAddrNipt100, c.Nipt100 * 16);
        word(kAddrNipt1000, c.Nipt1000 * 16);
        word(kAddrNR50, c.NR50 * 10);
        m[kAddrTemp25] = static_cast<std::uint8_t>(c.temp25Byte);
        word(kAddrNDiodo, c.nDiodo * 16);
        // Families 1 and 2: C2 and C3 as words of thousandths.
        if (s_.id.Famiglia_Disp <= 2) {
            word(kAddrOutputCalSecond, 20000);
            word(kAddrOutputCalSecond + 4, 4000);
        } else {
            m[252] = static_cast<std::uint8_t>(c.g);
            m[249] = static_cast<std::uint8_t>(c.b);
            m[253] = static_cast<std::uint8_t>(c.h);
        }
        m[kAddrCodiceSensore] = static_cast<std::uint8_t>(s_.codiceSensore);
        m[kAddrConfAdc] = static_cast<std::uint8_t>(s_.confAdc);
        m[kAddrOutputByte] = static_cast<std::uint8_t>(s_.outCode);
        m[kAddrCodiceIngresso] = static_cast<std::uint8_t>(s_.code);
        m[kAddrFlags] = static_cast<std::uint8_t>(s_.flags);

        const int n = static_cast<int>(s_.points.size());
        const int jn = static_cast<int>(s_.junction.size());
        if (n % 2 == 0 || jn < 1)
            throw std::logic_error("tables need an odd point count and a junction point");
        const TableLayout l = Table_Layout(n - 1, jn - 1);
        img.layout = l;
        m[1] = static_cast<std::uint8_t>(l.D);
        m[2] = static_cast<std::uint8_t>(l.O);
        m[3] = static_cast<std::uint8_t>(l.T);
        m[4] = static_cast<std::uint8_t>(l.J);
        auto put = [&m](int a, double v) {
            const auto f = Codifica_Float(v);
            if (!f)
                throw std::logic_error("value has no Float_24");
            const auto b = f->bytes();
            for (int i = 0; i < 3; ++i)
                m[static_cast<std::size_t>(a + i)] = b[static_cast<std::size_t>(i)];
        };
        const auto [L, H] = outputCounts();
        for (int k = 1; k <= n; ++k) {
            const Point &p = s_.points[static_cast<std::size_t>(k - 1)];
            const double t = converterVolts(p.ingresso);
            // Odd breakpoints in the odd half, even ones from address 16.
            put(k % 2 ? l.O + 3 * (k - 1) / 2 : kAddrTablesStart + 3 * (k / 2 - 1), t);
            put(l.T + 3 * (k - 1), L + (p.fisico - s_.rmin) * (H - L) / (s_.rmax - s_.rmin));
        }
        const double vr0 = Volts(c.N0), vr1 = Volts(c.N20);
        const double vd0 = 20 * (c.nDiodo - c.N0) / (c.N20 - c.N0);
        const double slope = -10 / 15.6666;
        for (int j = 0; j < jn; ++j) {
            const Point &p = s_.junction[static_cast<std::size_t>(j)];
            // The EMF as a difference, without the converter's zero.
            put(l.J + 3 * j, p.ingresso * (vr1 - vr0) / 20);
            const double vd = vd0 - (p.fisico - (c.temp25Byte + 100) / 10.0) * slope;
            const double count = vd * (c.N20 - c.N0) / 20 + c.N0;
            put(l.D + 3 * j, count / 4096 * 1.1 - 0.1);
        }
        return img;
    }

    // The decoder input for this image as the read-back hands it over: class, ranges, end
    // values, and a snapshot holding exactly what the custom-table read fetches.
    DecoderInput input(const Image &img, const DecoderInput &base) const
    {
        DecoderInput in = base;
        in.id = s_.id;
        in.Cod_Ingr_Letto = s_.code;
        in.Flag_Letto = static_cast<std::int16_t>(s_.flags);
        in.Conf_Adc = static_cast<std::uint8_t>(s_.confAdc);
        in.Indice_Cal_Uscita = static_cast<std::uint8_t>(s_.outCode & 3);
        in.Range_Letto0 = s_.rmax;
        in.Range_Letto1 = s_.rmin;
        in.Uscita_P_Corr = s_.P;
        in.Uscita_Q_Corr = s_.Q;
        in.memory = MemorySnapshot{};
        const auto &m = img.bytes;
        const CustomTableReads plan = Custom_Table_Reads(s_.id, s_.code, m[1], m[2], m[3], m[4], m[kAddrOutputByte]);
        for (int a = 1; a <= 15; ++a) // what the read-back already holds
            in.memory.put(a, m[static_cast<std::size_t>(a)]);
        for (const ByteRun &run : plan.reads)
            for (int a = run.start; a < run.start + run.count; ++a)
                in.memory.put(a, m[static_cast<std::size_t>(a)]);
        return in;
    }

private:
    const ImageSpec &s_;

    std::pair<double, double> outputCounts() const
    {
        double C0, C1, C2 = 20, C3 = 4;
        const int f = s_.id.Famiglia_Disp;
        if (f <= 2) {
            C0 = s_.cal.N0;
            C1 = s_.cal.N20;
        } else if (f == 3) {
            C0 = 3412;
            C1 = 1044;
        } else {
            C0 = 808;
            C1 = 3392;
        }
        const double k = (C1 - C0) / (C2 - C3);
        return {C0 + k * (s_.P - C3), C1 + k * (s_.Q - C2)};
    }

    // Converter volts of a point's electrical value, by the input kind and its scale.
    double converterVolts(double e) const
    {
        const Calibration &c = s_.cal;
        const PointScale sc = Scala_Ingresso(s_.code, s_.codiceSensore);
        double vr0 = Volts(c.N0), vr1 = Volts(c.N20);
        if (sc.Scala_Punti == 400) {
            vr0 = Volts(c.NA0);
            vr1 = Volts(c.NA600);
        }
        const int code = s_.code;
        if (code >= 31 && code <= 33)
            return e / 100;
        if (code >= 1 && code <= 20)
            return vr0 + e * (vr1 - vr0) / 20;
        if (code == input_code::Voltage) {
            const double att = sc.Punti_Interi ? 20 * (c.NA600 - c.NA0) / (c.NA20 - c.N0) : 1;
            return vr0 + e / (sc.Scala_Punti * att) * (vr1 - vr0);
        }
        if (code == input_code::Current) {
            const double r50 = 0.4 * (c.NR50 - c.NA0) / (c.NA600 - c.NA0) / 0.016;
            return vr0 + e * r50 / sc.Scala_Punti * (vr1 - vr0);
        }
        const bool thousand = code == 22 || code == 24 || code == 51;
        const double ipt = thousand ? 400 * (c.Nipt1000 - c.NA0) / (c.NA600 - c.NA0) / 1000
                                    : 20 * (c.Nipt100 - c.N0) / (c.N20 - c.N0) / 100;
        return vr0 + e * ipt / sc.Scala_Punti * (vr1 - vr0);
    }
};

} // namespace codec::testing
