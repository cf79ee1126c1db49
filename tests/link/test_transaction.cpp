// The transaction primitive against the simulated transmitter: reply matching, time limit,
// Retry/Cancel and port failures.
#include "link_fixture.h"

#include "platform/resources.h"
#include "support/unplug_when.h"

#include <QEventLoop>
#include <QTimer>
#include <cctype>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {

QByteArray replyR(uint8_t address, uint8_t data)
{
    return bytes({'*', address, address, data, '\r', '\n'});
}

QByteArray classTenFrame(double value, uint8_t status)
{
    const auto v = sim::streamValueBytes(value);
    return bytes({'A', 0, v[0], v[1], v[2], status, '\r'});
}

QByteArray classNineFrame(double value)
{
    const auto v = sim::streamValueBytes(value);
    return bytes({'A', 0, v[0], v[1], v[2], '\r', '\n'});
}

struct TransactionCase {
    const char *name;
    std::function<void(sim::TransmitterSim &)> prepare = nullptr; // faults, stale bytes, stream
    QByteArray command;
    QByteArray pattern;
    int16_t limit;
    bool soloCR;
    int16_t klass;              // the identified class (Classe_Disp)
    QByteArray expected;        // the reply, or "errore" after Cancel
    bool box;                   // the Retry/Cancel box shows (answered Cancel)
    long long minElapsedMs = 0; // the call cannot have returned earlier
    qsizetype waiting = 0;      // bytes `prepare` sends ahead, at the port before the call
    // The port goes away: before the call, or at the frame for which this holds.
    enum class Loss { None, BeforeTheCall, AtFrame } loss = Loss::None;
    std::function<bool(const sim::Frame &)> lossAt = nullptr;
    // A window handler that runs in the pause after the command and holds the program this
    // long with an event loop of its own, as a dialog the user opens does.
    int heldInThePauseMs = 0;
};

using Loss = TransactionCase::Loss;

bool isR5(const sim::Frame &f)
{
    return f.bytes == frames::R(5);
}

void stream(sim::TransmitterSim &t, uint8_t klass, double value, uint8_t status = 0)
{
    sim::Identity id = t.identity();
    id.klass = klass;
    t.setIdentity(id);
    t.setStreamValue(value);
    t.setStreamStatus(status);
    t.setStreamRate(20);
}

} // namespace

// An address or a byte equal to CR or to zero goes out as it is.
TEST(WriteFrame, CarriesTheAddressTwiceThenTheByte)
{
    EXPECT_EQ(frames::W(0x0D, 0xFF), QByteArray("$W\r\r\xFF\r", 6));
    EXPECT_EQ(frames::W(226, 0), QByteArray("$W\xE2\xE2\0\r", 6));
}

TEST(LimitTest, ElapsedEqualToTheLimitIsNotYetATimeout)
{
    EXPECT_FALSE(limitPassed(4s, 4));
    EXPECT_TRUE(limitPassed(4s + 1ns, 4));
    EXPECT_FALSE(limitPassed(3999ms, 4));
    EXPECT_FALSE(limitPassed(0s, 0));
    EXPECT_TRUE(limitPassed(1ns, 0));
}

// The memory the cases read: 5 holds 0x11, 42 holds 0x33, 7 holds "*".
std::vector<TransactionCase> transactionCases()
{
    return {
        {.name = "reply in three pieces 300 ms apart",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::split(3, 300)}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(5, 0x11),
         .box = false,
         .minElapsedMs = 600},
        {.name = "stale complete reply waiting: the later reply wins",
         .prepare = [](sim::TransmitterSim &t) { t.send(replyR(9, 0x99)); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(5, 0x11),
         .box = false,
         .waiting = replyR(9, 0x99).size()},
        {.name = "stray * before the reply",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::noiseBefore("*")}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(5, 0x11),
         .box = false},
        {.name = "address bytes equal to *",
         .command = frames::R(42),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(42, 0x33),
         .box = false},
        {.name = "data byte * with too few bytes after it",
         .command = frames::R(7),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(7, '*'),
         .box = false},
        {.name = "data byte * followed by a complete tail: the later candidate wins",
         .prepare =
             [](sim::TransmitterSim &t) {
                 t.queueReplyFaults({sim::ReplyFault::noiseAfter(bytes({1, '\r', '\n'}))});
             },
         .command = frames::R(7),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = bytes({'*', '\r', '\n', 1, '\r', '\n'}),
         .box = false},
        {.name = "reply late but inside the limit",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::late(800)}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(5, 0x11),
         .box = false,
         .minElapsedMs = 800},
        {.name = "reply inside the limit only if counted from after the pause",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::late(1050)}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 1000},
        {.name = "reply after the limit",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::late(1500)}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 1000},
        {.name = "limit passed in the poll that completes the reply",
         .prepare = [](sim::TransmitterSim &t) { t.send(replyR(5, 0x11)); },
         .command = QByteArray(),
         .pattern = frames::replyR,
         .limit = 0,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 100,
         .waiting = replyR(5, 0x11).size()},
        {.name = "CR-only, class 10: the frame ends with CR",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 10, 3584, 0x11); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 5,
         .soloCR = true,
         .klass = 10,
         .expected = classTenFrame(3584, 0x11),
         .box = false},
        {.name = "CR-only, class 9: the frame must end with CR LF",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 9, 3584); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 5,
         .soloCR = true,
         .klass = 9,
         .expected = classNineFrame(3584),
         .box = false},
        {.name = "CR-only, class 9 identified, frames ending with CR alone",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 10, 3584); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 1,
         .soloCR = true,
         .klass = 9,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 1000},
        {.name = "CR-only, class 10 identified, frames ending with CR LF",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 9, 3584); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 1,
         .soloCR = true,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 1000},
        {.name = "not CR-only, class 10: CR alone is not enough",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 10, 3584); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 1000},
        // The port lost: the transaction ends at once with the error word, asking nothing.
        {.name = "port lost before the command",
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = false,
         .loss = Loss::BeforeTheCall},
        {.name = "port lost while the reply is awaited",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::silence()}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 4,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = false,
         .loss = Loss::AtFrame,
         .lossAt = isR5},
        {.name = "port lost while a measurement frame is awaited",
         .prepare = [](sim::TransmitterSim &t) { t.setSilent(true); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 5,
         .soloCR = true,
         .klass = 10,
         .expected = outcomeError,
         .box = false,
         .loss = Loss::BeforeTheCall},
        // A dialog held open in the pause is no silence of the transmitter; the limit still
        // counts the silence after it.
        {.name = "a dialog held open in the pause past the limit: the reply waiting is taken",
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = replyR(5, 0x11),
         .box = false,
         .minElapsedMs = 1500,
         .heldInThePauseMs = 1500},
        {.name = "a dialog held open in the pause past the limit: the stream's last frame is taken",
         .prepare = [](sim::TransmitterSim &t) { stream(t, 10, 3584, 0x11); },
         .command = QByteArray(),
         .pattern = frames::replyA,
         .limit = 1,
         .soloCR = true,
         .klass = 10,
         .expected = classTenFrame(3584, 0x11),
         .box = false,
         .minElapsedMs = 1500,
         .heldInThePauseMs = 1500},
        {.name = "a dialog held open in the pause, then silence: the limit counts after it",
         .prepare = [](sim::TransmitterSim &t) { t.queueReplyFaults({sim::ReplyFault::silence()}); },
         .command = frames::R(5),
         .pattern = frames::replyR,
         .limit = 1,
         .soloCR = false,
         .klass = 10,
         .expected = outcomeError,
         .box = true,
         .minElapsedMs = 2400,
         .heldInThePauseMs = 1500},
    };
}

// The case's words joined, each capitalised: "stray * before" -> "StrayBefore".
std::string caseName(const char *words)
{
    std::string name;
    bool start = true;
    for (const char *p = words; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (std::isalnum(ch)) {
            name += start ? char(std::toupper(ch)) : char(ch);
            start = false;
        } else {
            start = true;
        }
    }
    return name;
}

class TransactionEdge : public LinkTest, public ::testing::WithParamInterface<TransactionCase> {};

TEST_P(TransactionEdge, Case)
{
    const TransactionCase &c = GetParam();
    transmitter.setByte(5, 0x11);
    transmitter.setByte(42, 0x33);
    transmitter.setByte(7, '*');
    {
        // A clean start: stream off, memory-access mode, nothing waiting.
        MSComm1().Output(frames::SM);
        ASSERT_TRUE(allWritesLogged());
        memoryMode();
        // "SM" and "PR" have no reply and the stream has not run: once the transmitter has sent
        // all it had, nothing more is on its way to the port.
        ASSERT_TRUE(transmitter.waitUntilSent(2000));
        MSComm1().discardInput();
        dialogs->clear();

        const bool streamed = c.command.isEmpty() && c.pattern == frames::replyA;
        if (c.prepare)
            c.prepare(transmitter);
        if (streamed)
            MSComm1().Output(frames::MI);
        ASSERT_TRUE(transmitter.waitUntilSent(2000));
        // The bytes sent ahead wait at the port, and an "MI" is in the log, before the call.
        ASSERT_TRUE(inputWaiting(c.waiting));
        ASSERT_TRUE(allWritesLogged());
        const size_t framesBefore = transmitter.frames().size();

        state::editor().id.Classe_Disp = c.klass;
        if (c.box)
            dialogs->answer(platform::AnswerCancel);
        if (c.loss == Loss::BeforeTheCall)
            transmitter.unplug();
        std::optional<testsupport::UnplugWhen> unplug;
        if (c.loss == Loss::AtFrame)
            unplug.emplace(transmitter, c.lossAt);
        if (c.heldInThePauseMs > 0) {
            // Runs at the first window event the call handles: in its pause.
            QTimer::singleShot(0, [held = c.heldInThePauseMs] {
                QEventLoop dialogLoop;
                QTimer::singleShot(held, &dialogLoop, &QEventLoop::quit);
                dialogLoop.exec();
            });
        }
        const auto start = sim::Clock::now();
        const QByteArray result = Invia_Ricevi(c.command, c.pattern, c.limit, c.soloCR);
        const auto end = sim::Clock::now();
        if (unplug) {
            EXPECT_TRUE(unplug->fired());
            unplug.reset();
        }

        EXPECT_EQ(result.toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
        EXPECT_EQ(dialogs->boxes().size(), c.box ? 1u : 0u);
        EXPECT_GE(msBetween(start, end), c.minElapsedMs);

        // The command goes out unchanged, an empty one not at all; Cancel sends nothing more.
        transmitter.waitForFrames(framesBefore + (c.command.isEmpty() ? 0 : 1), 1000);
        const std::vector<sim::Frame> all = transmitter.frames();
        std::vector<QByteArray> sent;
        for (size_t i = framesBefore; i < all.size(); ++i)
            sent.push_back(all[i].bytes);
        if (c.command.isEmpty() || c.loss == Loss::BeforeTheCall)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, std::vector<QByteArray>{c.command});
        if (c.loss != Loss::None) {
            EXPECT_FALSE(MSComm1().PortOpen());
        }
    }
    if (c.loss == Loss::None)
        MSComm1().Output(frames::SM);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransactionEdge, ::testing::ValuesIn(transactionCases()),
                         [](const auto &info) { return caseName(info.param.name); });

TEST_F(LinkTest, TimeoutRetryThenCancel)
{
    memoryMode();
    transmitter.setSilent(true);
    dialogs->answers({platform::AnswerRetry, platform::AnswerCancel});
    const int16_t offset = state::shell().Offset_Lingua;

    const auto start = sim::Clock::now();
    EXPECT_EQ(Invia_Ricevi(frames::R(5), frames::replyR, 1, false), outcomeRetry);
    const auto retried = sim::Clock::now();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    const platform::ScriptedDialogs::Box &box = dialogs->boxes()[0];
    EXPECT_EQ(box.text, platform::LoadResString(offset + 85));
    EXPECT_EQ(box.style, platform::ButtonsRetryCancel | platform::IconCritical);
    EXPECT_EQ(box.title, platform::LoadResString(offset + 145));
    EXPECT_FALSE(box.text.isEmpty());

    // Retry: "$FPxx" once the limit has passed, then half a second before returning.
    std::vector<sim::Frame> sent = transmitter.frames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, frames::R(5));
    EXPECT_EQ(sent[1].bytes, frames::FP);
    EXPECT_GE(msBetween(start, sent[1].at), 1000);
    // The half second runs from the program's own write of "$FPxx", which a busy machine may
    // leave the simulator to stamp late.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].bytes, frames::FP);
    EXPECT_GE(msBetween(written[1].at, retried), 500);

    // Cancel: "errore", nothing more sent.
    EXPECT_EQ(Invia_Ricevi(frames::R(6), frames::replyR, 1, false), outcomeError);
    EXPECT_EQ(dialogs->boxes().size(), 2u);
    ASSERT_TRUE(allWritesLogged());
    sent = transmitter.frames();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].bytes, frames::R(6));
}

TEST_F(LinkTest, ReplyWaitSleepsOnThePortWithoutWindowEvents)
{
    memoryMode();
    transmitter.setSilent(true);
    dialogs->answer(platform::AnswerCancel);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();

    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    EXPECT_EQ(Invia_Ricevi(frames::R(5), frames::replyR, 1, false), outcomeError);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    timer.stop();

    // Events run during the 0.1 s pause only, not during the 0.9 s of waiting for the reply.
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 40);
    const double cpu = (cpuAfter.tv_sec - cpuBefore.tv_sec) + (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e9;
    EXPECT_LT(cpu, 0.3) << "the wait spins";
}

TEST_F(LinkTest, PortFailureInsideTheTransactionIsErrorWithoutABox)
{
    MSComm1().setPortOpen(false);
    EXPECT_EQ(Invia_Ricevi(frames::R(5), frames::replyR, 4, false), outcomeError);
    EXPECT_TRUE(dialogs->boxes().empty());
    // Nothing was written on the closed port, so nothing can still be on its way to the
    // transmitter either.
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(transmitter.frames().empty());
}

TEST_F(LinkTest, UnpluggedDeviceEndsTheTransactionAndLaterFramesFailAsErrors)
{
    memoryMode();
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    // The plug is pulled once the transmitter has taken the command: the transaction is then
    // waiting for a reply that does not come, well inside its limit of 4 s.
    QByteArray result;
    {
        testsupport::UnplugWhen unplug(transmitter, [](const sim::Frame &f) { return f.bytes == frames::R(5); });
        result = Invia_Ricevi(frames::R(5), frames::replyR, 4, false);
        EXPECT_TRUE(unplug.fired());
    }
    EXPECT_EQ(result, outcomeError);
    EXPECT_TRUE(dialogs->boxes().empty());

    // Outside a transaction the failure reaches the caller as an error, not a crash.
    EXPECT_FALSE(MSComm1().PortOpen());
    try {
        MSComm1().Output(frames::SM);
        ADD_FAILURE() << "no error";
    } catch (const platform::RunTimeError &e) {
        EXPECT_EQ(e.number(), platform::errPortNotOpen);
    }
    EXPECT_THROW(Leggi_EERAM(0, 1), platform::RunTimeError);
    EXPECT_THROW(Leggi_Versione(), platform::RunTimeError);
}
