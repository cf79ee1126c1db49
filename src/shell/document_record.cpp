/*
 * Turns the configuration record into its fixed 671-byte image and back, and judges whether a
 * record read from a file can be applied. A small writer and reader put each field low byte first
 * at an explicit offset; singles and doubles are stored by their bit patterns. The two point
 * tables sit at fixed starts in 16-byte slots. The tagged field at offset 24 is packed by
 * `extrasField` and unpacked by `documentExtras`. `documentRecordFault` runs its checks in a fixed
 * order and returns the first field that fails, so that order decides which field a refusal names.
 */
#include "shell/document_record.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>

namespace shell {

namespace {

// Writes into the caller's array through a reference. Every value goes low byte first at the
// offset it is given.
class Writer {
public:
    explicit Writer(DocumentBytes &bytes) : bytes_(bytes) {}
    void u8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    void u16(std::size_t at, std::uint16_t v)
    {
        // Low byte first: 0x1234 is stored as 0x34 at `at` and 0x12 at `at + 1`.
        bytes_[at] = std::uint8_t(v);
        bytes_[at + 1] = std::uint8_t(v >> 8);
    }
    // A negative value goes through the unsigned cast: -1, the file's True, becomes 0xFFFF and is
    // written FF FF.
    void i16(std::size_t at, std::int16_t v) { u16(at, std::uint16_t(v)); }
    void u32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = std::uint8_t(v >> (8 * i));
    }
    void u64(std::size_t at, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            bytes_[at + i] = std::uint8_t(v >> (8 * i));
    }
    // `bit_cast` keeps the exact IEEE pattern, so a NaN or an infinity survives a round trip and
    // is left for `documentRecordFault` to refuse.
    void single(std::size_t at, float v) { u32(at, std::bit_cast<std::uint32_t>(v)); }
    void dbl(std::size_t at, double v) { u64(at, std::bit_cast<std::uint64_t>(v)); }

private:
    DocumentBytes &bytes_;
};

class Reader {
public:
    explicit Reader(const DocumentBytes &bytes) : bytes_(bytes) {}
    std::uint8_t u8(std::size_t at) const { return bytes_[at]; }
    // The two bytes are joined as unsigned and then reinterpreted, so the bytes FF FF read back as
    // -1.
    std::int16_t i16(std::size_t at) const { return std::int16_t(std::uint16_t(bytes_[at] | (bytes_[at + 1] << 8))); }
    std::uint32_t u32(std::size_t at) const
    {
        std::uint32_t v = 0;
        // Starts from the highest byte and shifts left, so the first byte ends up least
        // significant: the bytes 01 00 00 00 give 1.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes_[at + i];
        return v;
    }
    std::uint64_t u64(std::size_t at) const
    {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | bytes_[at + i];
        return v;
    }
    float single(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
    double dbl(std::size_t at) const { return std::bit_cast<double>(u64(at)); }

private:
    const DocumentBytes &bytes_;
};

// The sensor table starts at 42. Its 30 slots of 16 bytes end at 522, where the junction table
// starts. Its 7 slots end at 634, the offset of `BreakDown`.
constexpr std::size_t sensorTable = 42;
constexpr std::size_t junctionTable = 522;
constexpr std::size_t pointSize = 16;

bool isBoolean(std::int16_t v)
{
    // The file's booleans: 0 for False, -1 for True.
    return v == 0 || v == -1;
}
bool isBoxValue(std::int16_t v)
{
    return v == 0 || v == 1;
}
bool isEntry(std::int16_t v, int count)
{
    // An index within a list of `count` entries; with a count of 0 every value is refused.
    return v >= 0 && v < count;
}
bool finite(double v)
{
    return std::isfinite(v);
}
bool fitsSingle(double v)
{
    // The magnitude must fit a float, so that narrowing the value later cannot turn it into an
    // infinity.
    return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX);
}

// The mask covers bits 15-11 and 2-0. A match needs bits 15-11 to be 10110 and the three low bits
// to be zero.
constexpr std::uint16_t extrasTagMask = 0xF807;
constexpr std::uint16_t extrasTag = 0xB000;
constexpr std::uint16_t extrasDamping = 0x0400;
constexpr std::uint16_t extrasBreakLevel = 0x0200;
constexpr std::uint16_t extrasAppendedPoint = 0x0100;
constexpr int extrasLevelShift = 6;
constexpr int extrasFamilyShift = 4;
constexpr std::uint16_t extrasClass10 = 0x0008;
// Indexed by the two-bit level code: 0, 1, 2.
constexpr std::uint8_t carriedLevels[] = {codec::kLivelloBrkNone, codec::kLivelloBrkVoltage, codec::kLivelloBrkCurrent};

// The trip mode's own bits; the others of address 12 are no window's. A model-13 read takes
// the break level, stored at the same address, for the mode byte: a window then holds the
// level's bits beside the trips' own.
bool isTripMode(std::uint8_t mode)
{
    const int others = mode & ~(codec::kModoSoglieTrip1Min | codec::kModoSoglieTrip2Min | codec::kModoSoglieReverse);
    const int trips = codec::kModoSoglieTrip1Min | codec::kModoSoglieTrip2Min | codec::kModoSoglieReverse;
    // The trip bits themselves may take any combination; only the bits outside them are limited.
    return others == 0 || others == (codec::kLivelloBrkVoltage & ~trips)
           || others == (codec::kLivelloBrkCurrent & ~trips);
}

} // namespace

// Looks the level up among the three a field can carry.
bool isCarriedBreakLevel(int level)
{
    for (const std::uint8_t l : carriedLevels)
        if (level == l)
            return true;
    return false;
}

std::optional<DocumentExtras> documentExtras(const DocumentRecord &r)
{
    // A field without the tag, such as the zero of an older record, carries nothing, and the
    // caller leaves the transmitter's own settings.
    if ((r.Extras & extrasTagMask) != extrasTag)
        return std::nullopt;
    DocumentExtras e;
    // Bits 5-4 plus one: a field with bits 5-4 set to 11 gives family 4.
    e.Famiglia_Disp = std::int16_t(((r.Extras >> extrasFamilyShift) & 3) + 1);
    // Bit 3 gives `kClass10`; without it the class is 9.
    e.Classe_Disp = (r.Extras & extrasClass10) ? codec::kClass10 : std::int16_t(9);
    e.damping = (r.Extras & extrasDamping) != 0;
    if (r.Extras & extrasBreakLevel) {
        const int code = (r.Extras >> extrasLevelShift) & 3;
        // Code 3 stands for no level: the record check refuses it.
        e.Livello_Brk = code < 3 ? carriedLevels[code] : std::uint8_t(0xFF);
    }
    e.appendedPoint = (r.Extras & extrasAppendedPoint) != 0;
    return e;
}

std::uint16_t extrasField(const DocumentExtras &e)
{
    std::uint16_t v = extrasTag;
    // The family is clamped to 1-4 so that it fits two bits; family 4 is stored as 3 << 4 = 0x30.
    v |= std::uint16_t((std::clamp<int>(e.Famiglia_Disp, 1, 4) - 1) << extrasFamilyShift);
    // Any class that `Has_Trips` accepts sets the bit, and decoding gives `kClass10` back.
    if (codec::Has_Trips(e.Classe_Disp))
        v |= extrasClass10;
    if (e.damping)
        v |= extrasDamping;
    // A level other than the three sets no bit, so decoding finds no level. Example: family 4,
    // trips, damping and the voltage level (code 1) give 0xB000 | 0x30 | 0x08 | 0x400 | 0x200 |
    // 0x40 = 0xB678.
    if (e.Livello_Brk) {
        for (int code = 0; code < 3; ++code)
            if (*e.Livello_Brk == carriedLevels[code])
                v |= std::uint16_t(extrasBreakLevel | (code << extrasLevelShift));
    }
    if (e.appendedPoint)
        v |= extrasAppendedPoint;
    return v;
}

DocumentBytes writeDocumentRecord(const DocumentRecord &r)
{
    // Every byte from 0 to 670 is written below, so the image depends only on the record.
    DocumentBytes bytes{};
    Writer w(bytes);
    w.i16(0, r.Strumento);
    w.i16(2, r.Tipo);
    w.i16(4, r.pt);
    w.i16(6, r.fili);
    w.i16(8, r.TypePot);
    w.single(10, r.Damping);
    w.single(14, r.inMax);
    w.single(18, r.inMin);
    w.i16(22, r.Giunto);
    w.u16(24, r.Extras);
    w.i16(26, r.Linear);
    w.i16(28, r.Offset_Lingua);
    w.i16(30, r.Centigradi);
    w.i16(32, r.Slider3);
    w.i16(34, r.Slider4);
    w.i16(36, r.Custom);
    w.i16(38, r.Num_Punti);
    w.i16(40, r.Num_Punti_Giunto);
    // Slot i starts at 42 + 16 * i, physical value first: slot 2 holds its physical value at 74
    // and its electrical value at 82.
    for (int i = 0; i < documentSensorSlots; ++i) {
        w.dbl(sensorTable + i * pointSize, r.Punti[i].fisico);
        w.dbl(sensorTable + i * pointSize + 8, r.Punti[i].ingresso);
    }
    for (int i = 0; i < documentJunctionSlots; ++i) {
        w.dbl(junctionTable + i * pointSize, r.Giunto_Punti[i].fisico);
        w.dbl(junctionTable + i * pointSize + 8, r.Giunto_Punti[i].ingresso);
    }
    w.i16(634, r.BreakDown);
    w.i16(636, r.mA4_20);
    w.single(638, r.outMax);
    w.single(642, r.outMin);
    w.i16(646, r.Vuscite);
    w.i16(648, r.Filtro);
    w.single(650, r.tripPoints.Soglia1_Alta);
    w.single(654, r.tripPoints.Soglia1_Bassa);
    w.single(658, r.tripPoints.Soglia2_Alta);
    w.single(662, r.tripPoints.Soglia2_Bassa);
    w.single(666, r.Ritardo_Soglie);
    w.u8(670, r.Modo_Soglie);
    return bytes;
}

DocumentRecord readDocumentRecord(const DocumentBytes &bytes)
{
    const Reader b(bytes);
    DocumentRecord r;
    r.Strumento = b.i16(0);
    r.Tipo = b.i16(2);
    r.pt = b.i16(4);
    r.fili = b.i16(6);
    r.TypePot = b.i16(8);
    r.Damping = b.single(10);
    r.inMax = b.single(14);
    r.inMin = b.single(18);
    r.Giunto = b.i16(22);
    // Read as signed and cast back, which leaves the bits as stored.
    r.Extras = std::uint16_t(b.i16(24));
    r.Linear = b.i16(26);
    r.Offset_Lingua = b.i16(28);
    r.Centigradi = b.i16(30);
    r.Slider3 = b.i16(32);
    r.Slider4 = b.i16(34);
    r.Custom = b.i16(36);
    r.Num_Punti = b.i16(38);
    r.Num_Punti_Giunto = b.i16(40);
    for (int i = 0; i < documentSensorSlots; ++i)
        r.Punti[i] = {b.dbl(sensorTable + i * pointSize), b.dbl(sensorTable + i * pointSize + 8)};
    for (int i = 0; i < documentJunctionSlots; ++i)
        r.Giunto_Punti[i] = {b.dbl(junctionTable + i * pointSize), b.dbl(junctionTable + i * pointSize + 8)};
    r.BreakDown = b.i16(634);
    r.mA4_20 = b.i16(636);
    r.outMax = b.single(638);
    r.outMin = b.single(642);
    r.Vuscite = b.i16(646);
    r.Filtro = b.i16(648);
    r.tripPoints.Soglia1_Alta = b.single(650);
    r.tripPoints.Soglia1_Bassa = b.single(654);
    r.tripPoints.Soglia2_Alta = b.single(658);
    r.tripPoints.Soglia2_Bassa = b.single(662);
    r.Ritardo_Soglie = b.single(666);
    r.Modo_Soglie = b.u8(670);
    return r;
}

std::optional<DocumentRecord> readDocumentRecord(const std::uint8_t *data, std::size_t size)
{
    // Only an exact length is accepted: a file read one byte past the record comes back one byte
    // too long and gives nothing.
    if (size != documentRecordSize || !data)
        return std::nullopt;
    DocumentBytes bytes;
    for (std::size_t i = 0; i < documentRecordSize; ++i)
        bytes[i] = data[i];
    return readDocumentRecord(bytes);
}

// The list entries come first, because the kind decides which type, wires or range entry matters.
std::optional<DocumentField> documentRecordFault(const DocumentRecord &r, const DocumentLimits &limits)
{
    using F = DocumentField;
    // The entries that the open selects, by the kind it selects first.
    if (!isEntry(r.Strumento, limits.kinds))
        return F::Kind;
    using codec::InputKind;
    const InputKind kind = codec::Input_Kind_At(r.Strumento);
    if (kind == InputKind::Thermocouple && !isEntry(r.Tipo, limits.thermocouples))
        return F::ThermocoupleType;
    if (kind == InputKind::Rtd && !isEntry(r.pt, limits.rtds))
        return F::RtdType;
    if ((kind == InputKind::Rtd || kind == InputKind::Resistance) && !isEntry(r.fili, limits.wires))
        return F::Wires;
    if (kind == InputKind::Potentiometer && !isEntry(r.TypePot, limits.potRanges))
        return F::PotRange;
    // `Vuscite` must be a boolean, and the entry it maps to (1 for -1, 0 for 0) must exist in the
    // output list.
    if (!isBoolean(r.Vuscite) || !isEntry(outputTypeEntry(r), limits.outputs))
        return F::OutputType;

    // The booleans are checked in this order, and the first that is neither 0 nor -1 is the one
    // named.
    const std::pair<std::int16_t, F> flags[] = {{r.Centigradi, F::Unit},
                                                {r.Custom, F::Custom},
                                                {r.BreakDown, F::BreakDirection},
                                                {r.mA4_20, F::OutputDirection},
                                                {r.Filtro, F::Filter}};
    for (const auto &[flag, field] : flags)
        if (!isBoolean(flag))
            return field;
    if (!isBoxValue(r.Giunto))
        return F::Junction;
    if (!isBoxValue(r.Linear))
        return F::Linear;
    // The regulator positions a document holds are those a stored regulator byte gives: a
    // read-back shows those beyond the sliders' ends in the regulator boxes.
    if (!codec::Regulator_Byte_Holds(r.Slider3))
        return F::ZeroRegulator;
    if (!codec::Regulator_Byte_Holds(r.Slider4))
        return F::SpanRegulator;

    const std::pair<float, F> numbers[] = {{r.inMax, F::InputMax},
                                           {r.inMin, F::InputMin},
                                           {r.outMax, F::OutputMax},
                                           {r.outMin, F::OutputMin},
                                           {r.tripPoints.Soglia1_Alta, F::Trip1High},
                                           {r.tripPoints.Soglia1_Bassa, F::Trip1Low},
                                           {r.tripPoints.Soglia2_Alta, F::Trip2High},
                                           {r.tripPoints.Soglia2_Bassa, F::Trip2Low}};
    for (const auto &[v, field] : numbers)
        if (!finite(v))
            return field;
    // The delay goes to the transmitter as one byte, and the trips window only makes whole
    // steps: a fraction would be rounded without a word.
    if (!finite(r.Ritardo_Soglie) || r.Ritardo_Soglie < 0 || r.Ritardo_Soglie > 255
        || r.Ritardo_Soglie != std::trunc(r.Ritardo_Soglie))
        return F::TripDelay;
    if (!isTripMode(r.Modo_Soglie))
        return F::TripMode;
    const std::optional<DocumentExtras> extras = documentExtras(r);
    // The single at offset 10 is checked only when the field says it carries damping; otherwise
    // its bits are ignored.
    if (extras && extras->damping && !fitsSingle(r.Damping))
        return F::Damping;
    if (extras && extras->Livello_Brk && !isCarriedBreakLevel(*extras->Livello_Brk))
        return F::BreakLevel;

    // Only a custom input is checked for its tables; a record without points may hold anything in
    // them.
    if (r.Custom != 0) {
        if (r.Num_Punti < documentMinSensorPoints || r.Num_Punti > documentMaxSensorPoints)
            return F::SensorCount;
        // A junction table, when there is one, holds 2 to 6 points; a custom input saved
        // before its junction points were given carries none.
        const bool junctionCountFits =
            r.Num_Punti_Giunto >= documentMinJunctionPoints && r.Num_Punti_Giunto <= documentMaxJunctionPoints;
        if (!junctionCountFits && r.Num_Punti_Giunto != 0)
            return F::JunctionCount;
        // The tables are singles in memory: a value beyond what a single holds is no point.
        // The point an even table appended, where the record holds it, after the user's.
        const bool appended = extras && extras->appendedPoint && r.Num_Punti % 2 == 0;
        for (int i = 0; i < r.Num_Punti + (appended ? 1 : 0); ++i)
            if (!fitsSingle(r.Punti[i].fisico) || !fitsSingle(r.Punti[i].ingresso))
                return F::SensorPoints;
        // The count here is 0 or 2 to 6, within the 7 junction slots.
        for (int i = 0; i < r.Num_Punti_Giunto; ++i)
            if (!fitsSingle(r.Giunto_Punti[i].fisico) || !fitsSingle(r.Giunto_Punti[i].ingresso))
                return F::JunctionPoints;
    }
    return std::nullopt;
}

} // namespace shell
