// The communication window: hand-over of the ranges and regulators, the two
// branches of its job, the device-busy flag and the animation.
#include "link_fixture.h"

#include "link/measurement.h"
#include "link_ui/video.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/resources.h"
#include "platform/toolbar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

TEST(CustomRange, LastEnteredPointWhenOneWasAppended)
{
    state::resetAll();
    auto &ed = state::editor();
    ed.Punti_Fisico = {};
    ed.Punti_Fisico[0] = -50;
    ed.Punti_Fisico[1] = 0;
    ed.Punti_Fisico[2] = 100;
    ed.Punti_Fisico[3] = 150; // extrapolated to make the count odd
    ed.Ultimo_Punto = 3;
    ed.Punto_Aggiunto = true;
    float upper = 0, lower = 0;
    customRange(upper, lower);
    EXPECT_FLOAT_EQ(upper, 100);
    EXPECT_FLOAT_EQ(lower, -50);

    ed.Punto_Aggiunto = false;
    customRange(upper, lower);
    EXPECT_FLOAT_EQ(upper, 150);
    state::resetAll();
}

// The job's shared variables, wherever they live, go back to their start with the rest: a
// test that leaves one set would hand it to the next.
TEST(JobSharedVariables, ResetAllPutsThemBack)
{
    lastJobOutcome().ran = true;
    lastJobOutcome().notWritten = QStringList{QStringLiteral("Damping")};
    measurementJob() = nullptr;
    memoryReadWatcher() = [](int, uint8_t) {};
    setMeasureClock([] { return int64_t(0); });
    state::link().lastPlan = codec::ProgrammingPlan{};

    state::resetAll();

    EXPECT_FALSE(lastJobOutcome().ran);
    EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    EXPECT_TRUE(bool(measurementJob()));
    EXPECT_FALSE(bool(memoryReadWatcher()));
    EXPECT_FALSE(bool(state::link().measureClock));
    EXPECT_FALSE(state::link().lastPlan.has_value());
}

class JobWindow : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        auto &w = window_registry::programWindow();
        w.Command1 = &command1;
        w.Spia = &spia;
        auto &m = window_registry::mainWindow();
        m.start = &start;
        m.Toolbar1 = &toolbar;
        for (const char *key : {"start", "stop", "txrx"})
            toolbar.addButton(QString::fromLatin1(key), QIcon(), QString());
        host().Modo = [this](int index) { return index == mode; };
        host().outMaxText = [this] { return outMax; };
        host().outMinText = [this] { return outMin; };
        host().Vuscite = [] { return 0; };
        host().AdjMaxText = [] { return QStringLiteral("1.5"); };
        host().AdjMinText = [] { return QStringLiteral("-2"); };
        host().inMaxText = [this] { return inMax; };
        host().inMinText = [this] { return inMin; };
        host().programmingInputs = [] {
            ProgrammingWindowInputs in;
            in.offsetCjcText = QStringLiteral("0");
            in.dampingText = QStringLiteral("0");
            return in;
        };
        host().Leggi_Pgm = [this] {
            readBackAt.start();
            ++readBacks;
            return false;
        };
    }
    void TearDown() override
    {
        VideoForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host() = JobWindowHost{};
        measurementJob() = [] { return Ciclo_Misura(windowMeasureView()); };
        window_registry::programWindow() = window_registry::ProgramControls{};
        window_registry::mainWindow() = window_registry::MainWindowControls{};
        LinkTest::TearDown();
    }
    static JobWindowHost &host() { return jobWindowHost(); }

    void showJob() { VideoForm().get().ShowModal(); }

    int mode = 1;
    QString outMax = QStringLiteral("20"), outMin = QStringLiteral("4");
    QString inMax = QStringLiteral("1370"), inMin = QStringLiteral("-200");
    int readBacks = 0;
    QElapsedTimer readBackAt;
    platform::CommandButton command1;
    platform::Shape spia;
    platform::MenuItem start{QStringLiteral("Start")};
    platform::Toolbar toolbar;
};

TEST_F(JobWindow, LoadCaptionsAndStartsBothTimers)
{
    Video &v = VideoForm().get();
    EXPECT_EQ(v.Label1->Caption(), platform::LoadResString(300 + 146));
    EXPECT_EQ(v.Label2->Caption(), platform::LoadResString(300 + 147));
    EXPECT_EQ(v.Timer1->Interval(), 300);
    EXPECT_TRUE(v.Timer1->Enabled());
    EXPECT_EQ(v.Timer2->Interval(), 100);
    EXPECT_TRUE(v.Timer2->Enabled());
    EXPECT_EQ(v.Fase_Anim, 1);
    EXPECT_FALSE(v.Picture2->pixmap().isNull());
    v.Timer2->setEnabled(false);
}

TEST_F(JobWindow, AnimationAlternatesItsTwoPictures)
{
    Video &v = VideoForm().get();
    v.Timer2->setEnabled(false);
    // The ticks are the test's own: each pumps the window's events, where a real one could
    // come in between on a slow machine.
    v.Timer1->setEnabled(false);
    v.Timer1_Timer();
    EXPECT_EQ(v.shownPicture(), videoPictureA);
    EXPECT_EQ(v.Timer1->Interval(), 200);
    EXPECT_EQ(v.Fase_Anim, -1);
    const QImage first = v.Picture4->pixmap().toImage();
    v.Timer1_Timer();
    EXPECT_EQ(v.shownPicture(), videoPictureB);
    EXPECT_EQ(v.Fase_Anim, 1);
    EXPECT_NE(v.Picture4->pixmap().toImage(), first);
    v.Timer1_Timer();
    EXPECT_EQ(v.shownPicture(), videoPictureA);
}

TEST_F(JobWindow, MeasurementStoppedByTheUserEnablesStartAgain)
{
    mode = 0;
    command1.setEnabled(false);
    start.setEnabled(false);
    toolbar.setEnabled(false);
    toolbar.setButtonEnabled(QStringLiteral("start"), false);
    bool busyDuring = false;
    unsigned lightDuring = 0;
    measurementJob() = [&] {
        busyDuring = state::link().deviceBusy;
        lightDuring = spia.FillColor();
        return 1;
    };
    showJob();
    EXPECT_TRUE(busyDuring);
    EXPECT_EQ(lightDuring, 0x80FF80u);
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_TRUE(command1.isEnabled());
    EXPECT_TRUE(start.isEnabled());
    EXPECT_TRUE(toolbar.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(toolbar.isEnabled());
    EXPECT_FALSE(VideoForm().loaded());
}

TEST_F(JobWindow, FailedMeasurementLeavesStartDisabled)
{
    mode = 0;
    command1.setEnabled(false);
    start.setEnabled(false);
    toolbar.setEnabled(false);
    toolbar.setButtonEnabled(QStringLiteral("start"), false);
    measurementJob() = [] { return -1; };
    showJob();
    EXPECT_FALSE(command1.isEnabled());
    EXPECT_FALSE(start.isEnabled());
    EXPECT_FALSE(toolbar.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(toolbar.isEnabled());
    EXPECT_FALSE(state::link().deviceBusy);
}

// A run the identity check cancels is declined: no pause, no read-back; what was handed over
// is the window's range and regulators.
TEST_F(JobWindow, DeclinedRunHasNoPauseAndNoReadBack)
{
    state::editor().id.Famiglia_Disp = 3; // the transmitter answers family 4
    dialogs->answer(platform::AnswerCancel);
    QElapsedTimer clock;
    clock.start();
    showJob();
    EXPECT_EQ(lastJobOutcome().result, runDeclined);
    EXPECT_FALSE(lastJobOutcome().readBack);
    EXPECT_EQ(readBacks, 0);
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Min_Pgm, -200);
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Max_Pgm, 1370);
    EXPECT_FLOAT_EQ(lastJobOutcome().Adj_Max_Pgm, 1.5);
    EXPECT_FLOAT_EQ(lastJobOutcome().Adj_Min_Pgm, -2);
    EXPECT_EQ(lastJobOutcome().Codice_Uscita, 1); // family 3, 4..20 mA
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_EQ(spia.FillColor(), 0x80FF80u);
    for (const auto &f : transmitter.commands())
        EXPECT_FALSE(f.bytes.startsWith("$W"));
}

TEST_F(JobWindow, CustomTableHandsOverItsFirstAndLastEnteredPoints)
{
    auto &ed = state::editor();
    ed.Ingresso_Custom = true;
    ed.Punti_Fisico[0] = 10;
    ed.Punti_Fisico[1] = 20;
    ed.Punti_Fisico[2] = 35;
    ed.Punti_Fisico[3] = 50;
    ed.Ultimo_Punto = 3;
    ed.Punto_Aggiunto = true;
    ed.id.Famiglia_Disp = 3;
    dialogs->answer(platform::AnswerCancel);
    showJob();
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Max_Pgm, 35);
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Min_Pgm, 10);
}

// An accepted run waits 2 s after its last frame, then reads the configuration back.
TEST_F(JobWindow, AcceptedRunPausesThenReadsBack)
{
    inMax = QStringLiteral("1200");
    inMin = QStringLiteral("0");
    state::editor().Codice_Ingresso = 1;
    state::editor().Flag_Pgm = 0x83;
    showJob();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().readBack);
    EXPECT_EQ(readBacks, 1);
    const auto log = transmitter.frames();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().bytes, frames::FP);
    const auto sinceLast = std::chrono::duration_cast<std::chrono::milliseconds>(sim::Clock::now() - log.back().at);
    EXPECT_GE(sinceLast.count() - readBackAt.elapsed(), 2000 - jitter.count());
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_FALSE(VideoForm().loaded());
}

// A measurement hides the window after its first value: nobody sees the animation then, so it
// rests, and goes on when the window is shown again. The two pictures are rendered once.
TEST_F(JobWindow, AnimationRestsWhileTheWindowIsHidden)
{
    Video &v = VideoForm().get();
    v.Timer2->setEnabled(false);
    v.Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.Timer1->Enabled());
    v.Timer1_Timer();
    const qint64 firstPicture = v.Picture4->pixmap().cacheKey();
    v.Timer1_Timer();
    v.Timer1_Timer();
    EXPECT_EQ(v.Picture4->pixmap().cacheKey(), firstPicture);

    v.Hide();
    EXPECT_FALSE(v.Timer1->Enabled());
    v.Show();
    EXPECT_TRUE(v.Timer1->Enabled());
    EXPECT_EQ(v.Timer1->Interval(), 200);
    v.Hide();
}

// Every job opens a new window; its picture is the one drawn for the first, so no job leaves
// a fresh copy of it behind in Qt's picture cache, and the window itself goes with its job.
TEST_F(JobWindow, EachJobWindowShowsThePictureDrawnOnce)
{
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    Video &first = VideoForm().get();
    first.Timer2->setEnabled(false);
    const QPixmap picture = first.Picture2->pixmap();
    ASSERT_FALSE(picture.isNull());
    VideoForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore);

    Video &second = VideoForm().get();
    second.Timer2->setEnabled(false);
    EXPECT_EQ(second.Picture2->pixmap().cacheKey(), picture.cacheKey());
    EXPECT_EQ(second.Picture2->pixmap().toImage(), picture.toImage());
}
