// The measurement loop against the simulated transmitter's stream: the start, Stop, the
// device-changed question, a stream that stops, a failed calibration read, and the log.
#include "link/measure_pipeline.h"
#include "link/measurement.h"
#include "link_fixture.h"
#include "link_ui/only_display.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/resources.h"
#include "state/window_calls.h"
#include "support/in_process_transmitter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <functional>

namespace {

QString dec(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

class MeasureLoop : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        previousFolder = platform::currentFolder();
        platform::setCurrentFolder(folder.path());
        auto &w = window_registry::programWindow();
        w.Command1 = &Command1;
        w.Command3 = &Command3;
        w.display = &display;
        w.Label2 = &Label2;
        w.Label5 = &Label5;
        w.Label19 = &Label19;
        w.Label20 = &Label20;
        w.ProgressBar1 = &ProgressBar1;
        w.Spia = &Spia;
        w.Allarme1 = &Allarme1;
        w.Allarme2 = &Allarme2;
        state::windowCalls().Conf_Err_Comm = [this] {
            ++notConnected;
            Command1.setEnabled(false);
            return QStringLiteral("Ok");
        };
        // The clock is asked once at the start and once at the top of every pass: it counts the
        // passes, and a test may run it fast or slow.
        setMeasureClock([this] {
            const int call = clockCalls++;
            if (call > 0 && onPass)
                onPass(call);
            if (fakeStepMs > 0)
                return int64_t(call) * fakeStepMs;
            using namespace std::chrono;
            return int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        });
        state::editor().Unita_Display = QStringLiteral("  °C");
        state::codec().Indice_Cal_Uscita = 2; // current output of a family-4 transmitter
        transmitter.setStreamRate(25);
    }

    void TearDown() override
    {
        setMeasureClock(nullptr);
        window_registry::programWindow() = window_registry::ProgramControls{};
        state::windowCalls().Conf_Err_Comm = nullptr;
        only_displayForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setCurrentFolder(previousFolder);
        LinkTest::TearDown();
    }

    // Stops the measurement at the top of pass `pass`: that pass still reads its frame.
    void stopAtPass(int pass)
    {
        onPass = [pass](int n) {
            if (n == pass)
                state::editor().Misura_In_Corso = false;
        };
    }

    // The frames sent from the first "MI" on.
    std::vector<QByteArray> fromStream() const
    {
        std::vector<QByteArray> all = commandBytes(), out;
        bool started = false;
        for (const QByteArray &b : all) {
            started = started || b == frames::MI;
            if (started)
                out.push_back(b);
        }
        return out;
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stab.dat")); }
    QByteArray logBytes() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    QString previousFolder;
    platform::CommandButton Command1, Command3;
    platform::Label display, Label2, Label5, Label19, Label20;
    platform::ProgressBar ProgressBar1;
    platform::Shape Spia, Allarme1, Allarme2;
    int notConnected = 0;
    int clockCalls = 0;
    int64_t fakeStepMs = 0;
    std::function<void(int pass)> onPass;
};

} // namespace

TEST_F(MeasureLoop, StopEndsWithoutShowingThePassThatSawIt)
{
    // Far over the range's end: the over-range mark is lit while the loop runs.
    transmitter.setStreamValue(30000);
    transmitter.setStreamStatus(0x12);
    int shownPasses = 0;
    display.Change = [&] { ++shownPasses; };
    bool busyDuringRun = false;
    onPass = [&](int n) {
        busyDuringRun = state::link().deviceBusy;
        if (n == 4) {
            EXPECT_EQ(Label20.BackColor(), measure::red);
            // The next frames carry another value, which must not be shown.
            transmitter.setStreamValue(2100);
            state::editor().Misura_In_Corso = false;
        }
    };
    const QString before = display.Caption();

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

    EXPECT_TRUE(busyDuringRun);
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_EQ(clockCalls, 5);  // the start and four passes
    EXPECT_EQ(shownPasses, 1); // the same text on passes 1 to 3 changes the label once
    EXPECT_NE(display.Caption(), before);
    EXPECT_TRUE(display.Caption().endsWith(QStringLiteral("  °C")));
    EXPECT_TRUE(Label2.Caption().endsWith(QStringLiteral("  mA")));
    EXPECT_FLOAT_EQ(float(ProgressBar1.Value()), measure::barMinimum);
    EXPECT_FLOAT_EQ(float(ProgressBar1.Min()), measure::barMinimum);
    EXPECT_EQ(Label19.BackColor(), measure::grey);
    EXPECT_EQ(Label20.BackColor(), measure::grey);
    EXPECT_EQ(Allarme1.FillColor(), measure::red);
    EXPECT_EQ(Allarme2.FillColor(), measure::yellow);
    EXPECT_EQ(notConnected, 0);
    EXPECT_TRUE(Command1.isEnabled());

    // Identification, output byte, calibration and range, "$FPxx", "SM", "MI" ... "SM".
    const std::vector<QByteArray> sent = commandBytes();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0], frames::SM);
    EXPECT_EQ(sent[1], frames::PR);
    EXPECT_EQ(sent[2], frames::V());
    EXPECT_EQ(sent[5], frames::R(7));
    const std::vector<QByteArray> stream = fromStream();
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(stream.back(), frames::SM);
    const auto mi = std::find(sent.begin(), sent.end(), frames::MI);
    ASSERT_GE(mi - sent.begin(), 2);
    EXPECT_EQ(*(mi - 1), frames::SM);
    EXPECT_EQ(*(mi - 2), frames::FP);

    // A run shorter than 5 s leaves an empty log.
    EXPECT_EQ(logBytes(), QByteArray());
}

TEST_F(MeasureLoop, DeviceChangedOkReadsTheIdentificationAgain)
{
    // Another class: the question comes back while the class differs.
    state::editor().id.Classe_Disp = 9;
    dialogs->answers({platform::AnswerOk, platform::AnswerOk});
    dialogs->onBox = [this](const platform::ScriptedDialogs::Box &) {
        if (dialogs->boxes().size() == 2)
            state::editor().id.Classe_Disp = 10; // the window now agrees with the transmitter
    };
    stopAtPass(2);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

    ASSERT_EQ(dialogs->boxes().size(), 2u);
    for (const auto &box : dialogs->boxes()) {
        EXPECT_EQ(box.text, platform::LoadResString(300 + 219));
        EXPECT_EQ(box.style, platform::ButtonsOkCancel);
        EXPECT_EQ(box.title, platform::appTitle());
    }
    int identifications = 0, reads = 0;
    for (const QByteArray &b : commandBytes()) {
        identifications += b == frames::V();
        reads += b.startsWith("$R");
    }
    EXPECT_EQ(identifications, 3);
    EXPECT_GT(reads, 0);
}

TEST_F(MeasureLoop, DeviceChangedFamilyOkEndsTheCheckAfterOnePass)
{
    state::editor().id.Famiglia_Disp = 3;
    dialogs->answer(platform::AnswerOk);
    stopAtPass(2);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
    int identifications = 0;
    for (const QByteArray &b : commandBytes())
        identifications += b == frames::V();
    EXPECT_EQ(identifications, 1);
}

// The failed read is compared as family 4 and class 10, but the window keeps the identity it
// holds: a later job, a programming run above all, compares and calibrates for that one. (The
// stream that the Cancel starts is read as the window's class frames it.)
TEST_F(MeasureLoop, FailedIdentificationCountsAsFamily4Class10AndAsksTheQuestion)
{
    auto &ed = state::editor();
    ed.id.Famiglia_Disp = 2;
    ed.id.Classe_Disp = 10;
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    // Cancel the communication failure; the zero bytes then differ in family and in class.
    dialogs->answers({platform::AnswerCancel, platform::AnswerOk, platform::AnswerCancel});
    stopAtPass(2);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

    EXPECT_EQ(ed.id.Famiglia_Disp, 2);
    EXPECT_EQ(ed.id.Classe_Disp, 10);
    ASSERT_EQ(dialogs->boxes().size(), 3u);
    EXPECT_EQ(dialogs->boxes()[0].text, platform::LoadResString(300 + 85));
    EXPECT_EQ(dialogs->boxes()[1].text, platform::LoadResString(300 + 219));
    EXPECT_EQ(dialogs->boxes()[2].text, platform::LoadResString(300 + 219));
    for (const QByteArray &b : commandBytes())
        EXPECT_FALSE(b.startsWith("$R"));
    EXPECT_EQ(fromStream().front(), frames::MI);
}

// A closed port is no other transmitter: the run says the port is gone, once, and asks nothing.
TEST_F(MeasureLoop, ClosedPortEndsTheRunAsACommunicationFailureWithoutAsking)
{
    MSComm1().setPortOpen(false);
    const int16_t family = state::editor().id.Famiglia_Disp, klass = state::editor().id.Classe_Disp;
    dialogs->answer(platform::AnswerOk);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 0);

    EXPECT_EQ(notConnected, 1);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, platform::LoadResString(300 + 85));
    EXPECT_EQ(dialogs->boxes()[0].title, platform::LoadResString(300 + 145));
    EXPECT_EQ(dialogs->boxes()[0].style & platform::IconCritical, platform::IconCritical);
    EXPECT_EQ(state::editor().id.Famiglia_Disp, family);
    EXPECT_EQ(state::editor().id.Classe_Disp, klass);
    EXPECT_TRUE(commandBytes().empty());
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(MeasureLoop, DeviceChangedCancelStartsWithTheStartingValues)
{
    state::editor().id.Famiglia_Disp = 2;
    auto &link = state::link();
    link.Campo_Basso = 25;
    link.Campo_Alto = 125;
    dialogs->answer(platform::AnswerCancel);
    stopAtPass(3);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

    // No calibration or range read: the output stays 0 and the value at the range's minimum.
    for (const QByteArray &b : commandBytes()) {
        EXPECT_FALSE(b.startsWith("$R"));
        EXPECT_NE(b, frames::FP);
    }
    EXPECT_EQ(display.Caption(), dec("25.00  °C"));
    // Family 2 shows its output in mA whatever the output code.
    EXPECT_EQ(Label2.Caption(), dec("0.000  mA"));
    EXPECT_FLOAT_EQ(float(ProgressBar1.Max()), 100);
    EXPECT_EQ(fromStream().front(), frames::MI);
}

TEST_F(MeasureLoop, StreamThatStopsRetryRestartsItCancelEndsNotConnected)
{
    onPass = [this](int n) {
        if (n == 2) {
            transmitter.setSilent(true);
            transmitter.clearFrames();
            written.clear();
        }
    };
    dialogs->answers({platform::AnswerRetry, platform::AnswerCancel});

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), -1);

    EXPECT_EQ(notConnected, 1);
    EXPECT_FALSE(Command1.isEnabled());
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes()[0].text, platform::LoadResString(300 + 85));
    ASSERT_TRUE(allWritesLogged());
    // Retry: "$FPxx" from the transaction, then the stream again; after Cancel nothing more.
    EXPECT_EQ(commandBytes(), (std::vector<QByteArray>{frames::FP, frames::SM, frames::MI}));
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(MeasureLoop, FailedCalibrationReadEndsBeforeTheStream)
{
    // The identification and the output byte come, then the calibration's first byte does not.
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    QFile old(logPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("from an earlier run\r\n");
    old.close();

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 0);

    EXPECT_EQ(notConnected, 1);
    EXPECT_TRUE(state::link().Errore_Taratura);
    EXPECT_EQ(fromStream(), std::vector<QByteArray>{});
    EXPECT_EQ(clockCalls, 0);
    EXPECT_EQ(logBytes(), QByteArray("from an earlier run\r\n"));
}

// The output byte's code chooses the calibration set the output value is measured under: every
// set of families 3 and 4 holds its own calibration here, and the bits above the code are set,
// so a value measured under another set, or under none, shows another output. The code is the
// one the measurement reads at address 7, not the last read configuration's, which only chooses
// the output's unit. A value handed over, not a matter of the line's timing: the transmitter
// answers in-process, on virtual time.
TEST_F(MeasureLoop, OutputValueFollowsTheCalibrationSetOfTheOutputCode)
{
    struct Row {
        uint8_t family;
        int code;         // the output byte's
        int lastReadCode; // Indice_Cal_Uscita of the last read configuration
        const char *label2;
    };
    // Output table points P = 1000 and Q = 3000 counts, a stream of 2000 counts: the output is
    // C3 + (2000 - C0) * (C2 - C3) / (C1 - C0) under the chosen set (C0, C1 by family and code).
    const Row rows[] = {
        {4, 2, 2, "11.381  mA"}, // 253, 252, 249: 4 and 20 mA at 808 and 3392
        {3, 1, 1, "13.541  mA"}, // the same bytes: 4 and 20 mA at 3412 and 1044
        {3, 2, 2, "0.571   V"},  // 230, 229, 228 with -7000 and +3000: -7 and 7 V at 2848 and 1280
        {4, 1, 1, "5.209   V"},  // the same bytes: 0 and 10 V at 3148 and 944
        {3, 0, 0, "0.782  mA"},  // 248, 232, 231 with -12000 and +8000: -10 and 10 mA at 2800 and 1316
        // The transmitter now holds the negative current while the last read said current
        // (code 1, 13.541 mA): the value follows the set read now, in the unit of the last read.
        {3, 0, 1, "0.782  mA"},
    };
    sim::Memory m = sim::defaultMemory();
    testsupport::putFloat24(m, m[3], 1000);     // first point of the output table
    testsupport::putFloat24(m, m[4] - 3, 3000); // its last regular point (no appended point)
    const auto calibration = [&m](int h, int g, int b, int hValue, int gValue, int bValue) {
        m[size_t(h)] = uint8_t(hValue);
        m[size_t(g)] = uint8_t(gValue);
        m[size_t(b)] = uint8_t(bValue);
    };
    calibration(253, 252, 249, 160, 0xFF, 160); // 4000 and 4000 + 16000
    calibration(230, 229, 228, 0, 0x0F, 160);   // 0 and 4000 before the set's offsets
    calibration(248, 232, 231, 208, 0x77, 208); // 2000 and 2000

    MSComm1().setPortOpen(false);
    sim::TransmitterSim local;
    local.setStreamValue(2000);
    local.setStreamRate(25);
    testsupport::InProcessTransmitter inProcess(local, 1);
    MSComm1().setPortOpen(true);
    for (const Row &r : rows) {
        SCOPED_TRACE("family " + std::to_string(r.family) + " code " + std::to_string(r.code) + " last read "
                     + std::to_string(r.lastReadCode));
        m[7] = uint8_t(0xFC | r.code);
        local.setMemory(m);
        local.setIdentity({r.family, 10, 0, 0});
        state::editor().id.Famiglia_Disp = r.family;
        state::codec().Indice_Cal_Uscita = uint8_t(r.lastReadCode);
        Label2.setCaption(QString());
        clockCalls = 0;
        stopAtPass(3);

        EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

        EXPECT_EQ(Label2.Caption().toStdString(), dec(r.label2).toStdString());
        EXPECT_EQ(notConnected, 0);
    }
    MSComm1().setPortOpen(false);
}

TEST_F(MeasureLoop, LogLinesEveryMoreThanFiveSeconds)
{
    struct Row {
        int stepMs;
        int passes;
        int lines;
    };
    // 1 s a pass: lines at passes 6, 12, 18. 2.5 s a pass: pass 2 is exactly 5 s after the
    // start, which is not more than 5 s; pass 3 writes, pass 5 is again exactly 5 s after it.
    // 5.001 s: every pass, the first one with the texts from before the first value.
    const Row rows[] = {{1000, 20, 3}, {2500, 5, 1}, {5001, 4, 4}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.stepMs);
        clockCalls = 0;
        fakeStepMs = r.stepMs;
        display.setCaption(QString());
        Label2.setCaption(QString());
        stopAtPass(r.passes);
        // Created anew at every start.
        QFile old(logPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old line\r\n");
        old.close();

        ASSERT_EQ(Ciclo_Misura(windowMeasureView()), 1);

        // UTF-8 text, LF at each line's end: the degree sign is two bytes.
        const QByteArray shown = (display.Caption() + QChar(9) + Label2.Caption()).toUtf8() + "\n";
        EXPECT_EQ(shown, (dec("600  ") + QChar(0xB0) + dec("C\t11.999  mA")).toUtf8() + "\n");
        EXPECT_TRUE(shown.contains("\xC2\xB0"));
        QByteArray expected;
        for (int i = 0; i < r.lines; ++i)
            expected += (r.stepMs > 5000 && i == 0) ? QByteArray("\t\n") : shown;
        EXPECT_EQ(logBytes(), expected);
    }
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(MeasureLoop, LogThatCannotBeCreatedIsReportedOnceAndTheRunGoesOn)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("stab.dat")));
    fakeStepMs = 6000;
    dialogs->answer(platform::AnswerOk);
    stopAtPass(4);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_TRUE(dialogs->boxes()[0].text.startsWith(platform::LoadResString(300 + 275)));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::IconExclamation);
    EXPECT_FALSE(display.Caption().isEmpty());
}

TEST_F(MeasureLoop, LogWriteThatFailsIsReportedOnceAndTheLogClosed)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), logPath()));
    fakeStepMs = 6000; // a line at every pass
    dialogs->answer(platform::AnswerOk);
    stopAtPass(5);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_TRUE(dialogs->boxes()[0].text.startsWith(platform::LoadResString(300 + 276)));
    EXPECT_EQ(clockCalls, 6);
}

TEST_F(MeasureLoop, LargeDisplayFollowsOnlyWhileVisible)
{
    only_display &big = only_displayForm().get();
    onPass = [&](int n) {
        if (n == 3)
            big.Show();
        if (n == 5) {
            EXPECT_EQ(big.Label1->Caption(), display.Caption());
            big.Command1->press();
            big.Label1->setCaption(QStringLiteral("kept"));
        }
        if (n == 8)
            state::editor().Misura_In_Corso = false;
    };
    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);
    EXPECT_EQ(big.Label1->Caption(), QStringLiteral("kept"));
    EXPECT_FALSE(big.isVisible());
}
