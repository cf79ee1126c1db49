#include "link/calibration_reads.h"

#include "codec/device_identity.h"
#include "codec/device_numbers.h"
#include "codec/memory_map.h"
#include "link/device_reads.h"
#include "platform/run_time_error.h"
#include "state/state.h"

#include <cmath>
#include <limits>

namespace {

int word(const Risultato_Lettura &r)
{
    return codec::Word_Le(r[1], r[2]);
}

} // namespace

double Decodifica_Valore(int J, int E, bool limitExponent)
{
    const double m = J < 32768 ? 1.0 + J / 32768.0 : -(1.0 + (65536 - J) / 32768.0);
    int e = E - 127;
    if (limitExponent && e > 127)
        e = 127;
    return std::ldexp(m, e);
}

std::array<float, 6> Leggi_Taratura(int index)
{
    state::LinkState &link = state::link();
    link.Errore_Taratura = false;
    const std::array<float, 6> zeros{};
    std::array<double, 6> c{};

    // A failed read leaves an all-zero record, whatever was read before it.
    auto failed = [&](const Risultato_Lettura &r) {
        if (r[0] == 0)
            return false;
        link.Errore_Taratura = true;
        link.Taratura_Uscita = zeros;
        return true;
    };

    Risultato_Lettura r = Leggi_EERAM(codec::kAddrN0, 2);
    if (failed(r))
        return zeros;
    c[5] = word(r) / 16.0;
    r = Leggi_EERAM(codec::kAddrN20, 2);
    if (failed(r))
        return zeros;
    c[4] = word(r) / 16.0;

    const int family = state::editor().id.Famiglia_Disp;
    if (codec::Has_Current_Output_Only(family)) {
        r = Leggi_EERAM(252, 2);
        if (failed(r))
            return zeros;
        c[3] = word(r) / 1000.0;
        r = Leggi_EERAM(248, 2);
        if (failed(r))
            return zeros;
        c[2] = word(r) / 1000.0;
        c[0] = c[5];
        c[1] = c[4];
    } else if (codec::Is_Known_Family(family)) {
        // Without a set for the index every address and value is 0: the three reads all go to
        // address 0.
        const codec::OutputCalSet set = codec::Output_Cal_Set(family, index);
        r = Leggi_EERAM(set.h, 1);
        if (failed(r))
            return zeros;
        const int h = r[1];
        r = Leggi_EERAM(set.g, 1);
        if (failed(r))
            return zeros;
        const int g = r[1];
        r = Leggi_EERAM(set.b, 1);
        if (failed(r))
            return zeros;
        const int b = r[1];
        c[3] = (256.0 * (g / 16) + h + set.offsetLow) / 1000.0;
        c[2] = (256.0 * (g % 16) + b + set.offsetHigh) / 1000.0;
        c[0] = set.C0;
        c[1] = set.C1;
    }

    std::array<float, 6> record{};
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = float(c[i]);
    link.Taratura_Uscita = record;
    return record;
}

namespace {

// A range point as the range read hands it back: single precision, which a magnitude of
// 2^128 does not fit.
float rangePoint(const Risultato_Lettura &r)
{
    const double value = Decodifica_Valore(r[2] * 256 + r[1], r[3], true);
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw platform::RunTimeError(platform::errOverflow);
    return float(value);
}

} // namespace

RangeReadOutcome Leggi_Campo(float &P, float &Q)
{
    state::LinkState &link = state::link();
    link.Errore_Taratura = false;

    Risultato_Lettura r = Leggi_EERAM(codec::kAddrTabellaUscita, 2);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    const int a = r[1]; // start of the output table
    const int c = r[2]; // start of the junction table, one past the output table
    // The output table must lie inside the table area, whole values only; anything else is an
    // unconfigured or damaged memory, and reading there would decode unrelated bytes.
    if (a < codec::kAddrTablesStart || c > codec::kAddrClass10Start || c - a < codec::kFloat24Size
        || (c - a) % codec::kFloat24Size != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::NotConfigured;
    }

    r = Leggi_EERAM(a, 3);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    P = rangePoint(r);

    // The flags byte says where the last regular point lies: a failed read of it is a failed
    // read like any other, not a byte whose bit 4 is clear.
    r = Leggi_EERAM(codec::kAddrFlags, 1);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    const int q = codec::Last_Output_Point_Address(c, r[1]);
    // A run writes two regular points at least: a table whose last regular point is its first
    // (one value, or an appended point after one value) spans no range. The memory answered,
    // but holds no table a run wrote.
    if (q <= a) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::NotConfigured;
    }

    r = Leggi_EERAM(q, 3);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    Q = rangePoint(r);

    r = Leggi_EERAM(codec::kAddrConfAdc, 6);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    const uint8_t minLow = r[1 + codec::kAddrRangeMinLow - codec::kAddrConfAdc];
    const uint8_t minHigh = r[1 + codec::kAddrRangeMinHigh - codec::kAddrConfAdc];

    r = Leggi_EERAM(codec::kAddrRangeMaxLow, 2);
    if (r[0] != 0) {
        link.Errore_Taratura = true;
        return RangeReadOutcome::Failed;
    }
    const std::array<double, 2> ends = codec::Decodifica_Range(r[2], r[1], minHigh, minLow);
    link.Campo_Alto = ends[0];
    link.Campo_Basso = ends[1];
    return RangeReadOutcome::Read;
}
