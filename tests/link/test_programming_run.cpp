// The programming run on the link: identity check, calibration read, the plan checked before
// anything is sent, the noise question, and the frames as the simulated transmitter logs them.
#include "link_fixture.h"

#include "link/programming_run.h"
#include "platform/resources.h"
#include "state/texts.h"

#include <QElapsedTimer>
#include <array>

using platform::ScriptedDialogs;

namespace {

QString en(int id)
{
    return platform::LoadResString(300 + id);
}

// The log from the last "PR" on: what the write sequence sent.
template <class Entry> std::vector<Entry> fromLastPR(const std::vector<Entry> &log)
{
    size_t start = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].bytes == frames::PR)
            start = i;
    return {log.begin() + long(start), log.end()};
}

template <class Entry> int count(const std::vector<Entry> &log, const QByteArray &prefix)
{
    int n = 0;
    for (const auto &f : log)
        n += f.bytes.startsWith(prefix);
    return n;
}

} // namespace

class ProgrammingRun : public LinkTest {
protected:
    // The transmitter's factory configuration, as the window would hand it over: type K,
    // internal junction, linearised, 0..1200 degrees C, 4..20 mA direct.
    struct Args {
        int16_t code = 1;
        int16_t flags = 0x83;
        float upper = 1200, lower = 0;
        float outUpper = 20, outLower = 4;
        uint8_t outCode = 2;
        int16_t outType = 0;
    };

    // The run's result; what the run hands back goes back into `a`.
    int16_t run(Args &a, const ProgrammingWindowInputs &window = {})
    {
        const ProgrammingRunResult r = Programma_Dispositivo(
            {a.code, a.flags, a.upper, a.lower, a.outUpper, a.outLower, a.outCode, a.outType}, window);
        a.flags = r.Flag_Pgm;
        a.upper = r.Ingr_Max_Pgm;
        a.lower = r.Ingr_Min_Pgm;
        return r.result;
    }

    ProgrammingWindowInputs window()
    {
        ProgrammingWindowInputs w;
        w.offsetCjcText = QStringLiteral("0");
        w.dampingText = QStringLiteral("0");
        w.linearVisible = true;
        w.linearOn = true;
        return w;
    }

    // The calibration read's "$R" frames are the last the transmitter saw: no "PR", no "$W",
    // no "$FPxx" after them.
    void expectNothingAfterTheReads()
    {
        ASSERT_TRUE(allWritesLogged());
        const auto log = transmitter.frames();
        size_t lastRead = log.size();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].bytes.startsWith("$R"))
                lastRead = i;
        ASSERT_LT(lastRead, log.size()) << "no calibration read";
        EXPECT_EQ(log.size(), lastRead + 1) << "sent after the reads: " << log.back().bytes.toStdString();
        EXPECT_EQ(count(log, "$W"), 0);
    }

    void identity(int16_t family, int16_t klass, int16_t variant = 0, int16_t model = 0)
    {
        auto &ed = state::editor();
        ed.id.Famiglia_Disp = family;
        ed.id.Classe_Disp = klass;
        ed.id.Variante_Disp = variant;
        ed.id.Modello_Disp = model;
        transmitter.setIdentity({uint8_t(family), uint8_t(klass), uint8_t(variant), uint8_t(model)});
    }
};

// ---- identity check ----

struct IdentityCase {
    const char *name;
    sim::Identity device;     // what the transmitter answers first
    int16_t family, klass;    // what the window was loaded with
    std::vector<int> answers; // to the "device changed" boxes
    int matchAfterBox;        // the transmitter answers like the window after this box (0 never)
    bool finished;            // the check ends with a finished pass
    int boxes;
    int reads;
};

class IdentityCheck : public ProgrammingRun, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityCheck, Passes)
{
    const IdentityCase &c = GetParam();
    state::editor().id.Famiglia_Disp = c.family;
    state::editor().id.Classe_Disp = c.klass;
    transmitter.setIdentity(c.device);
    dialogs->onUnanswered = nullptr;
    for (int a : c.answers)
        dialogs->answer(a);
    dialogs->onBox = [&](const ScriptedDialogs::Box &) {
        if (int(dialogs->boxes().size()) == c.matchAfterBox)
            transmitter.setIdentity({uint8_t(c.family), uint8_t(c.klass), 0, 0});
    };

    EXPECT_EQ(checkIdentity(), c.finished);

    ASSERT_EQ(int(dialogs->boxes().size()), c.boxes);
    for (const auto &box : dialogs->boxes()) {
        EXPECT_EQ(box.text, en(219));
        EXPECT_EQ(box.style, platform::ButtonsOkCancel);
        EXPECT_EQ(box.title, platform::appTitle());
    }
    EXPECT_EQ(count(transmitter.commands(), "$V"), c.reads);
    if (!c.finished) {
        EXPECT_EQ(state::editor().id.Famiglia_Disp, c.family);
        EXPECT_EQ(state::editor().id.Classe_Disp, c.klass);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityCheck,
    ::testing::Values(
        IdentityCase{"Equal", {4, 10, 0, 0}, 4, 10, {}, 0, true, 0, 1},
        // The class test sets the pass's mark: a differing family answered OK ends the check.
        IdentityCase{"FamilyDiffersOk", {3, 10, 0, 0}, 4, 10, {platform::AnswerOk}, 0, true, 1, 1},
        // The box comes back for as long as the class differs.
        IdentityCase{
            "ClassDiffersOkTwice", {4, 9, 0, 0}, 4, 10, {platform::AnswerOk, platform::AnswerOk}, 2, true, 2, 3},
        IdentityCase{"FamilyDiffersCancel", {3, 10, 0, 0}, 4, 10, {platform::AnswerCancel}, 0, false, 1, 1},
        IdentityCase{"ClassDiffersCancel", {4, 9, 0, 0}, 4, 10, {platform::AnswerCancel}, 0, false, 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A fault at the run's identification, answered Cancel in its Retry/Cancel box.
struct IdentityFault {
    const char *name;
    sim::Identity device; // the window was loaded with this one, which the transmitter is
    bool silent;          // the transmitter answers nothing, else only that one reply is lost
};

class IdentityReadCancelled : public ProgrammingRun, public ::testing::WithParamInterface<IdentityFault> {};

// The cancelled read identified nothing: the run ends there with that box alone, no "Device
// changed" after it, nothing read or sent, and the identity as the window holds it, so that the
// next Start on a sound line passes the check without a box.
TEST_P(IdentityReadCancelled, EndsTheRunWithItsOneBoxAndTheNextCheckPasses)
{
    const IdentityFault &c = GetParam();
    identity(c.device.family, c.device.klass);
    if (c.silent)
        transmitter.setSilent(true);
    else
        transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    Args a;
    const int16_t result = run(a, window());

    EXPECT_EQ(result, runDeclined);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::IconCritical | platform::ButtonsRetryCancel);
    EXPECT_EQ(state::editor().id.Famiglia_Disp, c.device.family);
    EXPECT_EQ(state::editor().id.Classe_Disp, c.device.klass);
    EXPECT_EQ(count(transmitter.commands(), "$V"), 1);
    EXPECT_EQ(count(transmitter.commands(), "$W"), 0);
    EXPECT_EQ(count(transmitter.commands(), "$R"), 0);

    // The line is sound again: the next check reads the identity once and asks nothing.
    transmitter.setSilent(false);
    transmitter.clearFrames();
    dialogs->clear();
    EXPECT_TRUE(checkIdentity());
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(count(transmitter.commands(), "$V"), 1);
    EXPECT_EQ(state::editor().id.Famiglia_Disp, c.device.family);
    EXPECT_EQ(state::editor().id.Classe_Disp, c.device.klass);
}

INSTANTIATE_TEST_SUITE_P(Faults, IdentityReadCancelled,
                         ::testing::Values(IdentityFault{"Family4ReplyCut", {4, 10, 0, 0}, false},
                                           IdentityFault{"Family4Silent", {4, 10, 0, 0}, true},
                                           IdentityFault{"Family3Class9Silent", {3, 9, 0, 0}, true},
                                           IdentityFault{"Family1Class10ReplyCut", {1, 10, 0, 0}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProgrammingRun, IdentityCancelledEndsDeclinedWithNothingSent)
{
    identity(4, 10);
    state::editor().id.Famiglia_Disp = 3;
    dialogs->answer(platform::AnswerCancel);
    Args a;
    EXPECT_EQ(run(a, window()), runDeclined);
    EXPECT_EQ(count(transmitter.commands(), "$W"), 0);
    EXPECT_EQ(count(transmitter.commands(), "$R"), 0);
    EXPECT_EQ(state::editor().id.Famiglia_Disp, 3);
}

// ---- the write sequence ----

TEST_F(ProgrammingRun, SenderWritesPRThenEachByte40msApartThenFPTwice)
{
    const std::vector<codec::BufferEntry> writes{{15, 0x12}, {14, 0x34}, {13, 0x0D}, {5, 0x0A}, {200, 0xFF}};
    sendWrites(writes, uint8_t(77));
    ASSERT_TRUE(transmitter.waitForFrames(writes.size() + 4, 2000));

    const auto log = transmitter.frames();
    ASSERT_EQ(log.size(), writes.size() + 4);
    ASSERT_EQ(written.size(), log.size());
    EXPECT_EQ(log[0].bytes, frames::PR);
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(log[1 + i].bytes, frames::W(writes[i].address, writes[i].data));
        // The first "$W" waits for "PR" to take (0.1 s), each one after waits 40 ms.
        EXPECT_GE(msBetween(written[i].at, written[1 + i].at), i == 0 ? 100 : 40) << "frame " << i + 1;
    }
    const size_t d = 1 + writes.size();
    EXPECT_EQ(log[d].bytes, frames::W(226, 77));
    EXPECT_GE(msBetween(written[d - 1].at, written[d].at), 40);
    EXPECT_EQ(log[d + 1].bytes, frames::FP);
    EXPECT_EQ(log[d + 2].bytes, frames::FP);
    EXPECT_GE(msBetween(written[d + 1].at, written[d + 2].at), 100);
    for (const auto &w : writes)
        EXPECT_EQ(transmitter.byte(w.address), w.data) << int(w.address);
    EXPECT_EQ(transmitter.byte(226), 77);
    EXPECT_FALSE(transmitter.memoryMode());
}

// A whole run on the factory configuration: after the reads only "PR", the "$W" frames, and
// "$FPxx" twice; the transmitter ends holding what the frames wrote, its calibration untouched.
TEST_F(ProgrammingRun, WholeRunSendsTheImageAfterTheReads)
{
    identity(4, 10);
    const sim::Memory before = transmitter.memory();
    state::codec().Conf_Uscita = before[7];
    Args a;
    QElapsedTimer clock;
    clock.start();
    const int16_t result = run(a, window());
    EXPECT_EQ(result, runDone);
    EXPECT_TRUE(dialogs->boxes().empty());

    const auto log = transmitter.frames();
    const auto sent = fromLastPR(log);
    const auto stamped = fromLastPR(written);
    ASSERT_GE(sent.size(), 3u + 1);
    ASSERT_EQ(stamped.size(), sent.size());
    const size_t writes = sent.size() - 3;
    // Before "PR": the identification and the calibration reads only.
    for (size_t i = 0; i + sent.size() < log.size(); ++i)
        EXPECT_FALSE(log[i].bytes.startsWith("$W")) << i;
    EXPECT_GE(count(log, "$R"), 15);
    sim::Memory expected = before;
    std::array<int, 256> times{};
    for (size_t i = 0; i < writes; ++i) {
        const QByteArray &f = sent[1 + i].bytes;
        ASSERT_TRUE(f.startsWith("$W")) << i;
        expected[uint8_t(f[2])] = uint8_t(f[4]);
        ++times[uint8_t(f[2])];
        EXPECT_GE(msBetween(stamped[i].at, stamped[1 + i].at), i == 0 ? 100 : 40) << i;
    }
    EXPECT_EQ(sent[sent.size() - 2].bytes, frames::FP);
    EXPECT_EQ(sent.back().bytes, frames::FP);
    EXPECT_GE(clock.elapsed(), 100 + 40 * qint64(writes) + 200 - 10);
    EXPECT_EQ(transmitter.memory(), expected);

    // Family 4 writes each address once, within the configuration: the factory calibration
    // (228 and above) and address 0 are never written.
    for (int address = 0; address < 256; ++address)
        EXPECT_LE(times[size_t(address)], address >= 1 && address <= 227 ? 1 : 0) << address;
    // Range 0..1200: the larger end 1200 has ilogb 10, so scale k = 13 - 10 = 3 (binary 00 11:
    // its high bits go to address 15, its low bits to address 9), step 2^(1 - 3) = 0.25;
    // 1200 / 0.25 = 4800 = 0x12C0 -> 15 = 0x12, 14 = 0xC0; 0 -> 9 = 0xC0 (scale bits only), 8 = 0.
    EXPECT_EQ(transmitter.byte(15), 0x12);
    EXPECT_EQ(transmitter.byte(14), 0xC0);
    EXPECT_EQ(transmitter.byte(9), 0xC0);
    EXPECT_EQ(transmitter.byte(8), 0x00);
    // Thermocouple K is input code 1, the flags byte is the run's flags as given, the output
    // code is 2 (4..20 mA), both regulators at 0 % are 127 (the bias).
    EXPECT_EQ(transmitter.byte(10), 1);
    EXPECT_EQ(transmitter.byte(11), 0x83);
    EXPECT_EQ(transmitter.byte(7), 2);
    EXPECT_EQ(transmitter.byte(217), 127);
    EXPECT_EQ(transmitter.byte(218), 127);

    // Handed back: no point was appended, so bit 4 stays clear; the range as given.
    EXPECT_EQ(a.flags, 0x83);
    EXPECT_EQ(state::editor().Flag_Pgm, 0x83);
    EXPECT_FLOAT_EQ(a.upper, 1200);
    EXPECT_FLOAT_EQ(a.lower, 0);
}

TEST_F(ProgrammingRun, FamilyTwoNeverSendsTheOutputByte)
{
    identity(2, 9, 4, 0);
    Args a;
    const sim::Memory before = transmitter.memory();
    EXPECT_EQ(run(a, window()), runDone);
    const auto sent = fromLastPR(transmitter.frames());
    ASSERT_GE(sent.size(), 3u + 12);
    EXPECT_EQ(count(sent, "$W"), int(sent.size()) - 3);
    // The header is written (input code and flags), only the output byte is left out.
    EXPECT_EQ(count(sent, frames::W(10, 1).left(4)), 1);
    EXPECT_EQ(count(sent, frames::W(11, 0).left(4)), 1);
    for (const auto &f : sent)
        EXPECT_FALSE(f.bytes.startsWith(frames::W(7, 0).left(4))) << "output byte sent";
    EXPECT_EQ(transmitter.byte(7), before[7]);
}

// ---- the noise question ----

struct NoiseAnswer {
    const char *name;
    int answer;     // to the noise question
    int16_t result; // of the run
    bool writes;    // the plan goes to the transmitter
};

class NoiseQuestion : public ProgrammingRun, public ::testing::WithParamInterface<NoiseAnswer> {};

// Voltage 0..2 mV on a family-3 transmitter of model 0: span 2 < 2.6, so the run asks before
// it writes; No sends nothing after the calibration reads, Yes programs the plan.
TEST_P(NoiseQuestion, DecidesWhetherThePlanIsWritten)
{
    const NoiseAnswer &c = GetParam();
    identity(3, 10);
    const uint8_t codeBefore = transmitter.byte(10);
    dialogs->answer(c.answer);
    Args a;
    a.code = 36;
    a.flags = 0x80;
    a.upper = 2;
    a.lower = 0;
    a.outCode = 1;
    EXPECT_EQ(run(a, window()), c.result);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(156));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::ButtonsYesNo | platform::IconQuestion);
    ASSERT_TRUE(allWritesLogged());
    if (c.writes) {
        // Voltage is input code 36; the flags go out as given.
        EXPECT_GT(count(transmitter.commands(), "$W"), 0);
        EXPECT_EQ(transmitter.byte(10), 36);
        EXPECT_EQ(transmitter.byte(11), 0x80);
    } else {
        expectNothingAfterTheReads();
        EXPECT_EQ(transmitter.byte(10), codeBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, NoiseQuestion,
                         ::testing::Values(NoiseAnswer{"DeclinedSendsNothing", platform::AnswerNo, runDeclined, false},
                                           NoiseAnswer{"AcceptedWrites", platform::AnswerYes, runDone, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusedValue {
    const char *name;
    float delay;
    const char *damping;
    int16_t model;
    float upper; // the input range's upper end as the window holds it
    float trip1High;
    const char *named;   // what the message says after its first words
    float outUpper = 20; // the output range's upper end
};

class PlanRefusal : public ProgrammingRun, public ::testing::WithParamInterface<RefusedValue> {};

// A value that cannot become a byte stops the run with a message that names the setting in
// the window's words, with its value as the window shows it; no "PR".
TEST_P(PlanRefusal, NamesTheSettingAndSendsNothing)
{
    const RefusedValue &c = GetParam();
    identity(4, 10, 0, c.model);
    state::editor().Ritardo_Soglie = c.delay;
    state::editor().tripPoints.Soglia1_Alta = c.trip1High;
    auto w = window();
    w.dampingText = QString::fromUtf8(c.damping);
    dialogs->answer(platform::AnswerOk);
    Args a;
    a.upper = c.upper;
    a.outUpper = c.outUpper;
    EXPECT_EQ(run(a, w), runDeclined);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(288) + QString::fromUtf8(c.named));
    expectNothingAfterTheReads();
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanRefusal,
                         ::testing::Values(RefusedValue{"TripDelay", 300, "0", 0, 1200, 100, "Trip delay = 15 s"},
                                           RefusedValue{"NegativeDamping", 0, "-1", 13, 1200, 100, "Damping = -1"},
                                           RefusedValue{"DampingNoNumber", 0, "abc", 12, 1200, 100, "Damping = abc"},
                                           RefusedValue{"InputRange", 0, "0", 0, 1e30f, 100,
                                                        "Input Range = 0 ... 1E+30"},
                                           // With a trip inside the range: the output's end is what is out.
                                           RefusedValue{"OutputRangeBeyondTheConverter", 0, "0", 0, 1200, 0,
                                                        "Output Range = 4 ... 1E+30", 1e30f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProgrammingRun, FailedCalibrationReadEndsDoneWithNothingWritten)
{
    identity(4, 10);
    // The identification answers; the first calibration read gets no reply and is cancelled.
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    Args a;
    EXPECT_EQ(run(a, window()), runDone);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_TRUE(state::link().Errore_Taratura);
    EXPECT_EQ(count(transmitter.commands(), "$W"), 0);
}

TEST_F(ProgrammingRun, DampingOutOfItsLimitsIsReportedAndTheRunGoesOn)
{
    identity(4, 10, 0, 12);
    auto w = window();
    w.dampingText = QStringLiteral("31");
    dialogs->answer(platform::AnswerOk);
    Args a;
    EXPECT_EQ(run(a, w), runDone);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("0 < damping < 30 s"));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::ButtonsOk);
    EXPECT_GT(count(transmitter.commands(), "$W"), 0);
}

TEST_F(ProgrammingRun, ModelTwelveDampingGoesInAFrameAfterTheBuffer)
{
    identity(4, 10, 0, 12);
    auto w = window();
    w.dampingText = QStringLiteral("30");
    // The damping goes over the high byte of trip 1's lower point, which the run says.
    dialogs->answer(platform::AnswerOk);
    Args a;
    EXPECT_EQ(run(a, w), runDone);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_TRUE(dialogs->boxes()[0].text.endsWith(QStringLiteral(": Trip 1 low (Damping)")))
        << dialogs->boxes()[0].text.toStdString();
    // 30 s of damping is byte 100 on model 12; its frame comes last, after the image and
    // before the two "$FPxx".
    const auto sent = fromLastPR(transmitter.frames());
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[sent.size() - 3].bytes, frames::W(226, 100));
    EXPECT_EQ(sent[sent.size() - 2].bytes, frames::FP);
    EXPECT_EQ(sent.back().bytes, frames::FP);
    EXPECT_EQ(transmitter.byte(226), 100);
}
