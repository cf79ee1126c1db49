// The connection test window on its own, against the simulated transmitter on a real
// pseudo-terminal: what counts as an answer, the "MI" cadence, the 5 s limit, and what it
// sets in the programming window's and the main window's controls.
#include "program_fixture.h"

#include "platform/port_peer.h"

#include "platform/dialogs.h"
#include "platform/numtext.h"

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using platform::AnswerCancel;
using platform::AnswerRetry;

namespace {

// Stand-ins for the programming window's controls the test sets.
struct ProgramControlsStub {
    ProgramControlsStub()
    {
        auto &w = window_registry::programWindow();
        w.Command1 = &Command1;
        w.Command3 = &Command3;
        w.txtMod = &txtMod;
        w.RichTextBox1 = &RichTextBox1;
    }
    ~ProgramControlsStub() { window_registry::programWindow() = window_registry::ProgramControls{}; }
    platform::CommandButton Command1;
    platform::CommandButton Command3;
    platform::MultiText txtMod;
    platform::MultiText RichTextBox1;
};

class ConnectionTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The test's resend cadence and its 5 s limit are the line's timing: a real line.
        plugTransmitter({}, Wire::Pty);
        Apri_Porta(1, QStringLiteral("9600,n,8,1"));
        started = sim::Clock::now();
        // "MI" stamped as its write returns, on the program's thread; every write counted.
        platform::setPortWriteTap([this](const QByteArray &b) {
            ++writes;
            if (b == frames::MI)
                miWritten.push_back(sim::Clock::now());
        });
    }

    void TearDown() override
    {
        platform::setPortWriteTap(nullptr);
        ProgramFixture::TearDown();
    }

    // Shows the window modally, as the programming window's load does; returns Esito_Conn.
    QString runTest()
    {
        state::link().Esito_Conn = QStringLiteral("unset");
        TentConn &w = TentConnForm().get();
        EXPECT_EQ(w.Label1->Caption(), en(114));
        EXPECT_EQ(w.N_Tent->Caption(), QStringLiteral(" 1"));
        started = sim::Clock::now();
        w.ShowModal();
        EXPECT_FALSE(TentConnForm().loaded());
        return state::link().Esito_Conn;
    }

    std::vector<sim::Frame> framesStartingWith(const QByteArray &prefix) const
    {
        std::vector<sim::Frame> out;
        for (const sim::Frame &f : transmitter.commands())
            if (f.bytes.startsWith(prefix))
                out.push_back(f);
        return out;
    }

    // The simulator logs on its own thread: waits until a frame just sent is in the log.
    size_t waitForCount(const QByteArray &prefix, size_t count)
    {
        (void)QTest::qWaitFor([&] { return framesStartingWith(prefix).size() >= count; }, 5000);
        return framesStartingWith(prefix).size();
    }

    // Waits until the program's port holds at least `count` bytes the simulator sent.
    bool inputWaiting(int count)
    {
        return QTest::qWaitFor([&] { return MSComm1().InBufferCount() >= count; }, 5000);
    }

    ProgramControlsStub program;
    sim::Clock::time_point started;
    std::vector<sim::Clock::time_point> miWritten;
    size_t writes = 0;
};

TEST_F(ConnectionTest, StreamingTransmitterAnswersAtOnceAndIsStopped)
{
    // The transmitter already streams, and a stale byte waits: it is discarded, and the next
    // frame of the stream is the answer, before any "MI" of the test.
    MSComm1().Output(frames::MI);
    ASSERT_TRUE(transmitter.waitForFrames(1, 2000));
    ASSERT_TRUE(inputWaiting(1));
    transmitter.clearFrames();
    program.Command1.setEnabled(false);
    main.Toolbar1.setButtonEnabled(QStringLiteral("connect"), false);

    EXPECT_TRUE(runTest().isEmpty());

    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(framesStartingWith("MI").empty());
    EXPECT_EQ(waitForCount("SM", 1), 1u);
    EXPECT_FALSE(transmitter.streaming());
    EXPECT_TRUE(program.Command1.isEnabled());
    EXPECT_TRUE(program.Command3.isEnabled());
    EXPECT_TRUE(main.start.isEnabled());
    EXPECT_TRUE(main.stoppa.isEnabled());
    for (const char *key : {"start", "stop", "connect"})
        EXPECT_TRUE(main.Toolbar1.buttonEnabled(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(ConnectionTest, SilenceForFiveSecondsThenCancel)
{
    transmitter.setSilent(true);
    // Bytes waiting before the test do not count as an answer.
    transmitter.send(QByteArrayLiteral("A12345\r\n"));
    ASSERT_TRUE(inputWaiting(8));
    dialogs->answer(AnswerCancel);
    sim::Clock::time_point boxAt{};
    QString attemptShown;
    dialogs->onBox = [&](const platform::ScriptedDialogs::Box &) {
        boxAt = sim::Clock::now();
        attemptShown = TentConnForm().peek()->N_Tent->Caption();
    };

    EXPECT_EQ(runTest(), QStringLiteral("errore"));

    EXPECT_GE(boxAt - started, 5000ms);
    // Every "MI" written is in the simulator's log once its thread, which a busy machine may
    // run late, has caught up.
    ASSERT_GE(miWritten.size(), 3u);
    ASSERT_EQ(waitForCount("MI", miWritten.size()), miWritten.size());
    const auto mi = framesStartingWith("MI");
    EXPECT_GE(miWritten.front() - started, 500ms);
    for (size_t i = 1; i < miWritten.size(); ++i)
        EXPECT_GE(miWritten[i] - miWritten[i - 1], 500ms);
    // The attempt label shows the number of the last "MI" sent.
    EXPECT_EQ(attemptShown, platform::Str(int16_t(mi.size())));
    EXPECT_EQ(waitForCount("SM", 1), 1u);
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_EQ(program.txtMod.Text(), en(84));
    EXPECT_EQ(program.RichTextBox1.Text(), en(115));
    EXPECT_FALSE(program.Command1.isEnabled());
    EXPECT_FALSE(program.Command3.isEnabled());
    EXPECT_FALSE(main.start.isEnabled());
    EXPECT_FALSE(main.stoppa.isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("stop")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[0].title, en(145));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::IconCritical | platform::ButtonsRetryCancel);
}

TEST_F(ConnectionTest, RetrySendsNothingAndLeavesTheSummaryAlone)
{
    transmitter.setSilent(true);
    program.RichTextBox1.setText(QStringLiteral("summary"));
    dialogs->answer(AnswerRetry);
    size_t writesAtBox = 0;
    size_t framesAtBox = 0;
    dialogs->onBox = [&](const platform::ScriptedDialogs::Box &) {
        writesAtBox = writes;
        // Every write is one frame: the log then holds all the program sent before the box.
        EXPECT_TRUE(transmitter.waitForFrames(writesAtBox, 5000));
        framesAtBox = transmitter.frames().size();
    };

    EXPECT_EQ(runTest(), QStringLiteral("Riprova"));

    // The program's thread is this one: with no write since the box, nothing more can reach the
    // transmitter, and its log has stayed as it was.
    EXPECT_EQ(writes, writesAtBox);
    EXPECT_TRUE(transmitter.waitForFrames(writes, 5000));
    EXPECT_EQ(transmitter.frames().size(), framesAtBox);
    EXPECT_EQ(program.RichTextBox1.Text(), QStringLiteral("summary"));
    EXPECT_EQ(program.txtMod.Text(), en(84));
    EXPECT_FALSE(state::link().Connesso);
}

TEST_F(ConnectionTest, OneStrayByteCountsAsAnAnswer)
{
    transmitter.setSilent(true);
    // Sent well after the test's start, so the discard at the start does not take it. The
    // wait is measured from the moment the byte was scheduled, not from the window's showing
    // (which a busy machine may delay).
    const sim::Clock::time_point scheduled = sim::Clock::now();
    transmitter.send(QByteArrayLiteral("\x55"), 1700);

    EXPECT_TRUE(runTest().isEmpty());

    EXPECT_TRUE(state::link().Connesso);
    EXPECT_GE(sim::Clock::now() - scheduled, 1700ms);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(ConnectionTest, TheWindowCannotBeClosedWhileTheTestRuns)
{
    transmitter.setSilent(true);
    transmitter.send(QByteArrayLiteral("\x55"), 1200);
    bool stillShown = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (auto *w = qobject_cast<TentConn *>(&form))
            QTimer::singleShot(300, w, [w, &stillShown] {
                w->close();
                stillShown = w->isVisible() && !w->isUnloaded();
            });
    };

    EXPECT_TRUE(runTest().isEmpty());
    EXPECT_TRUE(stillShown);
}

} // namespace
