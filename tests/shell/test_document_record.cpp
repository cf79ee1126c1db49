// The document record on its own: every field at its offset, little-endian, and the checks an
// opened record must pass.
#include "shell/document_record.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

using shell::DocumentBytes;
using shell::DocumentLimits;
using shell::DocumentRecord;

namespace {

// Pins the 671-byte document record byte for byte, and the checks an opened record must pass.
// HandRecord, filled by handBuilt, copies each field of a record to its offset with memcpy. That
// matches the little-endian file only on a little-endian host, which this assertion demands.
// writeDocumentRecord's output is compared against that layout, and both are read back through
// readDocumentRecord. The fit tests start every case from fitting(), change one or two fields, and
// ask documentRecordFault against the family4() limits whether the record fits and which field it
// names first. The Extras tests map DocumentExtras to the tagged 16-bit field at offset 24 in both
// directions.
static_assert(std::endian::native == std::endian::little, "the hand-built record assumes a little-endian host");

// The layout written out field by field, independently of the writer under test.
class HandRecord {
public:
    HandRecord() { bytes.fill(0); }
    template <class T> void put(std::size_t offset, T value)
    {
        // ASSERT_LE returns from put on failure, so a field that would run past the end is
        // reported and never copied.
        ASSERT_LE(offset + sizeof(T), bytes.size());
        // memcpy copies the host's in-memory bytes of T, low byte first under the assertion above,
        // so an int16_t -1 lands as FF FF.
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    // Starts all zero; the puts in handBuilt leave no gap from byte 0 to byte 670, so every byte
    // of the writer's output is compared against a value set on purpose.
    DocumentBytes bytes;
};

// A record whose every field holds its own recognisable value.
DocumentRecord distinctRecord()
{
    // Values are non-zero, with negatives that exercise sign bytes, and the floats and doubles
    // have binary-exact fractions (12.5, -199.25, steps of 10.125 and 0.5), so a round trip must
    // compare exactly equal.
    DocumentRecord r;
    r.Strumento = 1;
    r.Tipo = 2;
    r.pt = 3;
    r.fili = 2;
    r.TypePot = 1;
    r.Damping = 12.5f;
    r.inMax = 850.5f;
    r.inMin = -199.25f;
    r.Giunto = 1;
    // Sets bits 0x0100 and 0x0400, which the fit cases clear to drop the appended point and the
    // damping, and bits 0xC0 without 0x0200, which those cases treat as break level code 3 not
    // carried.
    r.Extras = 0xB5C8;
    r.Linear = 1;
    r.Offset_Lingua = 300;
    r.Centigradi = -1;
    r.Slider3 = -23;
    r.Slider4 = 47;
    r.Custom = -1;
    r.Num_Punti = 4;
    r.Num_Punti_Giunto = 3;
    for (int i = 0; i < shell::documentSensorSlots; ++i)
        r.Punti[i] = {i * 10.125, -i * 0.5};
    for (int i = 0; i < shell::documentJunctionSlots; ++i)
        r.Giunto_Punti[i] = {i * 5.0 - 10, i * 0.25};
    r.BreakDown = -1;
    r.mA4_20 = 0;
    r.outMax = 20.0f;
    r.outMin = 4.0f;
    r.Vuscite = -1;
    r.Filtro = -1;
    r.tripPoints.Soglia1_Alta = 120.5f;
    r.tripPoints.Soglia1_Bassa = 110.25f;
    r.tripPoints.Soglia2_Alta = 50;
    r.tripPoints.Soglia2_Bassa = 40;
    r.Ritardo_Soglie = 3;
    // 0x86 keeps the high bit that the fit check refuses (see trip mode 0x80 below); fitting()
    // lowers it to 0x06, while a plain write and read keep it.
    r.Modo_Soglie = 0x86;
    return r;
}

// Lays r out by hand with nothing padded: int16 fields take 2 bytes, floats 4, each point 16 bytes
// as fisico then ingresso, and Modo_Soglie is the single last byte.
HandRecord handBuilt(const DocumentRecord &r)
{
    HandRecord h;
    h.put<int16_t>(0, r.Strumento);
    h.put<int16_t>(2, r.Tipo);
    h.put<int16_t>(4, r.pt);
    h.put<int16_t>(6, r.fili);
    h.put<int16_t>(8, r.TypePot);
    h.put<float>(10, r.Damping);
    h.put<float>(14, r.inMax);
    h.put<float>(18, r.inMin);
    h.put<int16_t>(22, r.Giunto);
    h.put<uint16_t>(24, r.Extras);
    h.put<int16_t>(26, r.Linear);
    h.put<int16_t>(28, r.Offset_Lingua);
    h.put<int16_t>(30, r.Centigradi);
    h.put<int16_t>(32, r.Slider3);
    h.put<int16_t>(34, r.Slider4);
    h.put<int16_t>(36, r.Custom);
    h.put<int16_t>(38, r.Num_Punti);
    h.put<int16_t>(40, r.Num_Punti_Giunto);
    // 30 sensor slots from offset 42: slot i's fisico is at 42+16i and its ingresso 8 bytes later,
    // so slot 29 sits at 506 and 514 and the table ends at 522.
    for (int i = 0; i < 30; ++i) {
        h.put<double>(42 + 16 * i, r.Punti[i].fisico);
        h.put<double>(50 + 16 * i, r.Punti[i].ingresso);
    }
    // The junction table starts where the sensor table ends; slot 6 sits at 618 and 626, and the
    // table ends at 634, where BreakDown begins.
    for (int i = 0; i < 7; ++i) {
        h.put<double>(522 + 16 * i, r.Giunto_Punti[i].fisico);
        h.put<double>(530 + 16 * i, r.Giunto_Punti[i].ingresso);
    }
    h.put<int16_t>(634, r.BreakDown);
    h.put<int16_t>(636, r.mA4_20);
    h.put<float>(638, r.outMax);
    h.put<float>(642, r.outMin);
    h.put<int16_t>(646, r.Vuscite);
    h.put<int16_t>(648, r.Filtro);
    h.put<float>(650, r.tripPoints.Soglia1_Alta);
    h.put<float>(654, r.tripPoints.Soglia1_Bassa);
    h.put<float>(658, r.tripPoints.Soglia2_Alta);
    h.put<float>(662, r.tripPoints.Soglia2_Bassa);
    // The delay is stored as a 4-byte float, although the fit check accepts only whole values up
    // to 255.
    h.put<float>(666, r.Ritardo_Soglie);
    // Only one byte is written for the trip mode, which is what makes the record 671 bytes long.
    h.put<uint8_t>(670, r.Modo_Soglie);
    return h;
}

} // namespace

TEST(DocumentRecord, WritesEveryFieldAtItsOffset)
{
    const DocumentRecord r = distinctRecord();
    // Comparing with the hand layout reports any mismatch by its offset; the bytes spelled out
    // below still catch a wrong encoding even if the writer and handBuilt agreed on it.
    const DocumentBytes written = shell::writeDocumentRecord(r);
    const DocumentBytes expected = handBuilt(r).bytes;
    ASSERT_EQ(written.size(), 671u);
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(int(written[i]), int(expected[i])) << "byte " << i;

    // A few fields spelled out in bytes: little-endian, -1 as FF FF, the last byte.
    EXPECT_EQ(written[28], 0x2C); // 300
    EXPECT_EQ(written[29], 0x01);
    // Bytes 30 and 31 are Centigradi, which distinctRecord sets to -1.
    EXPECT_EQ(written[30], 0xFF);
    EXPECT_EQ(written[31], 0xFF);
    EXPECT_EQ(written[32], 0xE9); // -23
    EXPECT_EQ(written[33], 0xFF);
    // Modo_Soglie 0x86, written as the single last byte.
    EXPECT_EQ(written[670], 0x86);
    // 20.0f = 0x41A00000 at 638.
    EXPECT_EQ(written[638], 0x00);
    EXPECT_EQ(written[639], 0x00);
    EXPECT_EQ(written[640], 0xA0);
    EXPECT_EQ(written[641], 0x41);
}

TEST(DocumentRecord, ReadsBackWhatItWrote)
{
    // The default record, the distinct one and one of extreme values are each round-tripped.
    std::vector<DocumentRecord> records{DocumentRecord{}, distinctRecord()};
    DocumentRecord extremes = distinctRecord();
    extremes.inMax = std::numeric_limits<float>::max();
    // The negative smallest subnormal, the lowest double and 1e-300 survive only if the bytes are
    // carried through unchanged.
    extremes.inMin = -std::numeric_limits<float>::denorm_min();
    extremes.Punti[29] = {std::numeric_limits<double>::lowest(), 1e-300};
    // 0xFF and 0xFFFF set every bit of the mode byte and of the extras field; reading accepts
    // them, and only the fit check refuses a mode of 0xFF.
    extremes.Modo_Soglie = 0xFF;
    extremes.Damping = -std::numeric_limits<float>::max();
    extremes.Extras = 0xFFFF;
    records.push_back(extremes);
    for (const DocumentRecord &r : records) {
        // Reading both the writer's bytes and the hand layout checks reading and writing each
        // against the offsets, not merely against each other.
        EXPECT_EQ(shell::readDocumentRecord(shell::writeDocumentRecord(r)), r);
        EXPECT_EQ(shell::readDocumentRecord(handBuilt(r).bytes), r);
    }
}

TEST(DocumentRecord, TakesOnlyContentOfExactlyOneRecord)
{
    const DocumentBytes bytes = shell::writeDocumentRecord(distinctRecord());
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    // The pointer-and-length overload answers with an optional, and only a length of exactly 671
    // gives a record.
    EXPECT_TRUE(shell::readDocumentRecord(data.data(), data.size()).has_value());
    EXPECT_EQ(*shell::readDocumentRecord(data.data(), data.size()), distinctRecord());
    // One byte short, 670, is refused.
    EXPECT_FALSE(shell::readDocumentRecord(data.data(), 670).has_value());
    // One trailing byte makes 672, which is refused as well: no record is taken from a prefix of
    // longer data.
    data.push_back(0);
    EXPECT_FALSE(shell::readDocumentRecord(data.data(), data.size()).has_value());
    // Length 0 is refused even with a valid pointer.
    EXPECT_FALSE(shell::readDocumentRecord(data.data(), 0).has_value());
}

namespace {

// The lists of a family-4 window.
DocumentLimits family4()
{
    // Six list lengths. The last test shows that the first counts kinds and the last counts output
    // types, and in the cases an index equal to a length is refused, e.g. kind 6 against 6 while
    // kind 5 fits.
    return DocumentLimits{6, 8, 4, 3, 3, 2};
}

DocumentRecord fitting()
{
    // distinctRecord with kind 0, whose thermocouple type is checked, and with the 0x80 trip-mode
    // bit cleared, so the baseline fits family4() and each case changes only what it names.
    DocumentRecord r = distinctRecord();
    r.Strumento = 0;
    r.Giunto = 1;
    r.Modo_Soglie = 0x06;
    return r;
}

bool fits(const DocumentRecord &r, const DocumentLimits &limits)
{
    // documentRecordFault names a field only when the record does not fit, so an empty answer
    // means the record fits.
    return !shell::documentRecordFault(r, limits);
}

} // namespace

TEST(DocumentRecord, FitsOnlyWhatTheWindowCanTake)
{
    struct Case {
        const char *name;
        void (*change)(DocumentRecord &);
        bool fits;
    };
    // Boundaries these cases pin: regulators -127 to 128; sensor counts 2 to 29; junction counts 2
    // to 6, or 0; delays only whole numbers no higher than 255; ranges, trips and points must be
    // finite, and points must also fit a float, so 1e39 is refused.
    const Case cases[] = {
        {"as saved", [](DocumentRecord &) {}, true},
        {"kind past the list", [](DocumentRecord &r) { r.Strumento = 6; }, false},
        {"kind negative", [](DocumentRecord &r) { r.Strumento = -1; }, false},
        {"last kind",
         [](DocumentRecord &r) {
             // Kind 5 is the last index below family4()'s first length of 6, so it fits where 6 is
             // refused.
             r.Strumento = 5;
             r.Custom = 0;
         },
         true},
        {"thermocouple type 8", [](DocumentRecord &r) { r.Tipo = 8; }, false},
        {"thermocouple type unused by an RTD",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             // The thermocouple type is not checked for kind 1, so Tipo 99 passes here while Tipo
             // 8 fails for kind 0.
             r.Tipo = 99;
             r.Custom = 0;
         },
         true},
        {"RTD type 4",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             r.pt = 4;
         },
         false},
        {"wires 3",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             r.fili = 3;
         },
         false},
        {"potentiometer range 3",
         [](DocumentRecord &r) {
             r.Strumento = 2;
             r.TypePot = 3;
         },
         false},
        {"potentiometer range unused by a voltage",
         [](DocumentRecord &r) {
             r.Strumento = 3;
             // TypePot 3 is refused for kind 2 but goes unchecked for kind 3.
             r.TypePot = 3;
             r.Custom = 0;
         },
         true},
        {"output type 1", [](DocumentRecord &r) { r.Vuscite = 1; }, false},
        {"unit 1", [](DocumentRecord &r) { r.Centigradi = 1; }, false},
        {"break direction 2", [](DocumentRecord &r) { r.BreakDown = 2; }, false},
        {"output direction 1", [](DocumentRecord &r) { r.mA4_20 = 1; }, false},
        {"filter 1", [](DocumentRecord &r) { r.Filtro = 1; }, false},
        {"custom 1", [](DocumentRecord &r) { r.Custom = 1; }, false},
        {"junction box -1", [](DocumentRecord &r) { r.Giunto = -1; }, false},
        {"linearisation 2", [](DocumentRecord &r) { r.Linear = 2; }, false},
        // A regulator beyond the sliders' ends, as a stored regulator byte gives it.
        {"zero regulator 51", [](DocumentRecord &r) { r.Slider3 = 51; }, true},
        {"span regulator -51", [](DocumentRecord &r) { r.Slider4 = -51; }, true},
        {"zero regulator 128", [](DocumentRecord &r) { r.Slider3 = 128; }, true},
        {"span regulator -127", [](DocumentRecord &r) { r.Slider4 = -127; }, true},
        {"zero regulator 129", [](DocumentRecord &r) { r.Slider3 = 129; }, false},
        {"zero regulator -128", [](DocumentRecord &r) { r.Slider3 = -128; }, false},
        {"span regulator 129", [](DocumentRecord &r) { r.Slider4 = 129; }, false},
        {"span regulator -128", [](DocumentRecord &r) { r.Slider4 = -128; }, false},
        {"sensor count 0", [](DocumentRecord &r) { r.Num_Punti = 0; }, false},
        {"sensor count 1", [](DocumentRecord &r) { r.Num_Punti = 1; }, false},
        {"sensor count 2", [](DocumentRecord &r) { r.Num_Punti = 2; }, true},
        {"sensor count 29", [](DocumentRecord &r) { r.Num_Punti = 29; }, true},
        {"sensor count 30", [](DocumentRecord &r) { r.Num_Punti = 30; }, false},
        {"sensor count 31", [](DocumentRecord &r) { r.Num_Punti = 31; }, false},
        {"junction count 1", [](DocumentRecord &r) { r.Num_Punti_Giunto = 1; }, false},
        {"junction count 6", [](DocumentRecord &r) { r.Num_Punti_Giunto = 6; }, true},
        {"junction count 7", [](DocumentRecord &r) { r.Num_Punti_Giunto = 7; }, false},
        {"junction count 0 with internal compensation", [](DocumentRecord &r) { r.Num_Punti_Giunto = 0; }, true},
        {"junction count 0 for an RTD",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             // An RTD may take a junction count of 0 but, as the next case shows, not 1.
             r.Num_Punti_Giunto = 0;
         },
         true},
        {"junction count 1 for an RTD",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             r.Num_Punti_Giunto = 1;
         },
         false},
        {"counts of a document without points",
         [](DocumentRecord &r) {
             r.Custom = 0;
             r.Num_Punti = 31;
             // With Custom 0 the counts are not checked: 31 and -4 pass here, while 31 alone is
             // refused with fitting()'s Custom -1.
             r.Num_Punti_Giunto = -4;
         },
         true},
        {"NaN input range", [](DocumentRecord &r) { r.inMax = std::nanf(""); }, false},
        {"infinite output range", [](DocumentRecord &r) { r.outMin = -std::numeric_limits<float>::infinity(); }, false},
        {"NaN trip", [](DocumentRecord &r) { r.tripPoints.Soglia2_Bassa = std::nanf(""); }, false},
        {"delay 256", [](DocumentRecord &r) { r.Ritardo_Soglie = 256; }, false},
        {"delay -1", [](DocumentRecord &r) { r.Ritardo_Soglie = -1; }, false},
        {"delay 10.5", [](DocumentRecord &r) { r.Ritardo_Soglie = 10.5f; }, false},
        {"delay 254.9", [](DocumentRecord &r) { r.Ritardo_Soglie = 254.9f; }, false},
        {"delay 255", [](DocumentRecord &r) { r.Ritardo_Soglie = 255; }, true},
        {"NaN sensor point within the count", [](DocumentRecord &r) { r.Punti[3].ingresso = std::nan(""); }, false},
        {"infinite junction point within the count",
         [](DocumentRecord &r) { r.Giunto_Punti[2].fisico = std::numeric_limits<double>::infinity(); }, false},
        {"point beyond a single", [](DocumentRecord &r) { r.Punti[0].fisico = 1e39; }, false},
        {"NaN point beyond the count and the appended point",
         [](DocumentRecord &r) {
             // Slot 5 lies past the four user points and the appended slot 4, and junction slot 3
             // lies past the count of 3, so neither NaN is examined.
             r.Punti[5].fisico = std::nan("");
             r.Giunto_Punti[3].fisico = std::nan("");
         },
         true},
        // The slot after an even table's user points holds its appended point where the
        // record says so.
        {"NaN appended point held", [](DocumentRecord &r) { r.Punti[4].fisico = std::nan(""); }, false},
        {"appended point beyond a single", [](DocumentRecord &r) { r.Punti[4].ingresso = 1e39; }, false},
        {"NaN appended point not held",
         [](DocumentRecord &r) {
             r.Punti[4].fisico = std::nan("");
             // Clearing 0x0100 in Extras leaves slot 4 unchecked, so its NaN passes.
             r.Extras &= uint16_t(~0x0100);
         },
         true},
        {"NaN in the slot after an odd table",
         [](DocumentRecord &r) {
             // With an odd count of 5, slot 5 is not read as an appended point, so its NaN passes.
             r.Num_Punti = 5;
             r.Punti[5].fisico = std::nan("");
         },
         true},
        {"NaN appended point of a record written before",
         [](DocumentRecord &r) {
             r.Punti[4].fisico = std::nan("");
             // Extras 0 carries no tag, so no appended point is held and slot 4 is skipped.
             r.Extras = 0;
         },
         true},
        // Wires are a resistance's too.
        {"resistance wires 3",
         [](DocumentRecord &r) {
             r.Strumento = 4;
             // Kind 4 checks fili against the same list as kind 1: 3 and -1 are refused, while 2
             // fits.
             r.fili = 3;
         },
         false},
        {"resistance wires -1",
         [](DocumentRecord &r) {
             r.Strumento = 4;
             r.fili = -1;
         },
         false},
        {"resistance 4 wires",
         [](DocumentRecord &r) {
             r.Strumento = 4;
             r.fili = 2;
         },
         true},
        {"wires 3 unused by a voltage",
         [](DocumentRecord &r) {
             r.Strumento = 3;
             // Kind 3 does not look at fili, so 3 passes.
             r.fili = 3;
         },
         true},
        // The trip mode's own bits, and beside them the bits of model 13's break level, which
        // a read takes for the mode byte.
        {"trip mode 0x07", [](DocumentRecord &r) { r.Modo_Soglie = 0x07; }, true},
        {"trip mode 0x08", [](DocumentRecord &r) { r.Modo_Soglie = 0x08; }, false},
        {"trip mode 0xF0", [](DocumentRecord &r) { r.Modo_Soglie = 0xF0; }, false},
        {"trip mode 0xFF", [](DocumentRecord &r) { r.Modo_Soglie = 0xFF; }, false},
        {"trip mode 0x80", [](DocumentRecord &r) { r.Modo_Soglie = 0x80; }, false},
        {"trip mode of a current break level", [](DocumentRecord &r) { r.Modo_Soglie = 0x6E; }, true},
        {"trip mode of a voltage break level, trip 2 Min", [](DocumentRecord &r) { r.Modo_Soglie = 0x4F; }, true},
        {"trip mode beside a level no run sends", [](DocumentRecord &r) { r.Modo_Soglie = 0x5E; }, false},
        // The damping where the record carries it; a record written before carries none.
        {"NaN damping", [](DocumentRecord &r) { r.Damping = std::nanf(""); }, false},
        {"infinite damping", [](DocumentRecord &r) { r.Damping = HUGE_VALF; }, false},
        {"damping 0", [](DocumentRecord &r) { r.Damping = 0; }, true},
        {"NaN damping not carried",
         [](DocumentRecord &r) {
             r.Damping = std::nanf("");
             // With bit 0x0400 cleared, the damping is not carried, so a NaN Damping passes.
             r.Extras &= uint16_t(~0x0400);
         },
         true},
        {"NaN damping in a record written before",
         [](DocumentRecord &r) {
             r.Damping = std::nanf("");
             r.Extras = 0;
         },
         true},
        {"NaN damping under another program's values",
         [](DocumentRecord &r) {
             r.Damping = std::nanf("");
             // 0x5566 lacks the tag, so none of its bits count, damping included.
             r.Extras = 0x5566;
         },
         true},
        {"break level code 3", [](DocumentRecord &r) { r.Extras |= 0x02C0; }, false},
        {"break level code 2", [](DocumentRecord &r) { r.Extras = uint16_t((r.Extras & ~0x00C0) | 0x0280); }, true},
        {"break level code 3 not carried", [](DocumentRecord &r) { r.Extras |= 0x00C0; }, true},
        {"language offset not used", [](DocumentRecord &r) { r.Offset_Lingua = 12345; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh fitting() record; the ASSERT ends the test if the baseline
        // itself stops fitting, so no case can pass or fail against a broken start.
        DocumentRecord r = fitting();
        ASSERT_TRUE(fits(r, family4()));
        c.change(r);
        EXPECT_EQ(fits(r, family4()), c.fits);
    }

    // A family-1 window has no voltage output and a family-2 window no current input.
    DocumentRecord voltage = fitting();
    // With the last limit at 1 only entry 0 remains, and fitting()'s Vuscite -1 is entry 1, so the
    // record is refused until Vuscite is set to 0.
    EXPECT_FALSE(fits(voltage, DocumentLimits{6, 8, 4, 3, 3, 1}));
    voltage.Vuscite = 0;
    EXPECT_TRUE(fits(voltage, DocumentLimits{6, 8, 4, 3, 3, 1}));
    DocumentRecord current = fitting();
    current.Strumento = 5;
    current.Custom = 0;
    // Kind 5 is refused once the first limit drops to 5.
    EXPECT_FALSE(fits(current, DocumentLimits{5, 8, 4, 3, 3, 1}));
}

// The refusal names the field: the first one the open would apply that the window cannot take.
TEST(DocumentRecord, FaultNamesTheField)
{
    using F = shell::DocumentField;
    struct Case {
        const char *name;
        void (*change)(DocumentRecord &);
        F field;
    };
    // Every case but the last breaks one field, so the name it expects is unambiguous; the
    // appended slot 4 is reported as SensorPoints, like the user points.
    const Case cases[] = {
        {"kind past the list", [](DocumentRecord &r) { r.Strumento = 6; }, F::Kind},
        {"thermocouple type 8", [](DocumentRecord &r) { r.Tipo = 8; }, F::ThermocoupleType},
        {"RTD type 4",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             r.pt = 4;
         },
         F::RtdType},
        {"wires 3",
         [](DocumentRecord &r) {
             r.Strumento = 1;
             r.fili = 3;
         },
         F::Wires},
        {"potentiometer range 3",
         [](DocumentRecord &r) {
             r.Strumento = 2;
             r.TypePot = 3;
         },
         F::PotRange},
        {"output type 1", [](DocumentRecord &r) { r.Vuscite = 1; }, F::OutputType},
        {"unit 1", [](DocumentRecord &r) { r.Centigradi = 1; }, F::Unit},
        {"custom 1", [](DocumentRecord &r) { r.Custom = 1; }, F::Custom},
        {"break direction 2", [](DocumentRecord &r) { r.BreakDown = 2; }, F::BreakDirection},
        {"output direction 1", [](DocumentRecord &r) { r.mA4_20 = 1; }, F::OutputDirection},
        {"filter 1", [](DocumentRecord &r) { r.Filtro = 1; }, F::Filter},
        {"junction box -1", [](DocumentRecord &r) { r.Giunto = -1; }, F::Junction},
        {"linearisation 2", [](DocumentRecord &r) { r.Linear = 2; }, F::Linear},
        {"zero regulator 129", [](DocumentRecord &r) { r.Slider3 = 129; }, F::ZeroRegulator},
        {"span regulator -128", [](DocumentRecord &r) { r.Slider4 = -128; }, F::SpanRegulator},
        {"NaN input maximum", [](DocumentRecord &r) { r.inMax = std::nanf(""); }, F::InputMax},
        {"NaN input minimum", [](DocumentRecord &r) { r.inMin = std::nanf(""); }, F::InputMin},
        {"infinite output maximum", [](DocumentRecord &r) { r.outMax = HUGE_VALF; }, F::OutputMax},
        {"NaN output minimum", [](DocumentRecord &r) { r.outMin = std::nanf(""); }, F::OutputMin},
        {"NaN trip 1 high", [](DocumentRecord &r) { r.tripPoints.Soglia1_Alta = std::nanf(""); }, F::Trip1High},
        {"NaN trip 1 low", [](DocumentRecord &r) { r.tripPoints.Soglia1_Bassa = std::nanf(""); }, F::Trip1Low},
        {"NaN trip 2 high", [](DocumentRecord &r) { r.tripPoints.Soglia2_Alta = std::nanf(""); }, F::Trip2High},
        {"NaN trip 2 low", [](DocumentRecord &r) { r.tripPoints.Soglia2_Bassa = std::nanf(""); }, F::Trip2Low},
        {"delay 10.7", [](DocumentRecord &r) { r.Ritardo_Soglie = 10.7f; }, F::TripDelay},
        {"trip mode 0xF0", [](DocumentRecord &r) { r.Modo_Soglie = 0xF0; }, F::TripMode},
        {"NaN damping", [](DocumentRecord &r) { r.Damping = std::nanf(""); }, F::Damping},
        {"break level code 3", [](DocumentRecord &r) { r.Extras |= 0x02C0; }, F::BreakLevel},
        {"resistance wires 3",
         [](DocumentRecord &r) {
             r.Strumento = 4;
             r.fili = 3;
         },
         F::Wires},
        {"NaN appended point", [](DocumentRecord &r) { r.Punti[4].ingresso = std::nan(""); }, F::SensorPoints},
        {"sensor count 30", [](DocumentRecord &r) { r.Num_Punti = 30; }, F::SensorCount},
        {"junction count 7", [](DocumentRecord &r) { r.Num_Punti_Giunto = 7; }, F::JunctionCount},
        {"NaN sensor point", [](DocumentRecord &r) { r.Punti[1].fisico = std::nan(""); }, F::SensorPoints},
        {"junction point beyond a single", [](DocumentRecord &r) { r.Giunto_Punti[0].ingresso = 1e39; },
         F::JunctionPoints},
        // The kind comes first: a record wrong in two fields names the one the open meets first.
        {"kind and delay",
         [](DocumentRecord &r) {
             r.Strumento = -1;
             // A delay of 0.5 alone would name TripDelay; with kind -1 also wrong, Kind is named.
             r.Ritardo_Soglie = 0.5f;
         },
         F::Kind},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRecord r = fitting();
        // The baseline must name no field before the change.
        ASSERT_FALSE(shell::documentRecordFault(r, family4()));
        c.change(r);
        EXPECT_EQ(shell::documentRecordFault(r, family4()), c.field);
    }
}

// The fields no control fills carry the identity, the damping, the break level and the appended
// point under a tag at offset 24; a record written before (zeros) or another program's values
// carry none of them.
TEST(DocumentRecord, ExtrasAreCarriedUnderATag)
{
    using shell::DocumentExtras;
    struct Case {
        const char *name;
        DocumentExtras extras;
        uint16_t field;
    };
    // In these rows 0x0400 is the damping and 0x0100 the appended point, and any given level adds
    // 0x0200, even level 0x00; 0xB278 - 0xB038 = 0x0240, so 0x4E packs as 0x40 and 0x6E as 0x80.
    const Case cases[] = {
        {"family 4, class 10, nothing else", {4, 10, false, std::nullopt, false}, 0xB038},
        {"family 1, class 9", {1, 9, false, std::nullopt, false}, 0xB000},
        {"family 2, class 9, damping", {2, 9, true, std::nullopt, false}, 0xB410},
        {"family 3, class 10, no break level", {3, 10, false, uint8_t(0x00), false}, 0xB228},
        {"family 4, class 10, voltage break level", {4, 10, false, uint8_t(0x4E), false}, 0xB278},
        {"family 4, class 10, current break level, damping, appended point",
         {4, 10, true, uint8_t(0x6E), true},
         0xB7B8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are checked: extrasField packs, and documentExtras unpacks from an
        // otherwise default record that holds only the field.
        EXPECT_EQ(shell::extrasField(c.extras), c.field);
        DocumentRecord r;
        r.Extras = c.field;
        EXPECT_EQ(shell::documentExtras(r), c.extras);
        // Little-endian at offset 24.
        const DocumentBytes b = shell::writeDocumentRecord(r);
        // The writer puts the field low byte first at offset 24, e.g. 0xB7B8 as B8 then B7.
        EXPECT_EQ(b[24], c.field & 0xFF);
        EXPECT_EQ(b[25], c.field >> 8);
    }
    // A level that no run sends has no place in the field.
    EXPECT_EQ(shell::extrasField({4, 10, false, uint8_t(0x12), false}), 0xB038);

    // Not carried: zeros, another program's values, a tag with its low bits set.
    for (const uint16_t field :
         {uint16_t(0), uint16_t(0x5566), uint16_t(0xB001), uint16_t(0xB804), uint16_t(0xFFFF), uint16_t(0x3000)}) {
        SCOPED_TRACE(field);
        DocumentRecord r;
        r.Extras = field;
        // documentExtras gives an empty optional for each of these values rather than a partial
        // reading.
        EXPECT_FALSE(shell::documentExtras(r).has_value());
    }
}

// The output type field is a file boolean: True (-1) is the voltage entry, anything else the
// current one, as the window's check reads it.
TEST(DocumentRecord, OutputTypeEntryFromTheBoolean)
{
    // Only -1 maps to entry 1; 0 and 1 both give entry 0, although the fit check above refuses
    // Vuscite 1.
    const std::pair<std::int16_t, int> cases[] = {{-1, 1}, {0, 0}, {1, 0}};
    for (const auto &[field, entry] : cases) {
        DocumentRecord r;
        r.Vuscite = field;
        EXPECT_EQ(shell::outputTypeEntry(r), entry) << "field " << field;
    }
}
