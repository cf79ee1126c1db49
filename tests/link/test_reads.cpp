// Memory and identification reads against the simulated transmitter: frames, pauses, Retry
// and Cancel paths, and the progress bar.
#include "link_fixture.h"

#include <functional>

namespace {

// The frames of the log, with the moments the program's writes of them returned. Taken once
// the log holds a frame for every write, so a frame the program sent last is never missed.
struct Sent {
    std::vector<QByteArray> frames;
    std::vector<sim::Clock::time_point> at;
};

Sent sentFrames(const sim::TransmitterSim &t, const std::vector<Written> &written)
{
    Sent s;
    EXPECT_TRUE(t.waitForFrames(written.size(), 5000)) << "the simulator did not log every write";
    for (const sim::Frame &f : t.commands())
        s.frames.push_back(f.bytes);
    for (const Written &w : written)
        s.at.push_back(w.at);
    EXPECT_EQ(s.at.size(), s.frames.size()) << "every write is one frame";
    return s;
}

void expectPause(const Sent &s, size_t from, size_t to, long long ms)
{
    ASSERT_LT(to, s.at.size());
    // A time limit counts from before its command's write, a pause from after it.
    EXPECT_GE(msBetween(s.at[from], s.at[to]) + writeAllowance.count(), ms)
        << "between frame " << from << " and " << to;
}

} // namespace

TEST_F(LinkTest, MemoryReadOfNothingSendsOnlyTheModeFrames)
{
    const Risultato_Lettura r = Leggi_EERAM(10, 0);
    EXPECT_EQ(r, Risultato_Lettura{});
    const Sent s = sentFrames(transmitter, written);
    EXPECT_EQ(s.frames, (std::vector<QByteArray>{frames::SM, frames::PR}));
    expectPause(s, 0, 1, 100);
    EXPECT_FLOAT_EQ(float(bar.Value()), 0.0001f);
}

TEST_F(LinkTest, MemoryReadFillsTheResultInAddressOrder)
{
    transmitter.setByte(250, 0x00);
    transmitter.setByte(251, 0xFF);
    transmitter.setByte(252, '*');
    transmitter.setByte(253, '\r');
    transmitter.setByte(254, '\n');
    transmitter.setByte(255, 0x7F);

    const Risultato_Lettura r = Leggi_EERAM(250, 6);
    Risultato_Lettura expected{};
    for (int k = 1; k <= 6; ++k)
        expected[size_t(k)] = transmitter.byte(249 + k);
    EXPECT_EQ(r, expected);

    const Sent s = sentFrames(transmitter, written);
    std::vector<QByteArray> wanted = {frames::SM, frames::PR};
    for (int a = 250; a <= 255; ++a)
        wanted.push_back(frames::R(uint8_t(a)));
    EXPECT_EQ(s.frames, wanted);
    expectPause(s, 0, 1, 100);
    for (size_t i = 2; i < s.at.size(); ++i)
        expectPause(s, i - 1, i, 100);
    // Six steps from 0.0001.
    EXPECT_NEAR(bar.Value(), 6.0001, 1e-5);
}

TEST_F(LinkTest, MemoryReadCancelledAtTheThirdByte)
{
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);

    const Risultato_Lettura r = Leggi_EERAM(100, 5);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], transmitter.byte(100));
    EXPECT_EQ(r[2], transmitter.byte(101));
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 0);
    EXPECT_EQ(dialogs->boxes().size(), 1u);

    // Cancel ends the read at once and leaves the transmitter in its memory-access mode.
    const Sent s = sentFrames(transmitter, written);
    EXPECT_EQ(s.frames,
              (std::vector<QByteArray>{frames::SM, frames::PR, frames::R(100), frames::R(101), frames::R(102)}));
    EXPECT_TRUE(transmitter.memoryMode());
    EXPECT_NEAR(bar.Value(), 2.0001, 1e-5);
}

TEST_F(LinkTest, MemoryReadRetriedAtTheThirdByteStartsAgain)
{
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerRetry);

    const Risultato_Lettura r = Leggi_EERAM(100, 5);
    Risultato_Lettura expected{};
    for (int k = 1; k <= 5; ++k)
        expected[size_t(k)] = transmitter.byte(99 + k);
    EXPECT_EQ(r, expected);
    EXPECT_EQ(dialogs->boxes().size(), 1u);

    const Sent s = sentFrames(transmitter, written);
    std::vector<QByteArray> wanted = {frames::SM, frames::PR, frames::R(100), frames::R(101), frames::R(102),
                                      frames::FP, frames::FP, frames::SM,     frames::PR};
    for (int a = 100; a <= 104; ++a)
        wanted.push_back(frames::R(uint8_t(a)));
    ASSERT_EQ(s.frames, wanted);
    expectPause(s, 4, 5, 4000); // the time limit of the third "$R"
    expectPause(s, 5, 6, 500);  // the primitive's pause after its "$FPxx"
    expectPause(s, 6, 7, 1000); // the read's pause after its own "$FPxx"
    expectPause(s, 7, 8, 100);
    expectPause(s, 8, 9, 100);
    // Two bytes before the Retry and five after it; the bar is not reset.
    EXPECT_NEAR(bar.Value(), 7.0001, 1e-5);
}

TEST_F(LinkTest, MemoryReadBeyondOneByteOfAddressFailsToTheCaller)
{
    try {
        Leggi_EERAM(254, 3);
        ADD_FAILURE() << "no error";
    } catch (const platform::RunTimeError &e) {
        EXPECT_EQ(e.number(), platform::errSubscript);
    }
    // Addresses 254 and 255 were read; 256 was never sent.
    const Sent s = sentFrames(transmitter, written);
    EXPECT_EQ(s.frames, (std::vector<QByteArray>{frames::SM, frames::PR, frames::R(254), frames::R(255)}));
}

TEST_F(LinkTest, ReadsOnAClosedPortFailToTheCaller)
{
    MSComm1().setPortOpen(false);
    try {
        Leggi_EERAM(0, 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::RunTimeError &e) {
        EXPECT_EQ(e.number(), platform::errPortNotOpen);
    }
    EXPECT_THROW(Leggi_Versione(), platform::RunTimeError);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(LinkTest, IdentificationReplyDecodesIntoFamilyClassVariantModel)
{
    // Variant 5, model 13, family 4, class 10: the reply "*" 5 13 4 10 CR LF carries a CR and
    // an LF inside.
    transmitter.setIdentity({4, 10, 5, 13});
    // Left-over bytes that look like a reply are dropped before the command.
    transmitter.send(bytes({'*', 1, 2, 3, 9, '\r', '\n'}));
    ASSERT_TRUE(inputWaiting(7));

    const Id_Dispositivo id = Leggi_Versione();
    Id_Dispositivo expected{};
    expected[1] = 4;  // family
    expected[2] = 10; // class
    expected[3] = 5;  // variant
    expected[4] = 13; // model
    EXPECT_EQ(id, expected);

    const Sent s = sentFrames(transmitter, written);
    EXPECT_EQ(s.frames, (std::vector<QByteArray>{frames::SM, frames::PR, frames::V()}));
    expectPause(s, 0, 1, 200);
    expectPause(s, 1, 2, 200);
}

TEST_F(LinkTest, ReadsDropWhatWasWaitingBeforeTheirFrames)
{
    // A left-over reply must not stand in for the one the transmitter does not send.
    struct Case {
        const char *name;
        QByteArray stale;
        std::function<uint8_t()> read; // the error flag of the result
    };
    const std::vector<Case> cases = {
        {"memory read", bytes({'*', 5, 5, 0x77, '\r', '\n'}), [] { return Leggi_EERAM(5, 1)[0]; }},
        {"identification read", bytes({'*', 1, 2, 3, 9, '\r', '\n'}), [] { return Leggi_Versione()[0]; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        transmitter.queueReplyFaults({sim::ReplyFault::silence()});
        transmitter.send(c.stale);
        ASSERT_TRUE(transmitter.waitUntilSent(1000));
        ASSERT_TRUE(inputWaiting(c.stale.size()));
        dialogs->answer(platform::AnswerCancel);
        EXPECT_EQ(c.read(), 1);
        EXPECT_EQ(dialogs->boxes().size(), 1u);
    }
}

TEST_F(LinkTest, IdentificationRetriedThenCancelled)
{
    transmitter.setIdentity({2, 9, 7, 12});
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerRetry);

    // Retry: "$FPxx" from the primitive and from the read, then the read starts again.
    Id_Dispositivo expected{};
    expected[1] = 2;
    expected[2] = 9;
    expected[3] = 7;
    expected[4] = 12;
    EXPECT_EQ(Leggi_Versione(), expected);
    Sent s = sentFrames(transmitter, written);
    ASSERT_EQ(s.frames, (std::vector<QByteArray>{frames::SM, frames::PR, frames::V(), frames::FP, frames::FP,
                                                 frames::SM, frames::PR, frames::V()}));
    expectPause(s, 2, 3, 4000);
    expectPause(s, 3, 4, 500);
    expectPause(s, 4, 5, 1000);
    expectPause(s, 5, 6, 200);
    expectPause(s, 6, 7, 200);

    // Cancel: only the error flag, nothing more sent, the transmitter left in its mode.
    transmitter.clearFrames();
    written.clear();
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    Id_Dispositivo failed{};
    failed[0] = 1;
    EXPECT_EQ(Leggi_Versione(), failed);
    EXPECT_EQ(dialogs->boxes().size(), 2u);
    s = sentFrames(transmitter, written);
    EXPECT_EQ(s.frames, (std::vector<QByteArray>{frames::SM, frames::PR, frames::V()}));
    EXPECT_TRUE(transmitter.memoryMode());
}

TEST(ProgressBarTest, AdvancesAndWrapsToOne)
{
    platform::ProgressBar bar;
    bar.setMax(26);
    bar.setMin(0.0001);
    bar.setValue(0.0001);
    setProgressBar(&bar);
    for (int i = 1; i <= 25; ++i) {
        Avanza_Barra(1);
        EXPECT_NEAR(bar.Value(), i + 0.0001, 1e-5);
    }
    Avanza_Barra(1); // 26.0001 reaches the maximum
    EXPECT_EQ(bar.Value(), 1);
    Avanza_Barra(1);
    EXPECT_EQ(bar.Value(), 2);

    // Reaching the maximum exactly also wraps.
    bar.setMax(3);
    bar.setValue(1);
    Avanza_Barra(2);
    EXPECT_EQ(bar.Value(), 1);

    setProgressBar(nullptr);
    Avanza_Barra(1); // no bar: nothing to advance
}
