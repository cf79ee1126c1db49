// Start in program mode when things go wrong on the transmitter's side: the port lost during
// the run or before it, a write the transmitter drops, and a memory that was never configured.
// The programming window runs against the simulated transmitter: a line that goes away is its
// real pseudo-terminal hung up, everything else runs in the test's process on a virtual clock.
#include "program_fixture.h"

#include "codec/memory_map.h"
#include "link/measurement.h"
#include "link/programming_run.h"
#include "link_ui/video.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "support/frame_hook.h"
#include "support/unplug_when.h"

#include <QDialog>
#include <QTimer>

using platform::AnswerOk;
using testsupport::UnplugWhen;

namespace {

int countPrefix(const std::vector<sim::Frame> &log, const QByteArray &prefix)
{
    int n = 0;
    for (const sim::Frame &f : log)
        n += f.bytes.startsWith(prefix);
    return n;
}

// "$W" frames of whole runs, counted on clean runs: the factory image's thermocouple K as read
// (its breakpoint and junction tables make most of them), and editVoltage()'s configuration.
constexpr int kWritesOfTheThermocoupleRun = 223;
constexpr int kWritesOfTheVoltageRun = 43;

class RunFailures : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        window_registry::mainWindow().lingua = &lingua;
    }
    void TearDown() override
    {
        VideoForm().unload();
        window_registry::mainWindow().lingua = nullptr;
        ProgramFixture::TearDown();
    }

    // The window loaded and connected, in virtual time.
    void connect(const sim::Memory &memory = sim::defaultMemory())
    {
        transmitter.setMemory(memory);
        plugTransmitter({4, 10, 0, 0});
        p = &load();
        state::editor().Dati_Modificati = false;
        transmitter.clearFrames();
    }

    // Connected as connect() leaves it, then on the real pseudo-terminal, which a test can
    // unplug: the faults of the line itself.
    void connectOnTheLine()
    {
        connect();
        ASSERT_NO_FATAL_FAILURE(moveToTheLine());
        ASSERT_TRUE(MSComm1().PortOpen());
    }

    void programMode() { p->Modo->at(1)->setValue(true); }

    // A voltage input, 0..50 mV, trips at its lower end: a code the factory image does not hold.
    void editVoltage()
    {
        programMode();
        p->Strumento->setListIndex(3);
        p->CtlRangeIn->setTextMaxP(QStringLiteral("50"));
        p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
        auto &ed = state::editor();
        ed.tripPoints.Soglia1_Alta = ed.tripPoints.Soglia1_Bassa = ed.tripPoints.Soglia2_Alta =
            ed.tripPoints.Soglia2_Bassa = 0;
    }

    // What the window shows after a failed exchange.
    void expectNotConnected()
    {
        EXPECT_FALSE(state::link().Connesso);
        EXPECT_EQ(p->txtMod->Text(), en(84));
        EXPECT_EQ(p->RichTextBox1->Text(), en(115));
        EXPECT_FALSE(p->Command1->isEnabled());
        EXPECT_FALSE(main.start.isEnabled());
        EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
        EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
        EXPECT_FALSE(state::link().deviceBusy);
    }

    // Exactly one box: the transmitter does not answer.
    void expectCommunicationFailureBox()
    {
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(85));
        EXPECT_EQ(dialogs->boxes()[0].style & platform::IconCritical, platform::IconCritical);
    }

    // The boxes of a read answered Cancel in its transaction's box: that box alone, and after a
    // programming run one more, that the values written could not be read back.
    void expectCancelledReadBoxes(bool afterRun)
    {
        const auto &boxes = dialogs->boxes();
        ASSERT_EQ(boxes.size(), afterRun ? 2u : 1u);
        EXPECT_EQ(boxes[0].text, en(85));
        EXPECT_EQ(boxes[0].title, en(145));
        EXPECT_EQ(boxes[0].style, platform::IconCritical | platform::ButtonsRetryCancel);
        if (afterRun) {
            EXPECT_EQ(boxes[1].text, en(289));
            EXPECT_EQ(boxes[1].title, en(145));
            EXPECT_EQ(boxes[1].style, platform::IconCritical | platform::ButtonsOk);
        }
    }

    Program *p = nullptr;
    platform::MenuItem lingua{QStringLiteral("Lingua")};
};

// ---- the port lost during the run ----

struct LossPoint {
    const char *name;
    // Given each frame the transmitter logs, true at the frame after which it goes away.
    std::function<std::function<bool(const sim::Frame &)>()> trigger;
    bool allWrites; // every "$W" of the plan had arrived
};

class PortLostDuringTheRun : public RunFailures, public ::testing::WithParamInterface<LossPoint> {};

TEST_P(PortLostDuringTheRun, EndsAsACommunicationFailure)
{
    connectOnTheLine();
    programMode();
    const QString summaryBefore = p->RichTextBox1->Text();
    ASSERT_NE(summaryBefore, en(115));
    dialogs->answer(AnswerOk);
    {
        UnplugWhen unplug(transmitter, GetParam().trigger());
        p->Command1_Click();
        EXPECT_TRUE(unplug.fired());
    }

    expectCommunicationFailureBox();
    expectNotConnected();
    EXPECT_EQ(lastJobOutcome().result, runPortLost);
    EXPECT_TRUE(lastJobOutcome().portLost);
    EXPECT_FALSE(lastJobOutcome().readBack);

    const auto log = transmitter.frames();
    const int writes = countPrefix(log, "$W");
    const int planned = kWritesOfTheThermocoupleRun;
    RecordProperty("writes_seen", writes);
    RecordProperty("writes_planned", planned);
    if (GetParam().allWrites) {
        EXPECT_EQ(writes, planned);
    } else {
        EXPECT_LT(writes, planned);
        EXPECT_EQ(countPrefix(log, "$FP"), 0);
    }
    // No read-back followed: nothing was read after the writes began.
    bool writing = false;
    for (const sim::Frame &f : log) {
        writing = writing || f.bytes.startsWith("$W");
        if (writing) {
            EXPECT_FALSE(f.bytes.startsWith("$R")) << "read after the writes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Points, PortLostDuringTheRun,
                         ::testing::Values(
                             // The write sequence's "PR" comes straight after the calibration reads, the reads'
                             // own "PR" after an "SM".
                             LossPoint{"RightAfterPR",
                                       [] {
                                           return [previous = QByteArray()](const sim::Frame &f) mutable {
                                               const bool hit = f.bytes == frames::PR && previous != frames::SM;
                                               previous = f.bytes;
                                               return hit;
                                           };
                                       },
                                       false},
                             LossPoint{"AfterAHundredWrites",
                                       [] {
                                           return [n = 0](const sim::Frame &f) mutable {
                                               n += f.bytes.startsWith("$W");
                                               return n == 100;
                                           };
                                       },
                                       false},
                             LossPoint{"AtTheFirstClosingFrame",
                                       [] { return [](const sim::Frame &f) { return f.bytes == frames::FP; }; }, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Start with the port already gone ----

TEST_F(RunFailures, StartWithThePortGoneSaysSoAndConnectReconnects)
{
    connectOnTheLine();
    programMode();
    // unplug() returns with the transmitter's ends of the line closed: the line is hung up now.
    transmitter.unplug();
    dialogs->answer(AnswerOk);

    p->Command1_Click();

    // No "Device changed" box, asked again and again on a port that stays closed.
    expectCommunicationFailureBox();
    for (const auto &box : dialogs->boxes())
        EXPECT_NE(box.text, en(219));
    expectNotConnected();
    EXPECT_TRUE(lastJobOutcome().portLost);
    EXPECT_FALSE(lastJobOutcome().readBack);
    EXPECT_TRUE(transmitter.frames().empty());

    // The transmitter is back; "connect" loads the window again and finds it.
    dialogs->clear();
    ProgramForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plugTransmitter({4, 10, 0, 0});
    p = &load();
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(p->Command1->isEnabled());
    EXPECT_NE(p->txtMod->Text(), en(84));
    EXPECT_TRUE(dialogs->boxes().empty());
}

// ---- Start in measure mode with the port lost ----

struct MeasureLoss {
    const char *name;
    // Empty: the line is gone before Start. Otherwise true at the frame after which it goes.
    std::function<std::function<bool(const sim::Frame &)>()> trigger;
};

class MeasurePortLost : public RunFailures, public ::testing::WithParamInterface<MeasureLoss> {};

// Whenever the line goes, the measurement ends with one communication-failure box and the
// window not connected; it never asks whether the transmitter changed.
TEST_P(MeasurePortLost, EndsOnceAsACommunicationFailure)
{
    connectOnTheLine();
    ASSERT_TRUE(p->Modo->at(0)->Value());
    dialogs->answer(AnswerOk);
    const auto measure = [this] {
        int shown = 0;
        // A stream that keeps coming is stopped after a while, so a run the loss misses ends.
        p->display->Change = [this, &shown] {
            p->display_Change();
            if (++shown == 20)
                p->Command3->press();
        };
        p->Command1_Click();
        p->display->Change = [this] { p->display_Change(); };
    };
    if (!GetParam().trigger) {
        // unplug() closes the pseudo-terminal before it returns: the line is already hung up.
        transmitter.unplug();
        measure();
        EXPECT_TRUE(transmitter.frames().empty());
    } else {
        UnplugWhen unplug(transmitter, GetParam().trigger());
        measure();
        EXPECT_TRUE(unplug.fired());
    }

    expectCommunicationFailureBox();
    for (const auto &box : dialogs->boxes())
        EXPECT_NE(box.text, en(219));
    expectNotConnected();
    EXPECT_TRUE(lastJobOutcome().ran);
    EXPECT_LE(lastJobOutcome().result, 0);
    EXPECT_FALSE(VideoForm().loaded());
}

INSTANTIATE_TEST_SUITE_P(
    Points, MeasurePortLost,
    ::testing::Values(
        MeasureLoss{"BeforeStart", nullptr},
        MeasureLoss{"AtTheIdentityRead", [] { return [](const sim::Frame &f) { return f.bytes == frames::V(); }; }},
        MeasureLoss{"AtTheCalibrationReads",
                    [] { return [](const sim::Frame &f) { return f.bytes.startsWith("$R"); }; }},
        MeasureLoss{"DuringTheStream", [] { return [](const sim::Frame &f) { return f.bytes == frames::MI; }; }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the port lost during a memory read ----

struct ReadLoss {
    const char *name;
    // Given each frame the transmitter logs, true at the frame after which it goes away.
    std::function<std::function<bool(const sim::Frame &)>()> trigger;
    bool afterRun;     // the read-back after a programming run, else the read at the load
    bool customTables; // the configuration holds point tables, which the decoder reads
};

class PortLostDuringTheRead : public RunFailures, public ::testing::WithParamInterface<ReadLoss> {};

// A read that a lost port ends tells the user once, as the measurement and the programming run
// tell the same fault, and leaves the window not connected; after a run the box says that the
// values written could not be read back.
TEST_P(PortLostDuringTheRead, SaysSoOnceAndEndsNotConnected)
{
    const ReadLoss &c = GetParam();
    sim::Memory memory = sim::defaultMemory();
    if (c.customTables)
        memory[size_t(codec::kAddrFlags)] |= uint8_t(codec::kFlagCustom);
    dialogs->answer(AnswerOk);
    if (c.afterRun) {
        connectOnTheLine();
        editVoltage();
        UnplugWhen unplug(transmitter, c.trigger());
        p->Command1_Click();
        EXPECT_TRUE(unplug.fired());
        EXPECT_TRUE(lastJobOutcome().readBack);
        EXPECT_EQ(lastJobOutcome().result, runDone);
        EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    } else {
        transmitter.setMemory(memory);
        ASSERT_NO_FATAL_FAILURE(plugTransmitter({4, 10, 0, 0}, Wire::Pty));
        UnplugWhen unplug(transmitter, c.trigger());
        p = &load();
        EXPECT_TRUE(unplug.fired());
    }

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    const auto &box = dialogs->boxes()[0];
    EXPECT_EQ(box.text, en(c.afterRun ? 289 : 85));
    EXPECT_EQ(box.title, en(145));
    EXPECT_EQ(box.style, platform::IconCritical | platform::ButtonsOk);
    if (c.afterRun) {
        EXPECT_NE(it(289), en(289));
    }
    expectNotConnected();
    EXPECT_FALSE(MSComm1().PortOpen());
}

// A stateful trigger: true at the first frame for which `hit` holds once `after` has held.
std::function<std::function<bool(const sim::Frame &)>()> once(std::function<bool(const sim::Frame &)> after,
                                                              std::function<bool(const sim::Frame &)> hit)
{
    return [after, hit] {
        return [after, hit, seen = false](const sim::Frame &f) mutable {
            const bool fire = seen && hit(f);
            seen = seen || after(f);
            return fire;
        };
    };
}

bool isV(const sim::Frame &f)
{
    return f.bytes == frames::V();
}
bool isFP(const sim::Frame &f)
{
    return f.bytes == frames::FP;
}
bool isSM(const sim::Frame &f)
{
    return f.bytes == frames::SM;
}
bool isConfigurationBlock(const sim::Frame &f)
{
    return f.bytes == frames::R(codec::kAddrConfAdc);
}
bool isTableAddress(const sim::Frame &f)
{
    return f.bytes == frames::R(codec::kAddrTabellaDiodo);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PortLostDuringTheRead,
    ::testing::Values(
        // The read's first frame comes straight after the identification.
        ReadLoss{"RightAfterTheIdentification", once(isV, isSM), false, false},
        ReadLoss{"AtTheConfigurationBlock", once(isV, isConfigurationBlock), false, false},
        ReadLoss{"AtTheCalibrationReads",
                 once(isV, [](const sim::Frame &f) { return f.bytes == frames::R(codec::kAddrN0); }), false, false},
        // The decoder's own reads of the point tables: the table addresses, read the second time.
        ReadLoss{"AtThePointTables",
                 [] { return [n = 0](const sim::Frame &f) mutable { return isTableAddress(f) && ++n == 2; }; }, false,
                 true},
        // The read-back starts 2 s after the run's closing frames.
        ReadLoss{"AtTheReadBacksFirstFrame", once(isFP, isSM), true, false},
        ReadLoss{"DuringTheReadBack", once(isFP, isConfigurationBlock), true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a point-table read that fails ----

struct TableReadFault {
    const char *name;
    bool afterRun; // the read-back after a programming run, else the read at the load
    bool silent;   // the transmitter answers nothing from the first table read on, else only
                   // that one reply is lost
};

class TableReadFails : public RunFailures, public ::testing::WithParamInterface<TableReadFault> {};

// Custom tables, read by the decoder's own reads: the first that the user cancels ends the
// read. One box (the transaction's own; after a run a second, that what was written could not
// be read back), no read after it, no release, and the window not connected: it shows no table
// it did not read, and Start cannot write one.
TEST_P(TableReadFails, EndsTheReadAtTheFirstAndLeavesTheWindowNotConnected)
{
    const TableReadFault &c = GetParam();
    sim::Memory memory = sim::defaultMemory();
    memory[size_t(codec::kAddrFlags)] |= uint8_t(codec::kFlagCustom);
    transmitter.setMemory(memory);
    plugTransmitter({4, 10, 0, 0});
    testsupport::FrameHook hook(*inProcess);
    // The first frame of the tables' own reads is the first "$R" of address 16: at the load the
    // first one sent, after a run the first one after the run's writes.
    bool armed = !c.afterRun, cut = false;
    hook.set([&](const QByteArray &frame) {
        armed = armed || frame.startsWith("$W");
        if (armed && !cut && frame == frames::R(codec::kAddrTablesStart)) {
            cut = true;
            transmitter.clearFrames();
            if (c.silent)
                transmitter.setSilent(true);
            else
                transmitter.queueReplyFaults({sim::ReplyFault::silence()});
        }
        return true;
    });
    if (c.afterRun) {
        p = &load();
        ASSERT_TRUE(state::link().Connesso);
        ASSERT_EQ(p->Custom->Value(), 1);
        ASSERT_TRUE(dialogs->boxes().empty());
        programMode();
    }
    dialogs->answer(platform::AnswerCancel);
    if (c.afterRun)
        dialogs->answer(AnswerOk);
    if (c.afterRun)
        p->Command1_Click();
    else
        p = &load();

    ASSERT_TRUE(cut);
    ASSERT_NO_FATAL_FAILURE(expectCancelledReadBoxes(c.afterRun));
    expectNotConnected();
    // Nothing more was asked of the transmitter after the cancelled read.
    const auto log = transmitter.commands();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().bytes, frames::R(codec::kAddrTablesStart));
    EXPECT_EQ(countPrefix(log, "$R"), 1);
    EXPECT_EQ(countPrefix(log, "$FP"), 0);
    if (c.afterRun) {
        EXPECT_TRUE(lastJobOutcome().readBack);
        EXPECT_FALSE(main.start.isEnabled());
    } else {
        // The load's defaults stand: no custom table was put in the window.
        EXPECT_EQ(p->Custom->Value(), 0);
        EXPECT_TRUE(p->Strumento->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableReadFails,
                         ::testing::Values(TableReadFault{"AtTheLoadOneReplyCut", false, false},
                                           TableReadFault{"AtTheLoadSilentFromTheTables", false, true},
                                           TableReadFault{"AfterARunOneReplyCut", true, false},
                                           TableReadFault{"AfterARunSilentFromTheTables", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a read answered Cancel ----

struct ReadCancel {
    const char *name;
    bool afterRun; // the read-back after a programming run, else the load
    // The frame whose reply is lost: the occurrence-th one of these bytes, counted at the load
    // from its first frame, after a run from its first write.
    QByteArray frame;
    int occurrence;
    bool silent;        // the transmitter answers nothing from that frame on
    bool onTheLine;     // over the real pseudo-terminal, else in virtual time
    bool appendedPoint; // the memory's output table ends with an appended point
};

class ReadCancelled : public RunFailures, public ::testing::WithParamInterface<ReadCancel> {
protected:
    sim::Memory memory() const
    {
        sim::Memory m = sim::defaultMemory();
        if (GetParam().appendedPoint)
            m[size_t(codec::kAddrFlags)] |= uint8_t(codec::kFlagPuntoAggiunto);
        return m;
    }

    // Up to the read: the load, or the load and a run of editVoltage() up to its read-back.
    // The run's own "Device changed" box never shows: the identity is the window's.
    void runUpToTheRead(bool onTheLine)
    {
        transmitter.setMemory(memory());
        transmitter.clearFrames();
        if (!GetParam().afterRun) {
            ASSERT_NO_FATAL_FAILURE(plugTransmitter({4, 10, 0, 0}, onTheLine ? Wire::Pty : Wire::InProcess));
            p = &load();
            return;
        }
        if (onTheLine)
            ASSERT_NO_FATAL_FAILURE(connectOnTheLine());
        else
            connect(memory());
        editVoltage();
        p->Command1_Click();
    }

    // The replies ("$R", "$V") the transmitter gives before the frame whose reply is lost, counted
    // on a clean pass in virtual time, which is then taken down as a reconnection would.
    size_t repliesBeforeTheCut()
    {
        const ReadCancel &c = GetParam();
        runUpToTheRead(false);
        size_t replies = 0, cutAt = 0;
        bool armed = !c.afterRun, found = false;
        int seen = 0;
        for (const sim::Frame &f : transmitter.commands()) {
            armed = armed || f.bytes.startsWith("$W");
            if (armed && f.bytes == c.frame && ++seen == c.occurrence) {
                found = true;
                cutAt = replies;
                break;
            }
            replies += f.bytes.startsWith("$R") || f.bytes.startsWith("$V");
        }
        EXPECT_TRUE(found) << "no such frame";
        EXPECT_TRUE(dialogs->boxes().empty());
        VideoForm().unload();
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MSComm1().setPortOpen(false);
        inProcess.reset();
        transmitter.stop();
        state::resetAll();
        dialogs->clear();
        return cutAt;
    }
};

// A read whose reply is lost (or whose transmitter falls silent) and answered Cancel ends there,
// at the load's identification, at the bytes read but not used, at the flags byte inside the
// range read and at every other read: one box (after a run a second, that what was written
// could not be read back), nothing more asked of the transmitter, no release, and the window not
// connected. No Start writes to the transmitter then: it stays as it was.
TEST_P(ReadCancelled, EndsTheReadAndNoStartWrites)
{
    const ReadCancel &c = GetParam();
    const size_t before = repliesBeforeTheCut();
    ASSERT_FALSE(HasFailure());
    std::vector<sim::ReplyFault> faults(before, sim::ReplyFault::none());
    faults.resize(before + (c.silent ? 400 : 1), sim::ReplyFault::silence());
    // After a run the faults start with the run's own reads, the identification's first.
    if (c.afterRun) {
        transmitter.setMemory(memory());
        if (c.onTheLine)
            ASSERT_NO_FATAL_FAILURE(connectOnTheLine());
        else
            connect(memory());
        editVoltage();
        transmitter.queueReplyFaults(faults);
        dialogs->answer(platform::AnswerCancel);
        dialogs->answer(AnswerOk);
        p->Command1_Click();
        EXPECT_TRUE(lastJobOutcome().readBack);
        EXPECT_EQ(lastJobOutcome().result, runDone);
    } else {
        transmitter.setMemory(memory());
        transmitter.queueReplyFaults(faults);
        dialogs->answer(platform::AnswerCancel);
        ASSERT_NO_FATAL_FAILURE(plugTransmitter({4, 10, 0, 0}, c.onTheLine ? Wire::Pty : Wire::InProcess));
        p = &load();
    }

    ASSERT_NO_FATAL_FAILURE(expectCancelledReadBoxes(c.afterRun));
    expectNotConnected();
    // The cancelled read was the last: nothing read after it, and no release.
    const auto log = transmitter.commands();
    ASSERT_FALSE(log.empty());
    size_t last = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].bytes.startsWith("$R") || log[i].bytes.startsWith("$V"))
            last = i;
    ASSERT_LT(last, log.size());
    EXPECT_EQ(log[last].bytes, c.frame);
    for (size_t i = last + 1; i < log.size(); ++i)
        EXPECT_FALSE(log[i].bytes.startsWith("$FP")) << "released after the cancelled read";

    // Start, in programming mode, by the button and the menu: neither writes.
    const sim::Memory held = transmitter.memory();
    const int writes = countPrefix(transmitter.frames(), "$W");
    dialogs->clear();
    programMode();
    p->Command1->press();
    EXPECT_FALSE(main.start.isEnabled());
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(countPrefix(transmitter.frames(), "$W"), writes);
    EXPECT_EQ(transmitter.memory(), held);
    if (!c.afterRun) {
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(held, memory());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadCancelled,
    ::testing::Values(
        ReadCancel{"IdentificationAtTheLoad", false, frames::V(), 1, false, false, false},
        ReadCancel{"IdentificationAtTheLoadSilentOnTheLine", false, frames::V(), 1, true, true, false},
        // Leggi_Seriale reads address 0, 13, 226 and 227 first: the first "$R 01" is the unused pair.
        ReadCancel{"BytesOneAndTwoAtTheLoad", false, frames::R(codec::kAddrTabellaDiodo), 1, false, false, false},
        ReadCancel{"BytesOneAndTwoAtTheLoadOnTheLine", false, frames::R(codec::kAddrTabellaDiodo), 1, false, true,
                   false},
        // The configuration block reads address 11 first, the range read's flags byte second.
        ReadCancel{"FlagsInTheRangeReadAtTheLoad", false, frames::R(codec::kAddrFlags), 2, false, false, true},
        ReadCancel{"FlagsInTheRangeReadAtTheLoadSilentOnTheLine", false, frames::R(codec::kAddrFlags), 2, true, true,
                   true},
        ReadCancel{"BytesOneAndTwoAfterARun", true, frames::R(codec::kAddrTabellaDiodo), 1, false, false, false},
        ReadCancel{"FlagsInTheRangeReadAfterARun", true, frames::R(codec::kAddrFlags), 2, false, false, false},
        ReadCancel{"FlagsInTheRangeReadAfterARunOnTheLine", true, frames::R(codec::kAddrFlags), 2, false, true, false},
        ReadCancel{"ConfigurationBlockAfterARun", true, frames::R(codec::kAddrConfAdc), 1, false, false, false},
        ReadCancel{"SilentFromTheReadBacksFirstFrameOnTheLine", true, frames::R(0), 1, true, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Cancel at the run's own identification ----

class RunIdentityCancelled : public RunFailures, public ::testing::WithParamInterface<bool> {};

// Start, the reply to the run's "$V" lost, Cancel: the run ends with that box alone, nothing
// written, the window connected with the identity it was loaded with; the next Start on a sound
// line programs as a first one would, without a box.
TEST_P(RunIdentityCancelled, EndsTheRunWithOneBoxAndTheNextStartWorks)
{
    const bool onTheLine = GetParam();
    if (onTheLine)
        connectOnTheLine();
    else
        connect();
    editVoltage();
    const sim::Memory held = transmitter.memory();
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);

    p->Command1_Click();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::IconCritical | platform::ButtonsRetryCancel);
    EXPECT_EQ(lastJobOutcome().result, runDeclined);
    EXPECT_FALSE(lastJobOutcome().readBack);
    EXPECT_EQ(countPrefix(transmitter.frames(), "$W"), 0);
    EXPECT_EQ(transmitter.memory(), held);
    EXPECT_EQ(state::editor().id.Famiglia_Disp, 4);
    EXPECT_EQ(state::editor().id.Classe_Disp, 10);
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(p->Command1->isEnabled());

    dialogs->clear();
    transmitter.clearFrames();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    EXPECT_EQ(countPrefix(transmitter.frames(), "$W"), kWritesOfTheVoltageRun);
    EXPECT_EQ(transmitter.byte(codec::kAddrCodiceIngresso), codec::input_code::Voltage);
    EXPECT_TRUE(state::link().Connesso);
}

INSTANTIATE_TEST_SUITE_P(Wires, RunIdentityCancelled, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "OnTheLine" : "InVirtualTime"; });

// A measurement's identification answered Cancel is compared as family 4 and class 10 (and so
// asks whether the transmitter changed), but the window keeps the transmitter it identified: the
// next Start checks that one and programs without a box.
TEST_F(RunFailures, IdentificationCancelledInAMeasurementLeavesTheIdentityForTheNextStart)
{
    transmitter.setMemory(sim::defaultMemory());
    plugTransmitter({4, 9, 0, 0});
    p = &load();
    ASSERT_TRUE(dialogs->boxes().empty());
    ASSERT_TRUE(p->Modo->at(0)->Value());
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    // Cancel the communication failure; the zero bytes differ from the assumed identity in family
    // (answered OK) and in class (Cancel: the stream starts with the starting values).
    dialogs->answers({platform::AnswerCancel, platform::AnswerOk, platform::AnswerCancel});
    p->display->Change = [this] {
        p->display_Change();
        p->Command3->press();
    };
    p->Command1_Click();
    p->display->Change = [this] { p->display_Change(); };

    ASSERT_EQ(dialogs->boxes().size(), 3u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[1].text, en(219));
    EXPECT_EQ(dialogs->boxes()[2].text, en(219));
    EXPECT_EQ(state::editor().id.Famiglia_Disp, 4);
    EXPECT_EQ(state::editor().id.Classe_Disp, 9);

    dialogs->clear();
    transmitter.clearFrames();
    editVoltage();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_EQ(countPrefix(transmitter.frames(), "$V"), 1);
    EXPECT_EQ(transmitter.byte(codec::kAddrCodiceIngresso), codec::input_code::Voltage);
    EXPECT_TRUE(state::link().Connesso);
}

// ---- a dialog held open during the measurement ----

// The user opens a dialog while the values come (the menus stay enabled in measure mode) and
// keeps it open past the 5 s limit for a value: its event loop runs inside the measurement's
// pause, but it is no silence of the transmitter. The measurement goes on once it closes,
// with no box, and stops as the user asks.
TEST_F(RunFailures, DialogHeldOpenDuringTheMeasurementIsNoSilence)
{
    connectOnTheLine();
    ASSERT_TRUE(p->Modo->at(0)->Value());
    constexpr int kHeldMs = 6000; // past the 5 s limit for the next value
    int shown = 0;
    int shownAfterTheDialog = 0;
    bool dialogShown = false, dialogClosed = false;
    p->display->Change = [&] {
        p->display_Change();
        ++shown;
        // The display changes, and so runs this, only when the value does.
        transmitter.setStreamValue(2100 + 10 * shown);
        if (dialogClosed && ++shownAfterTheDialog == 5)
            p->Command3->press();
        if (shown == 3) {
            // Opens at the next window event the measurement handles: in its pause.
            QTimer::singleShot(0, [&] {
                QDialog dialog(p);
                dialog.setModal(true);
                QTimer::singleShot(kHeldMs, &dialog, &QDialog::accept);
                dialogShown = true;
                dialog.exec();
                dialogClosed = true;
            });
        }
    };
    p->Command1_Click();
    p->display->Change = [this] { p->display_Change(); };

    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(dialogClosed);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_GE(shownAfterTheDialog, 5);
    EXPECT_EQ(lastJobOutcome().result, 1);
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(p->Command1->isEnabled());
    EXPECT_NE(p->txtMod->Text(), en(84));
    // The stream was neither restarted nor cut by a Retry: "MI" once, no "$FPxx" after it.
    const auto log = transmitter.commands();
    EXPECT_EQ(countPrefix(log, "MI"), 1);
    bool streaming = false;
    for (const sim::Frame &f : log) {
        streaming = streaming || f.bytes == frames::MI;
        if (streaming) {
            EXPECT_NE(f.bytes, frames::FP);
        }
    }
}

// ---- a write the transmitter drops ----

struct DropCase {
    const char *name;
    int droppedAddress; // -1: none
    int settingText;    // the setting the message names; 0: no message
};

class DroppedWrite : public RunFailures, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedWrite, TheReadBackNamesTheSettingsThatDiffer)
{
    const DropCase &c = GetParam();
    connect();
    editVoltage();
    if (c.droppedAddress >= 0)
        transmitter.dropWritesTo(c.droppedAddress);
    dialogs->answer(AnswerOk);

    p->Command1_Click();

    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().readBack);
    const auto log = transmitter.frames();
    // Nothing sent again: the run's writes once each, and no write after the closing frames.
    EXPECT_EQ(countPrefix(log, "$W"), kWritesOfTheVoltageRun);
    bool closed = false;
    for (const sim::Frame &f : log) {
        closed = closed || f.bytes == frames::FP;
        if (closed) {
            EXPECT_FALSE(f.bytes.startsWith("$W"));
        }
    }
    EXPECT_TRUE(state::link().Connesso);
    if (c.settingText == 0) {
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
        EXPECT_EQ(p->Strumento->ListIndex(), 3);
        return;
    }
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(293) + en(c.settingText));
    // The read-back is shown as read: the transmitter kept its thermocouple code.
    EXPECT_EQ(transmitter.byte(c.droppedAddress), sim::defaultMemory()[size_t(c.droppedAddress)]);
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DroppedWrite,
                         ::testing::Values(DropCase{"Clean", -1, 0}, DropCase{"InputCode", 10, 88}),
                         [](const auto &info) { return std::string(info.param.name); });

// On the line: the transmitter falls silent at the tables' first read. The read waits out its
// time limit once, shows its one box, and after Cancel sends nothing more.
TEST_F(RunFailures, TableReadSilentOnTheLineEndsAtItsTimeLimitWithOneBox)
{
    sim::Memory memory = sim::defaultMemory();
    memory[size_t(codec::kAddrFlags)] |= uint8_t(codec::kFlagCustom);
    // The replies before the tables' first read, counted on a clean load in virtual time.
    transmitter.setMemory(memory);
    plugTransmitter({4, 10, 0, 0});
    p = &load();
    ASSERT_EQ(p->Custom->Value(), 1);
    size_t replies = 0;
    bool found = false;
    for (const sim::Frame &f : transmitter.commands()) {
        if (f.bytes == frames::R(codec::kAddrTablesStart)) {
            found = true;
            break;
        }
        replies += f.bytes.startsWith("$R") || f.bytes.startsWith("$V");
    }
    ASSERT_TRUE(found);
    ProgramForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MSComm1().setPortOpen(false);
    state::resetAll();

    transmitter.setMemory(memory);
    transmitter.clearFrames();
    ASSERT_NO_FATAL_FAILURE(plugTransmitter({4, 10, 0, 0}, Wire::Pty));
    std::vector<sim::ReplyFault> faults(replies, sim::ReplyFault::none());
    faults.resize(replies + 100, sim::ReplyFault::silence());
    transmitter.queueReplyFaults(faults);
    sim::Clock::time_point boxAt{};
    dialogs->onBox = [&boxAt](const platform::ScriptedDialogs::Box &) { boxAt = sim::Clock::now(); };
    dialogs->answer(platform::AnswerCancel);
    p = &load();

    expectCommunicationFailureBox();
    expectNotConnected();
    const auto log = transmitter.commands();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().bytes, frames::R(codec::kAddrTablesStart));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(boxAt - log.back().at).count();
    EXPECT_GE(waited, 4000 - 50);
    // Nothing goes out after the box either.
    EXPECT_FALSE(transmitter.waitForFrames(transmitter.frames().size() + 1, 300));
    EXPECT_EQ(transmitter.commands().size(), log.size());
}

// ---- a run whose writes stop arriving ----

// The transmitter takes the first hundred writes of a run and loses the rest (its line went
// quiet mid-run): its memory holds the new table addresses but, beyond the small tables of
// the configuration it held, erased bytes where the new output table belongs. The read-back
// shows no such table as an output range: it cannot be decoded, the window keeps what was
// just programmed, the run's comparison names what was not stored, and the next Start writes
// the whole configuration again.
TEST_F(RunFailures, ARunCutAtAHundredWritesIsProgrammedAgainAsTheWindowHoldsIt)
{
    transmitter.setMemory(sim::defaultMemory());
    plugTransmitter({4, 10, 0, 0});
    testsupport::FrameHook hook(*inProcess);
    p = &load();
    editVoltage();
    dialogs->answer(AnswerOk);
    p->Command1_Click();
    ASSERT_EQ(lastJobOutcome().result, runDone);
    const sim::Memory voltage = transmitter.memory();
    const int tablesEnd = voltage[codec::kAddrTabellaGiunto] + voltage[2] - voltage[1];
    for (int a = tablesEnd; a < codec::kAddrClass10Start; ++a)
        transmitter.setByte(a, 0xFF);

    // Thermocouple K, 0 to 200 °C, its trips inside the range.
    p->Strumento->setListIndex(0);
    auto &ed = state::editor();
    ed.tripPoints = {150, 140, 60, 50};
    const QString outMax = p->CtlRangeOut->TextMaxP(), outMin = p->CtlRangeOut->TextMinP();
    int writes = 0;
    hook.set([&writes](const QByteArray &frame) { return !frame.startsWith("$W") || ++writes <= 100; });
    dialogs->clear();
    dialogs->answer(AnswerOk);
    dialogs->answer(AnswerOk);
    p->Command1_Click();

    ASSERT_GT(writes, 100);
    EXPECT_EQ(lastJobOutcome().result, runDone);
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(290));
    EXPECT_TRUE(dialogs->boxes()[1].text.startsWith(en(293))) << dialogs->boxes()[1].text.toStdString();
    EXPECT_TRUE(dialogs->boxes()[1].text.contains(en(215)));
    EXPECT_EQ(p->CtlRangeOut->TextMaxP(), outMax);
    EXPECT_EQ(p->CtlRangeOut->TextMinP(), outMin);
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(p->Command1->isEnabled());

    // The line is back: the whole configuration goes again, nothing is refused.
    hook.set(nullptr);
    dialogs->clear();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    EXPECT_EQ(transmitter.byte(codec::kAddrCodiceIngresso), codec::input_code::TcK);
    EXPECT_EQ(p->CtlRangeOut->TextMaxP(), outMax);
    EXPECT_EQ(p->CtlRangeOut->TextMinP(), outMin);
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(31)));
}

// ---- a memory never configured ----

// A memory that answers but holds no output table a run wrote, and what makes it so.
struct UnconfiguredMemory {
    const char *name;
    std::function<sim::Memory()> memory;
};

class NeverConfigured : public RunFailures, public ::testing::WithParamInterface<UnconfiguredMemory> {
protected:
    // The transmitter answers, so it is shown connected with the window's defaults and can be
    // programmed; one box says why nothing was read.
    void expectConnectedAndProgrammable();
};

// Table points that are no output counts, as where a run's table writes never arrived. (The
// measurement, which knows no input code, cannot tell them from the temperature difference's.)
class OutputPointsNoCounts : public NeverConfigured {};

// The configuration area holds `fill` throughout; the factory calibration stays.
sim::Memory neverConfigured(uint8_t fill)
{
    sim::Memory memory = sim::defaultMemory();
    for (int a = 0; a < codec::kAddrOutputCalFirst; ++a)
        memory[size_t(a)] = fill;
    return memory;
}

// The factory image with its output table's first and last points replaced.
sim::Memory outputPoints(std::array<uint8_t, 3> first, std::array<uint8_t, 3> last)
{
    sim::Memory memory = sim::defaultMemory();
    const int T = memory[codec::kAddrTabellaUscita], J = memory[codec::kAddrTabellaGiunto];
    for (int i = 0; i < 3; ++i) {
        memory[size_t(T + i)] = first[size_t(i)];
        memory[size_t(J - 3 + i)] = last[size_t(i)];
    }
    return memory;
}

void NeverConfigured::expectConnectedAndProgrammable()
{
    dialogs->answer(AnswerOk);
    connect(GetParam().memory());

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(292));
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_NE(p->txtMod->Text(), en(84));
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("Dispositivo non configurato"));
    EXPECT_TRUE(p->Command1->isEnabled());
    // The window's defaults: type K, 0..200, regulators at zero.
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
    EXPECT_EQ(p->Slider3->Value(), 0);
    EXPECT_EQ(p->Slider4->Value(), 0);
    EXPECT_DOUBLE_EQ(platform::CDbl(p->CtlRangeIn->TextMaxP()), 200);

    dialogs->clear();
    editVoltage();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_EQ(transmitter.byte(codec::kAddrCodiceIngresso), codec::input_code::Voltage);
    EXPECT_EQ(p->Strumento->ListIndex(), 3);
    EXPECT_NE(p->RichTextBox1->Text(), QStringLiteral("Dispositivo non configurato"));
}

TEST_P(NeverConfigured, IsConnectedAndCanBeProgrammed)
{
    expectConnectedAndProgrammable();
}

TEST_P(OutputPointsNoCounts, IsConnectedAndCanBeProgrammed)
{
    expectConnectedAndProgrammable();
}

// Measuring needs the range that only a configuration holds: the read-back's message says so
// before, the measurement says it again and leaves the window connected, ready to program.
TEST_P(NeverConfigured, MeasuringSaysWhyAndStaysConnected)
{
    dialogs->answer(AnswerOk);
    connect(GetParam().memory());
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_TRUE(en(292).contains(QStringLiteral("measur")));
    dialogs->clear();
    ASSERT_TRUE(p->Modo->at(0)->Value());
    dialogs->answer(AnswerOk);

    p->Command1_Click();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(292));
    EXPECT_TRUE(lastJobOutcome().ran);
    EXPECT_EQ(lastJobOutcome().result, measureNotConfigured);
    EXPECT_FALSE(VideoForm().loaded());
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_NE(p->txtMod->Text(), en(84));
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("Dispositivo non configurato"));
    EXPECT_TRUE(p->Command1->isEnabled());
    EXPECT_TRUE(main.start.isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_FALSE(state::link().deviceBusy);
    // No stream was started, and the transmitter was let out of its memory access.
    const auto log = transmitter.commands();
    EXPECT_EQ(countPrefix(log, "MI"), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().bytes, frames::FP);

    // Programmed, it measures.
    dialogs->clear();
    editVoltage();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(lastJobOutcome().result, runDone);
    p->Modo->at(0)->setValue(true);
    p->display->Change = [this] {
        p->display_Change();
        p->Command3->press();
    };
    p->Command1_Click();
    EXPECT_EQ(lastJobOutcome().result, 1);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_TRUE(state::link().Connesso);
}

class BlankMemory : public RunFailures, public ::testing::WithParamInterface<int> {};

// Blank throughout, erased (0xFF) or cleared (0x00), the factory calibration too: there is
// nothing to compute the tables from, and the refusal says that, not which setting's table
// failed first.
TEST_P(BlankMemory, IsRefusedForWantOfTheFactoryCalibration)
{
    sim::Memory memory;
    memory.fill(uint8_t(GetParam()));
    dialogs->answer(AnswerOk);
    connect(memory);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(292));
    ASSERT_TRUE(state::link().Connesso);

    for (const bool voltage : {false, true}) {
        dialogs->clear();
        transmitter.clearFrames();
        if (voltage)
            editVoltage();
        else
            programMode(); // the window's type-K thermocouple with its junction
        dialogs->answer(AnswerOk);
        p->Command1_Click();

        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(298));
        EXPECT_NE(en(298), it(298));
        EXPECT_FALSE(dialogs->boxes()[0].text.contains(en(165)));
        EXPECT_EQ(lastJobOutcome().result, runDeclined);
        EXPECT_EQ(countPrefix(transmitter.frames(), "$W"), 0);
        EXPECT_TRUE(state::link().Connesso);
        EXPECT_TRUE(p->Command1->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Memories, NeverConfigured,
                         ::testing::Values(
                             // The configuration area holds one value throughout (the factory calibration stays).
                             UnconfiguredMemory{"AllFF", [] { return neverConfigured(0xFF); }},
                             UnconfiguredMemory{"AllZero", [] { return neverConfigured(0x00); }},
                             // A table of one value whose flags name an appended point: no regular last point.
                             UnconfiguredMemory{"OneOutputValueWithAnAppendedPoint",
                                                [] {
                                                    sim::Memory m = sim::defaultMemory();
                                                    m[codec::kAddrTabellaGiunto] =
                                                        uint8_t(m[codec::kAddrTabellaUscita] + 3);
                                                    m[codec::kAddrFlags] |= uint8_t(codec::kFlagPuntoAggiunto);
                                                    return m;
                                                }},
                             // A custom table of one value without the appended point: its first point
                             // is its last, and no run writes fewer than two.
                             UnconfiguredMemory{"CustomTableOfOneOutputValue",
                                                [] {
                                                    sim::Memory m = sim::defaultMemory();
                                                    m[codec::kAddrTabellaDiodo] = 16;
                                                    m[codec::kAddrTabellaIngressoOdd] = 25;
                                                    m[codec::kAddrTabellaUscita] = 28;
                                                    m[codec::kAddrTabellaGiunto] = 31;
                                                    m[codec::kAddrFlags] = 0xA1;
                                                    return m;
                                                }}),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(
    Memories, OutputPointsNoCounts,
    ::testing::Values(UnconfiguredMemory{"ErasedOutputPoints",
                                         [] {
                                             return outputPoints({0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF});
                                         }},
                      UnconfiguredMemory{"LastPointBeyondAWord",
                                         [] {
                                             return outputPoints({0x00, 0x60, 0x8A}, {0x00, 0x00, 0x8F});
                                         }},
                      UnconfiguredMemory{"FirstPointBeyondASingle",
                                         [] {
                                             return outputPoints({0x00, 0x80, 0xFF}, {0x00, 0x60, 0x8A});
                                         }}),
    [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Fill, BlankMemory, ::testing::Values(0xFF, 0x00),
                         [](const auto &info) { return info.param == 0xFF ? "AllFF" : "AllZero"; });

} // namespace
