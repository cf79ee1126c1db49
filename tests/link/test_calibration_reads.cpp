// Output calibration and range reads against the simulated transmitter, and the value rule of
// the range points.
#include "link_fixture.h"

#include "codec/device_numbers.h"
#include "link/calibration_reads.h"

#include <cmath>

namespace {

using testsupport::putWord;
using testsupport::readAddresses;

struct ValueCase {
    int low, high, exponent;
    double value;   // the value rule
    double float24; // the three-byte float of the same bytes
};

} // namespace

TEST(DecodificaValore, AgreesWithTheFloatOnlyForPositiveWords)
{
    const ValueCase cases[] = {
        {0x00, 0x40, 0x80, 3.0, 3.0},
        {0x00, 0x60, 0x8A, 3584.0, 3584.0},
        {0x00, 0x80, 0x7F, -2.0, -1.0},
        {0x00, 0xC0, 0x7F, -1.5, -1.5},
        {0xFF, 0xFF, 0x7F, -(1 + 1 / 32768.0), -(2 - 1 / 32768.0)},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " " << c.high << " " << c.exponent);
        const int J = c.high * 256 + c.low;
        EXPECT_DOUBLE_EQ(Decodifica_Valore(J, c.exponent, true), c.value);
        EXPECT_DOUBLE_EQ(Decodifica_Valore(J, c.exponent, false), c.value);
        EXPECT_DOUBLE_EQ(codec::Decodifica_Float(uint8_t(c.high), uint8_t(c.low), uint8_t(c.exponent)), c.float24);
    }
}

TEST(DecodificaValore, TheRangeReadStopsTheExponentAt127)
{
    EXPECT_DOUBLE_EQ(Decodifica_Valore(0, 255, true), std::ldexp(1.0, 127));
    EXPECT_DOUBLE_EQ(Decodifica_Valore(0, 255, false), std::ldexp(1.0, 128));
    EXPECT_DOUBLE_EQ(Decodifica_Valore(0, 254, true), std::ldexp(1.0, 127));
    EXPECT_DOUBLE_EQ(Decodifica_Valore(0x4000, 0, true), 1.5 * std::ldexp(1.0, -127));
}

TEST_F(LinkTest, CalibrationOfFamilyOneIsFourWords)
{
    state::editor().id.Famiglia_Disp = 1;
    putWord(transmitter, 254, 32000);
    putWord(transmitter, 250, 6400);
    putWord(transmitter, 248, 20000);
    putWord(transmitter, 252, 4000);
    state::link().Errore_Taratura = true;

    const std::array<float, 6> r = Leggi_Taratura(2);
    EXPECT_EQ(r, (std::array<float, 6>{2000, 400, 20, 4, 400, 2000}));
    EXPECT_EQ(state::link().Taratura_Uscita, r);
    EXPECT_FALSE(state::link().Errore_Taratura);
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{254, 255, 250, 251, 252, 253, 248, 249}));
    // One step of the bar per byte.
    EXPECT_NEAR(bar.Value(), 8.0001, 1e-4);
}

TEST_F(LinkTest, CalibrationOfFamilyThreeSharesTheMiddleByte)
{
    state::editor().id.Famiglia_Disp = 3;
    transmitter.setByte(252, 0x12);
    transmitter.setByte(253, 0x34);
    transmitter.setByte(249, 0x56);
    putWord(transmitter, 254, 5952);
    putWord(transmitter, 250, 24261);

    const std::array<float, 6> r = Leggi_Taratura(1);
    EXPECT_FLOAT_EQ(r[0], 3412);
    EXPECT_FLOAT_EQ(r[1], 1044);
    EXPECT_FLOAT_EQ(r[2], 16.598f);
    EXPECT_FLOAT_EQ(r[3], 0.308f);
    EXPECT_FLOAT_EQ(r[4], float(24261 / 16.0));
    EXPECT_FLOAT_EQ(r[5], 372);
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{254, 255, 250, 251, 253, 252, 249}));
}

TEST_F(LinkTest, CalibrationSetsOfFamilyFourFollowTheIndex)
{
    state::editor().id.Famiglia_Disp = 4;
    // The simulator's factory image: 4.012 / 19.987 mA and 0.012 / 9.991 V.
    std::array<float, 6> r = Leggi_Taratura(2);
    EXPECT_FLOAT_EQ(r[0], 808);
    EXPECT_FLOAT_EQ(r[1], 3392);
    EXPECT_FLOAT_EQ(r[2], 19.987f);
    EXPECT_FLOAT_EQ(r[3], 4.012f);
    transmitter.clearFrames();
    r = Leggi_Taratura(1);
    EXPECT_FLOAT_EQ(r[0], 3148);
    EXPECT_FLOAT_EQ(r[1], 944);
    EXPECT_FLOAT_EQ(r[2], 9.991f);
    EXPECT_FLOAT_EQ(r[3], 0.012f);
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{254, 255, 250, 251, 230, 229, 228}));
}

TEST_F(LinkTest, CalibrationWithoutASetReadsAddressZeroThrice)
{
    state::editor().id.Famiglia_Disp = 4;
    transmitter.setByte(0, 0x21); // g = 0x21: tops 2 and 1, h = b = 0x21
    const std::array<float, 6> r = Leggi_Taratura(0);
    EXPECT_FLOAT_EQ(r[0], 0);
    EXPECT_FLOAT_EQ(r[1], 0);
    EXPECT_FLOAT_EQ(r[3], float((256 * 2 + 0x21) / 1000.0));
    EXPECT_FLOAT_EQ(r[2], float((256 * 1 + 0x21) / 1000.0));
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{254, 255, 250, 251, 0, 0, 0}));
    EXPECT_FALSE(state::link().Errore_Taratura);
}

TEST_F(LinkTest, CalibrationFailingAt250ReturnsZeros)
{
    state::editor().id.Famiglia_Disp = 4;
    state::link().Taratura_Uscita = {1, 2, 3, 4, 5, 6};
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);

    const std::array<float, 6> r = Leggi_Taratura(2);
    EXPECT_EQ(r, (std::array<float, 6>{}));
    EXPECT_EQ(state::link().Taratura_Uscita, r);
    EXPECT_TRUE(state::link().Errore_Taratura);
    ASSERT_TRUE(allWritesLogged());
    // No address after the failing one.
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{254, 255, 250}));
}

TEST_F(LinkTest, RangeReadGivesTheTableEndsAndTheInputRange)
{
    sim::Memory m = transmitter.memory();
    const int T = m[3], J = m[4];
    // The table's first point at T: word 0x2000 (low byte first), exponent 0x81 ->
    // (1 + 0x2000 / 32768) * 2^(129 - 127) = 1.25 * 4 = 5. Its last at J - 3: word 0x6000 ->
    // 1.75 * 4 = 7.
    m[size_t(T)] = 0x00, m[size_t(T + 1)] = 0x20, m[size_t(T + 2)] = 0x81;
    m[size_t(J - 3)] = 0x00, m[size_t(J - 2)] = 0x60, m[size_t(J - 1)] = 0x81;
    transmitter.setMemory(m);
    float P = 0, Q = 0;
    state::link().Errore_Taratura = true;
    Leggi_Campo(P, Q);
    EXPECT_FALSE(state::link().Errore_Taratura);
    EXPECT_FLOAT_EQ(P, 5.0f);
    EXPECT_FLOAT_EQ(Q, 7.0f);
    EXPECT_DOUBLE_EQ(state::link().Campo_Alto, 1200);
    EXPECT_DOUBLE_EQ(state::link().Campo_Basso, 0);
    EXPECT_EQ(readAddresses(transmitter),
              (std::vector<int>{3, 4, T, T + 1, T + 2, 11, J - 3, J - 2, J - 1, 6, 7, 8, 9, 10, 11, 14, 15}));
}

TEST_F(LinkTest, RangeReadWithAnAppendedPointTakesQThreeBytesLower)
{
    sim::Memory m = transmitter.memory();
    const int J = m[4];
    m[11] |= 0x10;
    // Distinct values at the two candidate points: 5.0 at J - 6, 7.0 at J - 3.
    m[size_t(J - 6)] = 0x00, m[size_t(J - 5)] = 0x20, m[size_t(J - 4)] = 0x81;
    m[size_t(J - 3)] = 0x00, m[size_t(J - 2)] = 0x60, m[size_t(J - 1)] = 0x81;
    transmitter.setMemory(m);
    float P = 0, Q = 0;
    Leggi_Campo(P, Q);
    EXPECT_FLOAT_EQ(Q, 5.0f);
    m[11] &= ~0x10;
    transmitter.setMemory(m);
    Leggi_Campo(P, Q);
    EXPECT_FLOAT_EQ(Q, 7.0f);
}

TEST_F(LinkTest, RangeReadDecodesExponent255AsTwoTo127)
{
    sim::Memory m = transmitter.memory();
    const int T = m[3];
    m[size_t(T)] = 0x00, m[size_t(T + 1)] = 0x00, m[size_t(T + 2)] = 0xFF;
    transmitter.setMemory(m);
    float P = 0, Q = 0;
    Leggi_Campo(P, Q);
    EXPECT_FALSE(state::link().Errore_Taratura);
    EXPECT_FLOAT_EQ(P, std::ldexp(1.0f, 127));
}

TEST_F(LinkTest, RangeReadOfAPointBeyondSinglePrecisionIsAnOverflow)
{
    sim::Memory m = transmitter.memory();
    const int T = m[3];
    m[size_t(T)] = 0x00, m[size_t(T + 1)] = 0x80, m[size_t(T + 2)] = 0xFF; // -2^128
    transmitter.setMemory(m);
    float P = 0, Q = 0;
    try {
        Leggi_Campo(P, Q);
        ADD_FAILURE() << "no fault";
    } catch (const platform::RunTimeError &e) {
        EXPECT_EQ(e.number(), platform::errOverflow);
    }
}

TEST_F(LinkTest, RangeReadRefusesTablePointersOutsideTheTableArea)
{
    struct Pointers {
        int T, J, flags;
    };
    // Unwritten memory, a start below the tables, an end in the class-10 area, a partial value,
    // and an appended point in a table of one value.
    const Pointers cases[] = {{255, 255, 0x83}, {10, 40, 0x83}, {100, 220, 0x83}, {100, 110, 0x83}, {100, 103, 0x93}};
    for (const Pointers &c : cases) {
        SCOPED_TRACE(testing::Message() << c.T << " " << c.J << " " << c.flags);
        transmitter.setByte(3, uint8_t(c.T));
        transmitter.setByte(4, uint8_t(c.J));
        transmitter.setByte(11, uint8_t(c.flags));
        transmitter.clearFrames();
        state::link().Campo_Alto = 77;
        float P = 1, Q = 2;
        EXPECT_EQ(Leggi_Campo(P, Q), RangeReadOutcome::NotConfigured);
        EXPECT_TRUE(state::link().Errore_Taratura);
        EXPECT_DOUBLE_EQ(state::link().Campo_Alto, 77);
        EXPECT_FLOAT_EQ(Q, 2);
        for (int a : readAddresses(transmitter))
            EXPECT_TRUE(a == 3 || a == 4 || a == 11 || (a >= c.T && a < c.T + 3)) << a;
    }
}

TEST_F(LinkTest, RangeReadCancelledKeepsTheEarlierRange)
{
    state::link().Campo_Alto = 50;
    state::link().Campo_Basso = -5;
    // Fail the read of the range minimum: the tenth byte, after both points.
    std::vector<sim::ReplyFault> faults(10, sim::ReplyFault::none());
    faults.back() = sim::ReplyFault::silence();
    transmitter.queueReplyFaults(faults);
    dialogs->answer(platform::AnswerCancel);
    float P = 0, Q = 0;
    Leggi_Campo(P, Q);
    EXPECT_TRUE(state::link().Errore_Taratura);
    EXPECT_GT(P, 0);
    EXPECT_GT(Q, P);
    EXPECT_DOUBLE_EQ(state::link().Campo_Alto, 50);
    EXPECT_DOUBLE_EQ(state::link().Campo_Basso, -5);
}

namespace {

// A range read whose reply to one byte is lost and answered Cancel, or its line silent from
// that byte on: the byte's place in the read, counted from 1.
struct RangeFault {
    const char *name;
    int failingByte;
    bool silent;
};

class RangeReadFault : public LinkTest, public ::testing::WithParamInterface<RangeFault> {};

// Every read of the range read ends it when it fails, the flags byte's too: a failed read there
// is no byte whose bit 4 is clear, which would take the point before the appended one, or past
// it, for the last one.
TEST_P(RangeReadFault, EndsTheReadAtTheFailingByte)
{
    const RangeFault &c = GetParam();
    // A table with the appended point, whose regular last point the flags byte finds.
    sim::Memory m = transmitter.memory();
    m[codec::kAddrFlags] |= uint8_t(codec::kFlagPuntoAggiunto);
    transmitter.setMemory(m);
    const int T = m[3], J = m[4];
    const std::vector<int> all{3, 4, T, T + 1, T + 2, 11, J - 6, J - 5, J - 4, 6, 7, 8, 9, 10, 11, 14, 15};
    std::vector<sim::ReplyFault> faults(size_t(c.failingByte - 1), sim::ReplyFault::none());
    faults.resize(c.silent ? all.size() : size_t(c.failingByte), sim::ReplyFault::silence());
    transmitter.queueReplyFaults(faults);
    dialogs->answer(platform::AnswerCancel);
    state::link().Campo_Alto = 50;
    float P = -1, Q = -1;

    EXPECT_EQ(Leggi_Campo(P, Q), RangeReadOutcome::Failed);

    EXPECT_TRUE(state::link().Errore_Taratura);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_DOUBLE_EQ(state::link().Campo_Alto, 50);
    EXPECT_FLOAT_EQ(Q, -1);
    EXPECT_EQ(readAddresses(transmitter), std::vector<int>(all.begin(), all.begin() + c.failingByte));
}

INSTANTIATE_TEST_SUITE_P(Bytes, RangeReadFault,
                         ::testing::Values(RangeFault{"TableAddresses", 1, false}, RangeFault{"FirstPoint", 3, true},
                                           RangeFault{"FlagsReplyCut", 6, false}, RangeFault{"FlagsSilent", 6, true},
                                           RangeFault{"LastPoint", 7, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A table of one value spans no range, with or without the appended point's flag: its first
// point is its last, and no run writes fewer than two. The memory answered, but holds no table.
TEST_F(LinkTest, RangeReadRefusesATableOfOneValue)
{
    for (const int flags : {0xA1, 0x83, 0xB1}) {
        SCOPED_TRACE(flags);
        transmitter.setByte(1, 16);
        transmitter.setByte(2, 25);
        transmitter.setByte(3, 28);
        transmitter.setByte(4, 31);
        transmitter.setByte(11, uint8_t(flags));
        transmitter.clearFrames();
        state::link().Campo_Alto = 77;
        float P = 1, Q = 2;
        EXPECT_EQ(Leggi_Campo(P, Q), RangeReadOutcome::NotConfigured);
        EXPECT_TRUE(state::link().Errore_Taratura);
        EXPECT_FLOAT_EQ(Q, 2);
        EXPECT_DOUBLE_EQ(state::link().Campo_Alto, 77);
        EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{3, 4, 28, 29, 30, 11}));
    }
    // Two values are a range.
    transmitter.setByte(4, 34);
    transmitter.setByte(11, 0xA1);
    float P = 0, Q = 0;
    EXPECT_EQ(Leggi_Campo(P, Q), RangeReadOutcome::Read);
}
