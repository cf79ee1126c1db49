// Run control of the programming window: the programming parameters, the mode buttons, Stop,
// and Start in both modes with its checks before a programming run.
#include "program_fixture.h"
#include "readback_images.h"

#include "link/measurement.h"
#include "link/programming_run.h"
#include "link_ui/video.h"
#include "link_ui/window_views.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"

#include <QTest>
#include <QTimer>

using platform::AnswerOk;

namespace {

constexpr unsigned red = 0xFF0000;
constexpr unsigned yellow = 0xFFFF00;
constexpr unsigned cyan = 0x00FFFF;

class RunControl : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        window_registry::mainWindow().lingua = &lingua;
        previousHook = platform::Form::onModalShown;
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<Video *>(&form)) {
                ++videosShown;
                if (duringJob)
                    duringJob();
            }
        };
    }
    void TearDown() override
    {
        VideoForm().unload();
        measurementJob() = [] { return Ciclo_Misura(windowMeasureView()); };
        platform::Form::onModalShown = previousHook;
        window_registry::mainWindow().lingua = nullptr;
        LoadedProgramFixture::TearDown();
    }

    // The job window's own refusal of a second job is what keeps a busy Start out; tests of the
    // window below never let a job start when a box refuses.
    void programMode() { p->Modo->at(1)->setValue(true); }

    // Start, with `text` the one box the run shows, answered OK (none when null): the run goes
    // to its end with its read-back.
    void startSeeingOnly(const char *text)
    {
        if (text)
            dialogs->answer(AnswerOk);

        p->Command1_Click();

        EXPECT_EQ(videosShown, 1);
        if (text) {
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text, QString::fromUtf8(text));
        } else {
            EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
        }
        EXPECT_EQ(lastJobOutcome().result, runDone);
        EXPECT_TRUE(lastJobOutcome().readBack);
    }

    platform::MenuItem lingua{QStringLiteral("Lingua")};
    std::function<void(platform::Form &)> previousHook;
    std::function<void()> duringJob;
    int videosShown = 0;
};

// ---- programming parameters ----

struct FlagCase {
    const char *name;
    int kind;  // Strumento entry
    int type;  // Tipo, pt or TypePot entry
    int wires; // fili entry, -1 leave
    bool junction, linear, custom;
    bool celsius, direct, breakDown;
    int16_t code;
    int flags;
};

class ProgrammingParameters : public RunControl, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ProgrammingParameters, CodeAndFlags)
{
    const FlagCase &c = GetParam();
    p->Strumento->setListIndex(c.kind);
    if (c.kind == 0)
        p->Tipo->setListIndex(c.type);
    if (c.kind == 1)
        p->pt->setListIndex(c.type);
    if (c.kind == 2)
        p->TypePot->setListIndex(c.type);
    if (c.wires >= 0)
        p->fili->setListIndex(c.wires);
    p->Giunto[0]->setValue(c.junction ? 1 : 0);
    p->Linear->setValue(c.linear ? 1 : 0);
    state::editor().Modo_Interattivo = false; // the points dialog stays hidden
    p->Custom->setValue(c.custom ? 1 : 0);
    p->Centigradi = c.celsius;
    p->mA4_20 = c.direct;
    p->setBreakDown(c.breakDown);

    p->par_pgm();
    auto &ed = state::editor();
    EXPECT_EQ(ed.Codice_Ingresso, c.code);
    EXPECT_EQ(ed.Flag_Pgm, c.flags);
    EXPECT_EQ(ed.Ingresso_Custom, c.custom);
    // Each call starts from zero.
    p->par_pgm();
    EXPECT_EQ(ed.Flag_Pgm, c.flags);
    EXPECT_EQ(ed.Codice_Ingresso, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammingParameters,
    ::testing::Values(FlagCase{"CustomTypeK", 0, 0, -1, true, true, true, true, true, false, 1, 0xA3},
                      FlagCase{"Pt1000FourWiresF", 1, 1, 2, false, true, false, false, false, true, 22, 0xCE},
                      FlagCase{"VoltageNoUnitBit", 3, 0, -1, false, false, false, false, true, true, 36, 0x00},
                      FlagCase{"ThirdPotentiometerF", 2, 2, -1, false, false, false, false, true, false, 33, 0x88},
                      FlagCase{"ResistanceThreeWires", 4, 0, 1, false, false, false, true, true, false, 51, 0x81},
                      FlagCase{"ThermocoupleReverse", 0, 0, -1, false, false, false, true, false, false, 1, 0x40}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- mode and Stop ----

TEST_F(RunControl, ModeButtonsSwapPanelsColoursAndTips)
{
    QAction *stop = main.Toolbar1.Button(QStringLiteral("stop"));
    p->Modo_Click(1);
    EXPECT_EQ(p->Command1->BackColor(), cyan);
    EXPECT_EQ(p->Command3->BackColor(), cyan);
    EXPECT_TRUE(p->Frame13->isHidden());
    EXPECT_TRUE(p->Command3->isHidden());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_EQ(p->Command1->toolTip(), en(104));
    EXPECT_TRUE(p->frm_disp->isHidden());
    EXPECT_FALSE(p->Ingr->isHidden());

    p->Modo_Click(0);
    EXPECT_EQ(p->Command1->BackColor(), yellow);
    EXPECT_EQ(p->Command3->BackColor(), yellow);
    EXPECT_FALSE(p->Command3->isHidden());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(p->Command1->toolTip(), en(103));
    EXPECT_FALSE(p->Frame13->isHidden());
    EXPECT_TRUE(p->Ingr->isHidden());
    EXPECT_FALSE(p->frm_disp->isHidden());

    // Any other index changes nothing.
    p->Modo_Click(2);
    EXPECT_EQ(p->Command1->BackColor(), yellow);
    EXPECT_TRUE(p->Ingr->isHidden());
}

TEST_F(RunControl, StopOnlyClearsTheRunningFlag)
{
    state::editor().Misura_In_Corso = true;
    const bool startEnabled = p->Command1->isEnabled();
    p->Command3->setEnabled(true);
    p->Command3->press();
    EXPECT_FALSE(state::editor().Misura_In_Corso);
    EXPECT_EQ(p->Command1->isEnabled(), startEnabled);
    EXPECT_EQ(videosShown, 0);
}

TEST_F(RunControl, StartDoesNothingWhileADeviceJobRuns)
{
    state::link().deviceBusy = true;
    p->Passo_Guida = 3;
    p->Command1_Click();
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(p->Passo_Guida, 3);
    programMode();
    p->Command1_Click();
    EXPECT_EQ(videosShown, 0);
    EXPECT_TRUE(p->cont_tot->isEnabled());
    state::link().deviceBusy = false;
}

// ---- Start in measure mode ----

TEST_F(RunControl, MeasureStartDisablesTheCommandsAndRestoresThemAfterwards)
{
    p->Command1->setEnabled(true);
    p->Passo_Guida = 2;
    p->OperGuid->show();
    struct During {
        bool start, stop, umis, program, toolbar, txrx, wiz, busy;
    } during{};
    measurementJob() = [&] {
        during = {p->Command1->isEnabled(),
                  p->Command3->isEnabled(),
                  p->umis->isEnabled(),
                  p->Modo->at(1)->isEnabled(),
                  main.Toolbar1.isEnabled(),
                  main.Toolbar1.buttonEnabled(QStringLiteral("txrx")),
                  main.Toolbar1.buttonEnabled(QStringLiteral("Wiz")),
                  state::link().deviceBusy};
        p->display->setCaption(QStringLiteral("12.5"));
        p->Label2->setCaption(QStringLiteral("5.6"));
        return 1;
    };
    p->Command1_Click();

    EXPECT_EQ(videosShown, 1);
    EXPECT_FALSE(during.start);
    EXPECT_FALSE(during.stop);
    EXPECT_FALSE(during.umis);
    EXPECT_FALSE(during.program);
    EXPECT_FALSE(during.toolbar);
    EXPECT_TRUE(during.txrx);
    EXPECT_FALSE(during.wiz);
    EXPECT_TRUE(during.busy);
    EXPECT_TRUE(p->OperGuid->isHidden());
    EXPECT_EQ(p->Passo_Guida, 0);

    EXPECT_TRUE(p->Command1->isEnabled()); // stopped by the user
    EXPECT_TRUE(p->umis->isEnabled());
    EXPECT_TRUE(p->Modo->at(1)->isEnabled());
    EXPECT_TRUE(p->Modo->at(0)->Value());
    EXPECT_TRUE(main.Toolbar1.isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("Wiz")));
    EXPECT_TRUE(p->display->Caption().isEmpty());
    EXPECT_TRUE(p->Label2->Caption().isEmpty());
    EXPECT_EQ(p->Spia->FillColor(), red);
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(RunControl, MeasurementEndedByAFailureLeavesStartDisabled)
{
    p->Command1->setEnabled(true);
    measurementJob() = [] { return -1; };
    p->Command1_Click();
    EXPECT_FALSE(p->Command1->isEnabled());
    EXPECT_TRUE(main.Toolbar1.isEnabled());
    EXPECT_TRUE(p->Modo->at(0)->Value());
}

// ---- Start in program mode: what it refuses ----

struct Refusal {
    const char *name;
    std::function<void(Program &)> edit;
    std::function<QString()> text;
    std::function<QWidget *(Program &)> selected; // the box left selected, or null
};

class StartRefuses : public RunControl, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StartRefuses, WithAMessageAndNoRun)
{
    const Refusal &c = GetParam();
    programMode();
    state::editor().id.Classe_Disp = 10;
    c.edit(*p);
    dialogs->answer(AnswerOk);

    p->Command1_Click();

    EXPECT_EQ(videosShown, 0);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, c.text());
    if (QWidget *box = c.selected(*p)) {
        auto *edit = qobject_cast<QLineEdit *>(box);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->selectedText(), edit->text());
        EXPECT_FALSE(edit->text().isEmpty());
    }
    EXPECT_TRUE(p->cont_tot->isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("Wiz")));
    EXPECT_FALSE(state::link().deviceBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefuses,
    ::testing::Values(
        Refusal{"OutputUpperNoNumber", [](Program &p) { p.CtlRangeOut->setTextMaxP(QStringLiteral("2x")); },
                [] { return QStringLiteral("Invalid Format"); },
                [](Program &p) -> QWidget * { return p.CtlRangeOut->TextMax; }},
        Refusal{"OutputLowerEmpty", [](Program &p) { p.CtlRangeOut->setTextMinP(QString()); },
                [] { return QStringLiteral("Invalid Format"); }, [](Program &) -> QWidget * { return nullptr; }},
        Refusal{"InputLowerNoNumber", [](Program &p) { p.CtlRangeIn->setTextMinP(QStringLiteral("abc")); },
                [] { return QStringLiteral("Invalid Format"); },
                [](Program &p) -> QWidget * { return p.CtlRangeIn->TextMin; }},
        Refusal{"ZeroRegulatorNoNumber", [](Program &p) { p.AdjMax->setText(QStringLiteral("1-2")); },
                [] { return en(153); }, [](Program &p) -> QWidget * { return p.AdjMax; }},
        Refusal{"SpanRegulatorNoNumber", [](Program &p) { p.AdjMin->setText(QStringLiteral("..")); },
                [] { return en(153); }, [](Program &p) -> QWidget * { return p.AdjMin; }},
        // A number beyond the slider's ends: the run would shift the output by it and write the
        // slider's position as the regulator byte. The box names the limits.
        Refusal{"ZeroRegulatorBeyondTheLimits", [](Program &p) { p.AdjMax->setText(QStringLiteral("5.1")); },
                [] { return QStringLiteral("-5 <= Zero <= 5 %"); }, [](Program &p) -> QWidget * { return p.AdjMax; }},
        Refusal{"SpanRegulatorBeyondTheLimits", [](Program &p) { p.AdjMin->setText(QStringLiteral("-5.1")); },
                [] { return QStringLiteral("-5 <= Span <= 5 %"); }, [](Program &p) -> QWidget * { return p.AdjMin; }},
        Refusal{"CustomWithOnePoint",
                [](Program &p) {
                    state::editor().Modo_Interattivo = false; // the points dialog stays hidden
                    p.Custom->setValue(1);
                    state::editor().Num_Punti = 1;
                },
                [] { return en(170) + QStringLiteral(" 27"); }, [](Program &) -> QWidget * { return nullptr; }}),
    [](const auto &info) { return std::string(info.param.name); });

// Trips at the range's ends lie inside it.
TEST_F(RunControl, TripsAtTheRangeEndsAreAccepted)
{
    programMode();
    p->CtlRangeIn->setTextMaxP(QStringLiteral("200"));
    p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
    auto &ed = state::editor();
    ed.tripPoints.Soglia1_Alta = 200;
    ed.tripPoints.Soglia1_Bassa = 0;
    // Not connected: the identity check cannot read and the user cancels it.
    ed.id.Famiglia_Disp = 4;
    dialogs->onUnanswered = nullptr;
    p->Command1_Click();
    EXPECT_EQ(videosShown, 1);
}

// ---- Start in program mode against the transmitter ----

class ProgramStart : public RunControl {
protected:
    void SetUp() override
    {
        // A window loaded with the transmitter connected.
        ProgramFixture::SetUp();
        plugTransmitter({4, 10, 0, 0});
        p = &load();
        state::editor().Dati_Modificati = false;
        window_registry::mainWindow().lingua = &lingua;
        previousHook = platform::Form::onModalShown;
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<Video *>(&form)) {
                ++videosShown;
                if (duringJob)
                    duringJob();
            }
        };
        transmitter.clearFrames();
    }
};

TEST_F(ProgramStart, ProgramsTheWindowsConfiguration)
{
    ASSERT_TRUE(state::link().Connesso);
    programMode();
    p->CtlRangeIn->setTextMaxP(QStringLiteral("400"));
    p->CtlRangeIn->setTextMinP(QStringLiteral("-100"));
    // Typed but not confirmed: Start confirms it.
    p->AdjMax->setText(QStringLiteral("2.5"));
    auto &ed = state::editor();
    ed.tripPoints.Soglia1_Alta = 300;
    ed.tripPoints.Soglia1_Bassa = 290;
    ed.tripPoints.Soglia2_Alta = 10;
    ed.tripPoints.Soglia2_Bassa = 0;
    p->Passo_Guida = 4;
    struct During {
        bool contTot, stoppa, lingua, wiz;
    } during{true, true, true, true};
    duringJob = [&] {
        during = {p->cont_tot->isEnabled(), main.stoppa.isEnabled(), lingua.isEnabled(),
                  main.Toolbar1.buttonEnabled(QStringLiteral("Wiz"))};
    };

    p->Command1_Click();

    EXPECT_EQ(videosShown, 1);
    EXPECT_EQ(p->Passo_Guida, 0);
    EXPECT_FALSE(during.contTot);
    EXPECT_FALSE(during.stoppa);
    EXPECT_FALSE(during.lingua);
    EXPECT_FALSE(during.wiz);
    EXPECT_TRUE(p->cont_tot->isEnabled());
    // Stop's item stays off in programming mode, where the window's and the toolbar's Stop
    // are hidden; measure mode gives it back.
    EXPECT_FALSE(main.stoppa.isEnabled());
    EXPECT_TRUE(main.start.isEnabled());
    EXPECT_TRUE(lingua.isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("Wiz")));
    EXPECT_EQ(p->Spia->FillColor(), red);
    EXPECT_TRUE(p->Modo->at(1)->Value());
    p->Modo->at(0)->setValue(true);
    EXPECT_TRUE(main.stoppa.isEnabled());
    p->Modo->at(1)->setValue(true);
    EXPECT_FALSE(main.stoppa.isEnabled());
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_TRUE(dialogs->boxes().empty());

    EXPECT_EQ(p->Slider3->Value(), 25);
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().readBack);
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Max_Pgm, 400);
    EXPECT_FLOAT_EQ(lastJobOutcome().Ingr_Min_Pgm, -100);
    EXPECT_FLOAT_EQ(lastJobOutcome().Adj_Max_Pgm, 2.5);

    // The transmitter holds the window's configuration: input code 1 (type K), the flags 0x83
    // of the factory configuration (the window's defaults: linearised, internal junction, no
    // appended point), the zero regulator at 2.5 % (25 tenths over the bias 127), the span
    // regulator at 0.
    EXPECT_EQ(transmitter.byte(10), 1);
    EXPECT_EQ(transmitter.byte(11), 0x83);
    EXPECT_EQ(transmitter.byte(217), 25 + 127);
    EXPECT_EQ(transmitter.byte(218), 127);
    // Range -100..400: the larger end 400 has ilogb 8, so scale k = 13 - 8 = 5 (binary 01 01:
    // 0x40 in both high bytes), step 2^(1 - 5) = 1/16; 400 * 16 = 6400 = 0x1900 -> 15 = 0x59,
    // 14 = 0x00; 100 * 16 = 1600 = 0x0640 with the sign bit 0x20 -> 9 = 0x66, 8 = 0x40.
    EXPECT_EQ(transmitter.byte(15), 0x59);
    EXPECT_EQ(transmitter.byte(14), 0x00);
    EXPECT_EQ(transmitter.byte(9), 0x66);
    EXPECT_EQ(transmitter.byte(8), 0x40);
    // The read-back that follows shows what the transmitter now holds.
    EXPECT_DOUBLE_EQ(platform::CDbl(p->CtlRangeIn->TextMaxP()), 400);
    EXPECT_DOUBLE_EQ(platform::CDbl(p->CtlRangeIn->TextMinP()), -100);
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
    EXPECT_EQ(p->Tipo->ListIndex(), 0);
    EXPECT_EQ(p->Slider3->Value(), 25);
    EXPECT_EQ(p->Slider4->Value(), 0);
    // Trips come back through the output counts, so within their resolution.
    EXPECT_NEAR(state::editor().tripPoints.Soglia1_Alta, 300, 0.25);
    EXPECT_NEAR(state::editor().tripPoints.Soglia2_Bassa, 0, 0.25);
}

// The window is disabled while a programming run writes; afterwards the keyboard focus is
// back on the control the user had it on: Start itself, or the control F9 or the menu found
// it on. So also when the user declined the noise question and nothing was written.
struct FocusAfterRun {
    const char *name;
    bool startFocused; // else the output type list
    bool noise;        // a voltage span of 0..2 mV, whose noise question is declined
};

class ProgramStartFocus : public ProgramStart, public ::testing::WithParamInterface<FocusAfterRun> {};

TEST_P(ProgramStartFocus, GoesBackToTheControlUsedBefore)
{
    const FocusAfterRun &c = GetParam();
    ASSERT_TRUE(state::link().Connesso);
    programMode();
    if (c.noise) {
        p->Strumento->setListIndex(3); // voltage
        p->CtlRangeIn->setTextMaxP(QStringLiteral("2"));
        p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
        auto &ed = state::editor();
        ed.tripPoints.Soglia1_Alta = ed.tripPoints.Soglia1_Bassa = ed.tripPoints.Soglia2_Alta =
            ed.tripPoints.Soglia2_Bassa = 0;
        dialogs->answer(platform::AnswerNo);
    }
    QWidget *used = c.startFocused ? static_cast<QWidget *>(p->Command1) : p->Vuscite;
    used->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(p->focusWidget(), used);
    QWidget *focusDuring = used;
    duringJob = [&] { focusDuring = p->focusWidget(); };

    p->Command1_Click();

    EXPECT_EQ(videosShown, 1);
    EXPECT_EQ(lastJobOutcome().result, c.noise ? runDeclined : runDone);
    if (c.noise) {
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(156));
    } else {
        EXPECT_TRUE(dialogs->boxes().empty());
    }
    // The run took it away.
    EXPECT_NE(focusDuring, used);
    EXPECT_TRUE(p->cont_tot->isEnabled());
    EXPECT_EQ(p->focusWidget(), used);
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramStartFocus,
                         ::testing::Values(FocusAfterRun{"StartProgrammed", true, false},
                                           FocusAfterRun{"OutputTypeListProgrammed", false, false},
                                           FocusAfterRun{"StartNoiseDeclined", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Start confirms the regulator entries as the user left them; a box without the keyboard draws
// no text cursor, through the run and after it, beside the focused control's own. (A selection
// in a box that has had the keyboard draws one, wherever the keyboard is.)
struct RegulatorCursor {
    const char *name;
    bool f9InSpanBox; // else a click on Start
};

class ProgramStartRegulatorCursor : public ProgramStart, public ::testing::WithParamInterface<RegulatorCursor> {
protected:
    // The box looks as a box of the same text beside it that never had the keyboard.
    static bool drawsNoTextCursor(platform::TextBox *box)
    {
        platform::TextBox untouched(box->parentWidget());
        untouched.setGeometry(box->geometry());
        untouched.setText(box->Text());
        untouched.show();
        return untouched.grab().toImage() == box->grab().toImage();
    }
};

TEST_P(ProgramStartRegulatorCursor, NoBoxWithoutTheKeyboardShowsOne)
{
    const RegulatorCursor &c = GetParam();
    ASSERT_TRUE(state::link().Connesso);
    programMode();
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    // Typed as the user types them: a click in the zero box, Tab to the span box. Values the
    // read-back shows as typed, so that no new text hides what the run left.
    QTest::mouseClick(p->AdjMax, Qt::LeftButton);
    QTest::keyClicks(p->AdjMax, QStringLiteral("1.5"));
    p->AdjMin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(p->AdjMin, QStringLiteral("2.5"));
    if (!c.f9InSpanBox)
        p->Command1->setFocus(Qt::MouseFocusReason);
    // What the activation left to do is done, as before any click or key of the user's.
    QCoreApplication::processEvents();
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, c.f9InSpanBox ? static_cast<QWidget *>(p->AdjMin) : p->Command1);
    bool zeroClearDuring = false, spanClearDuring = false;
    duringJob = [&] {
        zeroClearDuring = drawsNoTextCursor(p->AdjMax);
        spanClearDuring = drawsNoTextCursor(p->AdjMin);
    };

    p->Command1_Click();

    EXPECT_EQ(videosShown, 1);
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(p->Slider3->Value(), 15);
    EXPECT_EQ(p->Slider4->Value(), 25);
    ASSERT_EQ(p->AdjMax->Text(), QStringLiteral("1.5"));
    ASSERT_EQ(p->AdjMin->Text(), QStringLiteral("2.5"));
    EXPECT_TRUE(zeroClearDuring);
    EXPECT_TRUE(spanClearDuring);
    EXPECT_EQ(p->focusWidget(), focused);
    EXPECT_TRUE(drawsNoTextCursor(p->AdjMax));
    if (!c.f9InSpanBox) {
        EXPECT_TRUE(drawsNoTextCursor(p->AdjMin));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramStartRegulatorCursor,
                         ::testing::Values(RegulatorCursor{"ClickOnStart", false},
                                           RegulatorCursor{"F9InTheSpanBox", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Trips outside the input range do not stop a run: the transmitter keeps the trips it holds
// (its trip words are sent again as read, its trip mode byte is left) and one box names them.
struct TripsLeft {
    const char *name;
    float trip1Upper, trip1Lower, trip2Upper, trip2Lower; // the range as read is 0..1200
    const char *text;
    bool italian = false;
    int16_t model = 0; // 12 and 13 keep the damping in trip 1's lower word
};

class ProgramTripsLeft : public ProgramStart, public ::testing::WithParamInterface<TripsLeft> {};

TEST_P(ProgramTripsLeft, TheRunGoesOnAndNamesThem)
{
    const TripsLeft &c = GetParam();
    ASSERT_EQ(platform::CDbl(p->CtlRangeIn->TextMaxP()), 1200);
    programMode();
    if (c.model) {
        // The damping the window holds (0) is what the transmitter holds over trip 1's lower word.
        state::editor().id.Modello_Disp = c.model;
        transmitter.setByte(226, 0);
    }
    if (c.italian)
        state::shell().Offset_Lingua = 0;
    auto &ed = state::editor();
    ed.tripPoints.Soglia1_Alta = c.trip1Upper;
    ed.tripPoints.Soglia1_Bassa = c.trip1Lower;
    ed.tripPoints.Soglia2_Alta = c.trip2Upper;
    ed.tripPoints.Soglia2_Bassa = c.trip2Lower;
    // The transmitter's trip mode byte differs from the window's, to show that it is left.
    transmitter.setByte(12, 0x02);
    ed.Modo_Soglie = 0x01;
    std::array<uint8_t, 9> before{};
    for (int a = 219; a <= 227; ++a)
        before[size_t(a - 219)] = transmitter.byte(a);
    dialogs->answer(AnswerOk);

    p->Command1_Click();

    EXPECT_EQ(videosShown, 1);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(lastJobOutcome().readBack);
    EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    EXPECT_EQ(transmitter.byte(12), 0x02);
    for (int a = 219; a <= 227; ++a)
        EXPECT_EQ(transmitter.byte(a), before[size_t(a - 219)]) << "address " << a;
    // The rest of the window's configuration was programmed: the range code of 0..1200.
    EXPECT_GT(countCommands("$W"), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramTripsLeft,
    ::testing::Values(
        // The words on the brackets only where a name carries them.
        TripsLeft{"TripOneOutside", 1300, 1250, 100, 90,
                  "Trips not programmed, the device keeps those it held. Outside the input range: Trip 1"},
        TripsLeft{"BothTripsOutside", 100, -1, 1200.5f, 190,
                  "Trips not programmed, the device keeps those it held. Outside the input range: Trip 1, Trip 2"},
        TripsLeft{"BothTripsOutside_Italian", 100, -1, 1200.5f, 190,
                  "Soglie non programmate, il dispositivo tiene quelle che aveva. Fuori dal range di ingresso: "
                  "Soglia 1, Soglia 2",
                  true},
        TripsLeft{"Trip1LowerOutside_model12", 100, -1, 100, 90,
                  "Trips not programmed, the device keeps those it held (in brackets, a setting stored at the same "
                  "address). Outside the input range: Trip 1 low (Damping)",
                  false, 12},
        TripsLeft{"BothTripsOutside_model12_Italian", 1300, -1, 1200.5f, 190,
                  "Soglie non programmate, il dispositivo tiene quelle che aveva (tra parentesi, un'impostazione "
                  "memorizzata allo stesso indirizzo). Fuori dal range di ingresso: Soglia 1 bassa (Smorzamento), "
                  "Soglia 1 alta, Soglia 2",
                  true, 12}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A class-10 transmitter whose trips were never set (its trip words are erased memory, points
// below the range), type K over 0..1200 degrees C. An unchanged Start says nothing of the trips
// the run leaves, on family 4 (whose window offers the trips to set) as elsewhere: the window
// shows them as read. Trips the window holds from elsewhere than the read (a document's) are
// named.
struct TripsNotSet {
    const char *name;
    int16_t family;
    bool tripsFromADocument;
    const char *text; // nullptr: no box
};

class ProgramTripsNotSet : public RunControl, public ::testing::WithParamInterface<TripsNotSet> {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        sim::Memory m = sim::defaultMemory();
        const images::OutputCal cal = images::putOutputCalibration(m, GetParam().family, 2);
        // The output table over the family's own calibration: 27 points from 4 to 20 mA.
        const double low = images::outputCount(cal, 4), high = images::outputCount(cal, 20);
        for (int i = 0; i < 27; ++i)
            images::putFloat24(m, m[3] + 3 * i, low + i * (high - low) / 26);
        for (int a = 219; a <= 226; ++a)
            m[size_t(a)] = 0xFF;
        transmitter.setMemory(m);
        plugTransmitter({uint8_t(GetParam().family), 10, 0, 0});
        p = &load();
        ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
        window_registry::mainWindow().lingua = &lingua;
        previousHook = platform::Form::onModalShown;
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<Video *>(&form))
                ++videosShown;
        };
    }
};

TEST_P(ProgramTripsNotSet, NamesOnlyTripsTheUserHad)
{
    const TripsNotSet &c = GetParam();
    ASSERT_EQ(platform::CDbl(p->CtlRangeIn->TextMaxP()), 1200);
    EXPECT_EQ(p->Soglie->isHidden(), c.family != 4);
    programMode();
    auto &ed = state::editor();
    if (c.tripsFromADocument)
        ed.tripPoints = {1300, 1250, 100, 90};
    std::array<uint8_t, 8> before{};
    for (int a = 219; a <= 226; ++a)
        before[size_t(a - 219)] = transmitter.byte(a);
    ASSERT_NO_FATAL_FAILURE(startSeeingOnly(c.text));
    // Either way the transmitter keeps the trips it held.
    for (int a = 219; a <= 226; ++a)
        EXPECT_EQ(transmitter.byte(a), before[size_t(a - 219)]) << "address " << a;
}

constexpr const char *kTrip1Left =
    "Trips not programmed, the device keeps those it held. Outside the input range: Trip 1";

INSTANTIATE_TEST_SUITE_P(Cases, ProgramTripsNotSet,
                         ::testing::Values(TripsNotSet{"Family1_unchanged", 1, false, nullptr},
                                           TripsNotSet{"Family2_unchanged", 2, false, nullptr},
                                           TripsNotSet{"Family4_unchanged", 4, false, nullptr},
                                           TripsNotSet{"Family1_trips_from_a_document", 1, true, kTrip1Left},
                                           TripsNotSet{"Family4_trips_from_a_document", 4, true, kTrip1Left}),
                         [](const auto &info) { return std::string(info.param.name); });

// Trips read inside the range (800/780 and 120/100 degrees C over 0..1200) that a range typed
// afterwards leaves outside: the transmitter keeps words that now stand for other points than
// the window shows, so the box names them although the trips are as read. A trip read outside
// is left without a box while it stays as read, but a trip mode changed beside it is not
// written either, and named.
TEST_F(ProgramStart, TripsLeftOtherThanTheWindowShowsAreNamed)
{
    auto &ed = state::editor();
    ASSERT_NEAR(ed.tripPoints.Soglia1_Alta, 800, 1);
    programMode();
    p->CtlRangeIn->setTextMaxP(QStringLiteral("700"));
    ASSERT_NO_FATAL_FAILURE(
        startSeeingOnly("Trips not programmed, the device keeps those it held. Outside the input range: Trip 1"));

    // Trip 1's upper word erased, read outside the range: unchanged, it is left without a box.
    dialogs->clear();
    transmitter.setByte(223, 0xFF);
    transmitter.setByte(224, 0xFF);
    p->Leggi_Pgm();
    ASSERT_LT(ed.tripPoints.Soglia1_Alta, 0);
    videosShown = 0;
    ASSERT_NO_FATAL_FAILURE(startSeeingOnly(nullptr));
    // Its mode changed beside it is not written: named.
    dialogs->clear();
    videosShown = 0;
    ed.Modo_Soglie ^= codec::kModoSoglieTrip1Min;
    ASSERT_NO_FATAL_FAILURE(
        startSeeingOnly("Trips not programmed, the device keeps those it held. Outside the input range: Trip 1"));
}

} // namespace

namespace {

// Models 12 and 13 write the damping over the high byte of trip 1's lower word: a lower point
// inside the range that the damping changes is named before anything is sent, and the run
// goes on. A damping that is the word's own high byte changes nothing and says nothing.
struct Trip1UnderDamping {
    const char *name;
    int16_t model;
    bool italian;
    bool dampingIsTheHighByte;
    const char *text; // nullptr: no box
};

class ProgramTrip1UnderDamping : public ProgramStart, public ::testing::WithParamInterface<Trip1UnderDamping> {};

TEST_P(ProgramTrip1UnderDamping, NamesTheTripWithTheDamping)
{
    const Trip1UnderDamping &c = GetParam();
    programMode();
    auto &ed = state::editor();
    ed.id.Modello_Disp = c.model;
    if (c.italian)
        state::shell().Offset_Lingua = 0;
    // The trips as read (800/780 and 120/100 degrees C on 0..1200) stay inside the range.
    const int high = state::codec().Soglia_Raw[1] >> 8;
    ASSERT_GT(high, 0);
    const double step = c.model == 13 ? 0.1 : 0.3;
    p->valore_damp->setText(platform::CStr(c.dampingIsTheHighByte ? high * step : 0.0));
    ASSERT_NO_FATAL_FAILURE(startSeeingOnly(c.text));
    EXPECT_TRUE(lastJobOutcome().notWritten.isEmpty());
    // The read-back shows trip 1's lower point as the transmitter holds it: model 0 keeps no
    // damping there.
    const bool keptAsSet = c.dampingIsTheHighByte || c.model == 0;
    EXPECT_EQ(transmitter.byte(226), keptAsSet ? high : 0);
    const double lower = ed.tripPoints.Soglia1_Bassa;
    if (keptAsSet)
        EXPECT_NEAR(lower, 780, 0.5);
    else
        EXPECT_LT(lower, 0);
}

constexpr const char *kUnderDampingEnglish =
    "Trip programmed but not kept as set: the setting in brackets, stored at the same address, changes it: Trip 1 "
    "low (Damping)";
constexpr const char *kUnderDampingItalian =
    "Soglia programmata ma non tenuta come impostata: l'impostazione tra parentesi, memorizzata allo stesso "
    "indirizzo, la cambia: Soglia 1 bassa (Smorzamento)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramTrip1UnderDamping,
    ::testing::Values(Trip1UnderDamping{"Model12", 12, false, false, kUnderDampingEnglish},
                      Trip1UnderDamping{"Model13_Italian", 13, true, false, kUnderDampingItalian},
                      Trip1UnderDamping{"Model12_damping_is_the_high_byte", 12, false, true, nullptr},
                      Trip1UnderDamping{"Model13_damping_is_the_high_byte", 13, true, true, nullptr},
                      Trip1UnderDamping{"Model0", 0, false, false, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct RoundTrip {
    const char *name;
    int kind;  // Strumento entry
    int type;  // pt entry for an RTD
    int wires; // fili entry, -1 leave
    const char *max, *min;
};

class ProgramRoundTrip : public ProgramStart, public ::testing::WithParamInterface<RoundTrip> {};

// Edit the window, Start, and the read-back that follows shows the same choices again.
TEST_P(ProgramRoundTrip, TheReadBackShowsWhatWasProgrammed)
{
    const RoundTrip &c = GetParam();
    programMode();
    p->Strumento->setListIndex(c.kind);
    if (c.kind == 1)
        p->pt->setListIndex(c.type);
    if (c.wires >= 0)
        p->fili->setListIndex(c.wires);
    p->CtlRangeIn->setTextMaxP(QString::fromUtf8(c.max));
    p->CtlRangeIn->setTextMinP(QString::fromUtf8(c.min));
    auto &ed = state::editor();
    ed.tripPoints.Soglia1_Alta = ed.tripPoints.Soglia1_Bassa = ed.tripPoints.Soglia2_Alta =
        ed.tripPoints.Soglia2_Bassa = platform::CSng(QString::fromUtf8(c.min));
    const int16_t code = [&] {
        p->par_pgm();
        return ed.Codice_Ingresso;
    }();

    p->Command1_Click();

    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_EQ(transmitter.byte(10), code);
    EXPECT_EQ(p->Strumento->ListIndex(), c.kind);
    if (c.kind == 1) {
        EXPECT_EQ(p->pt->ListIndex(), c.type);
    }
    if (c.wires >= 0) {
        EXPECT_EQ(p->fili->ListIndex(), c.wires);
    }
    EXPECT_NEAR(platform::CDbl(p->CtlRangeIn->TextMaxP()), platform::CDbl(QString::fromUtf8(c.max)), 0.01);
    EXPECT_NEAR(platform::CDbl(p->CtlRangeIn->TextMinP()), platform::CDbl(QString::fromUtf8(c.min)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgramRoundTrip,
                         ::testing::Values(RoundTrip{"Pt100FourWires", 1, 0, 2, "250", "-50"},
                                           RoundTrip{"Voltage", 3, 0, -1, "50", "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Start in measure mode with the transmitter: the first value hides the communication window,
// Stop ends the measurement, and only then does Start finish.
TEST_F(ProgramStart, MeasurementRunsUntilStop)
{
    p->Modo->at(0)->setValue(true);
    bool hiddenAtFirstValue = false;
    bool stopEnabled = false;
    p->display->Change = [this, &hiddenAtFirstValue, &stopEnabled] {
        p->display_Change();
        if (p->display->Caption().isEmpty() || hiddenAtFirstValue)
            return;
        Video *v = VideoForm().peek();
        hiddenAtFirstValue = v && v->isHidden();
        stopEnabled = p->Command3->isEnabled();
        // The user presses Stop a little later.
        QTimer::singleShot(300, p, [this] { p->Command3->press(); });
    };

    p->Command1_Click();

    EXPECT_TRUE(hiddenAtFirstValue);
    EXPECT_TRUE(stopEnabled);
    EXPECT_EQ(lastJobOutcome().result, 1);
    EXPECT_FALSE(VideoForm().loaded());
    EXPECT_TRUE(p->Command1->isEnabled());
    EXPECT_TRUE(p->display->Caption().isEmpty());
    EXPECT_TRUE(p->Modo->at(0)->Value());
    EXPECT_EQ(p->Spia->FillColor(), red);
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_TRUE(transmitter.commands().back().bytes == frames::SM);
}

} // namespace

namespace {

// A hand-over the window refuses reaches the transmitter not at all.
TEST_F(ProgramStart, RefusedHandOverSendsNothing)
{
    programMode();
    p->AdjMin->setText(QStringLiteral("1,2,3"));
    dialogs->answer(AnswerOk);
    p->Command1_Click();
    EXPECT_EQ(videosShown, 0);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(153));
    // Nothing more happens: the refusal is decided inside the click, and the in-process
    // transmitter takes a write at once. Whatever the click might still have left queued (a
    // posted event, a timer of zero) runs in the first turns of the loop, which 200 ms of
    // turning it cover many times over even on a busy machine.
    QTest::qWait(200);
    EXPECT_TRUE(transmitter.frames().empty());
}

// A transmitter programmed elsewhere with an input no list offers (the temperature
// difference): Start refuses until an input is chosen, which then programs as usual.
TEST_F(ProgramStart, InputThatNoListOffersIsProgrammedOnlyOnceChosen)
{
    sim::Memory m = transmitter.memory();
    m[10] = 56;
    transmitter.setMemory(m);
    ProgramForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p = &load();
    ASSERT_EQ(p->Strumento->ListIndex(), -1);
    programMode();
    transmitter.clearFrames();

    dialogs->answer(AnswerOk);
    p->Command1_Click();
    EXPECT_EQ(videosShown, 0);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(296));
    EXPECT_TRUE(transmitter.frames().empty());

    dialogs->clear();
    p->Strumento->setListIndex(codec::List_Position(codec::InputKind::Rtd));
    // The trips read lie outside the new kind's range: that box may follow, the refusal not.
    dialogs->answer(AnswerOk);
    p->Command1_Click();
    EXPECT_EQ(videosShown, 1);
    for (const auto &box : dialogs->boxes())
        EXPECT_NE(box.text, en(296));
    EXPECT_EQ(transmitter.memory()[10], 21);
}

} // namespace
