// The programming window's small settings (output and sensor-break direction, break level,
// junction, filter, damping, regulators), its not-connected state and its two panels.
#include "program_fixture.h"

#include "editor/device_lists.h"
#include "platform/dialogs.h"
#include "state/window_calls.h"

#include <QTest>

using platform::AnswerOk;
using platform::ButtonsOk;
using platform::IconExclamation;

namespace {

// Each test below works on the window the base fixture has already loaded; the two helpers only
// rearrange that window's controls before a check.
class ProgramSettings : public LoadedProgramFixture {
protected:
    // The break-level list as the decoder leaves it on a family-3 model-13 transmitter.
    void fillBreakLevel(int selected)
    {
        // Cleared first so the list holds exactly two items whatever the load put in it; the tests
        // below count on ListCount being 2.
        p->lev_brk_856->Clear();
        p->lev_brk_856->AddItem(QStringLiteral("None"));
        // The second item's wording is fixed by the direction at fill time: "Min" when the break
        // is down, "Max" otherwise, so callers set the direction first to know which word they
        // start from.
        p->lev_brk_856->AddItem(p->BreakDown() ? QStringLiteral("Min") : QStringLiteral("Max"));
        p->lev_brk_856->setListIndex(selected);
    }

    // Shows the window so that focus and key events reach its boxes.
    void showWindow()
    {
        // Programming mode first, so the programming panel with the regulator and break-level
        // boxes is the one on show; a failed wait returns only from this helper, and the calling
        // test then fails at its own checks.
        p->Modo->at(1)->setValue(true);
        p->show();
        p->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    }
};

TEST_F(ProgramSettings, OutputDirectionTogglesWithItsCaption)
{
    auto &ed = state::editor();
    // The button press and the direct handler call each flip mA4_20, so both paths are covered;
    // flipping back does not clear Dati_Modificati.
    p->ExitVers->press();
    EXPECT_FALSE(p->mA4_20);
    EXPECT_EQ(p->Label15->Caption(), en(178));
    EXPECT_TRUE(ed.Dati_Modificati);
    p->ExitVers_Click();
    EXPECT_TRUE(p->mA4_20);
    EXPECT_EQ(p->Label15->Caption(), en(177));
    EXPECT_TRUE(ed.Dati_Modificati);
}

TEST_F(ProgramSettings, SensorBreakTogglesItsCaption)
{
    // From the load's default (not down, caption en(176)), the first press turns the break down.
    p->BrkOnOff->press();
    EXPECT_TRUE(p->BreakDown());
    EXPECT_EQ(p->Label9->Caption(), en(175));
    EXPECT_TRUE(state::editor().Dati_Modificati);
    p->BrkOnOff->press();
    EXPECT_FALSE(p->BreakDown());
    EXPECT_EQ(p->Label9->Caption(), en(176));
    // A caption that is neither text goes to "Down", whatever the variable says.
    p->Label9->setCaption(QStringLiteral("other"));
    p->BrkOnOff->press();
    EXPECT_EQ(p->Label9->Caption(), en(175));
}

TEST_F(ProgramSettings, BreakLevelWordingFollowsTheDirectionOnFamily3Model13)
{
    // Family 3 with model 13 is the pair whose break-level wording follows the direction; both
    // selections are tried to show the index survives the rewrite of item 1.
    asTransmitter(3, 13);
    for (int selected : {1, 0}) {
        SCOPED_TRACE(selected);
        p->setBreakDown(false);
        p->Label9->setCaption(en(176));
        fillBreakLevel(selected);
        ASSERT_EQ(p->lev_brk_856->List(1), QStringLiteral("Max"));
        p->BrkOnOff_Click();
        EXPECT_EQ(p->lev_brk_856->ListCount(), 2);
        EXPECT_EQ(p->lev_brk_856->List(0), QStringLiteral("None"));
        EXPECT_EQ(p->lev_brk_856->List(1), QStringLiteral("Min"));
        EXPECT_EQ(p->lev_brk_856->ListIndex(), selected);
        p->BrkOnOff_Click();
        EXPECT_EQ(p->lev_brk_856->List(1), QStringLiteral("Max"));
        EXPECT_EQ(p->lev_brk_856->ListIndex(), selected);
    }
}

TEST_F(ProgramSettings, BreakLevelUntouchedOnOtherTransmitters)
{
    // Each pair differs from 3/13 in one field only; after the click item 1 keeps the word it was
    // filled with, which is the opposite of what the flipped direction would give (false fills
    // "Max", the click turns it true, "Max" stays).
    for (auto [family, model] : {std::pair<int16_t, int16_t>{4, 13}, {3, 12}}) {
        asTransmitter(family, model);
        fillBreakLevel(1);
        p->BrkOnOff_Click();
        EXPECT_EQ(p->lev_brk_856->List(1), p->BreakDown() ? QStringLiteral("Max") : QStringLiteral("Min"));
        EXPECT_EQ(p->lev_brk_856->ListIndex(), 1);
    }
}

TEST_F(ProgramSettings, TypedBreakLevelIsNoNewItemAndTheBreakButtonKeepsWorking)
{
    asTransmitter(3, 13);
    p->setBreakDown(false);
    p->Label9->setCaption(en(176));
    fillBreakLevel(1);
    showWindow();
    // Free text typed into the editable list and confirmed with Return must add no third item, and
    // the break button must still rewrite item 1 afterwards.
    p->lev_brk_856->setFocus(Qt::MouseFocusReason);
    p->lev_brk_856->lineEdit()->selectAll();
    QTest::keyClicks(p->lev_brk_856->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(p->lev_brk_856->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(p->lev_brk_856->ListCount(), 2);

    p->BrkOnOff->press();
    EXPECT_EQ(p->lev_brk_856->ListCount(), 2);
    EXPECT_EQ(p->lev_brk_856->List(1), QStringLiteral("Min"));
    EXPECT_TRUE(p->BreakDown());
}

TEST_F(ProgramSettings, JunctionCaptionAndFilterFollowTheirBoxes)
{
    auto &ed = state::editor();
    // The caption is set when the value changes: 1 gives en(91), 0 gives en(92); the language
    // offset changed below takes effect at the next change, not at once.
    p->Giunto[0]->setValue(1);
    EXPECT_EQ(p->Giunto[0]->Caption(), en(91));
    p->Giunto[0]->setValue(0);
    EXPECT_EQ(p->Giunto[0]->Caption(), en(92));
    state::shell().Offset_Lingua = 0;
    p->Giunto[0]->setValue(1);
    EXPECT_EQ(p->Giunto[0]->Caption(), QStringLiteral("CJC : Interno"));

    // Ticking and unticking the filter sets and clears Filtro_Attivo without marking the data as
    // modified.
    ASSERT_EQ(p->SmChk->Value(), 0);
    p->SmChk->setValue(1);
    EXPECT_TRUE(ed.Filtro_Attivo);
    p->SmChk->setValue(0);
    EXPECT_FALSE(ed.Filtro_Attivo);
    EXPECT_FALSE(ed.Dati_Modificati);
}

TEST_F(ProgramSettings, DampingSteps)
{
    struct Case {
        int16_t model;
        const char *start;
        bool up;
        const char *result;
    };
    // Model 13 steps by 0.1 and stops at 0 and 30 (29.9 up gives 30, 30 up stays 30); model 12
    // steps by 0.3 both ways (0.3 to 0.6, 0.2 down to -0.1); models 0 and 11 leave the value
    // alone, and a non-number stays as typed.
    const Case cases[] = {
        {13, "29.9", true, "30"},   {13, "30", true, "30"}, {13, "0", false, "0"},    {13, "0.1", false, "0"},
        {13, "0", true, "0.1"},     {12, "0", true, "0.3"}, {12, "0.3", true, "0.6"}, {12, "29.8", true, "30.1"},
        {12, "0.2", false, "-0.1"}, {0, "5", true, "5"},    {11, "5", false, "5"},    {13, "abc", true, "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " " << c.start << (c.up ? " +" : " -"));
        state::editor().id.Modello_Disp = c.model;
        p->valore_damp->setText(QString::fromLatin1(c.start));
        (c.up ? p->button_up : p->buttondown)->press();
        EXPECT_EQ(p->valore_damp->Text(), QString::fromLatin1(c.result));
    }
    // No step shows a box or marks the data as modified, not even on the non-number.
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_FALSE(state::editor().Dati_Modificati);
}

TEST_F(ProgramSettings, DampingReachesThirtyExactlyFromZero)
{
    struct Case {
        int16_t model;
        int steps;
    };
    // Model 13 needs 300 steps of 0.1 and model 12 100 steps of 0.3 to reach 30; five more presses
    // follow, and the text must still read exactly "30", with no trace of summed rounding.
    for (const Case c : {Case{13, 300}, Case{12, 100}}) {
        state::editor().id.Modello_Disp = c.model;
        p->valore_damp->setText(QStringLiteral("0"));
        for (int i = 0; i < c.steps + 5; ++i)
            p->button_up_Click();
        EXPECT_EQ(p->valore_damp->Text(), QStringLiteral("30")) << c.model;
    }
}

TEST_F(ProgramSettings, RegulatorKeyFilter)
{
    // Only digits, minus, comma and point pass: "a 1-,.x9" leaves "1-,.9"; letters, the space and
    // the semicolon are dropped.
    p->AdjMax->setText(QString());
    p->AdjMax->typeText(QStringLiteral("a 1-,.x9"));
    EXPECT_EQ(p->AdjMax->Text(), QStringLiteral("1-,.9"));
    p->AdjMin->setText(QString());
    p->AdjMin->typeText(QStringLiteral("Z2;"));
    EXPECT_EQ(p->AdjMin->Text(), QStringLiteral("2"));
}

TEST_F(ProgramSettings, RegulatorConfirmationMovesTheSlider)
{
    struct Case {
        const char *typed;
        int position;
        const char *shown;
    };
    // The slider stands at ten times the entry, rounded, and the box is rewritten as position
    // divided by ten; the cases expect exact halves to go to the even neighbour: 42.5 to 42, 15.5
    // to 16, 2.5 to 2. An empty entry counts as 0.
    const Case cases[] = {
        {"5", 50, "5"},    {"4.25", 42, "4.2"}, {"1.55", 16, "1.6"}, {"0.25", 2, "0.2"},
        {"-5", -50, "-5"}, {"", 0, "0"},        {"0.3", 3, "0.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        p->Slider3->setValue(7);
        p->AdjMax->setText(QString::fromLatin1(c.typed));
        // 13 is the Return key code, passed by reference; the handler sets it to 0 to consume the
        // key, then selects the whole text.
        int enter = 13;
        p->AdjMax_KeyPress(enter);
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(p->Slider3->Value(), c.position);
        EXPECT_EQ(p->AdjMax->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(p->AdjMax->SelLength(), p->AdjMax->Text().size());
    }
    // The span regulator, confirmed by leaving its box.
    p->AdjMin->setText(QStringLiteral("-2.35"));
    // -2.35 gives -23.5, which the slider takes as -24, shown back as "-2.4".
    p->AdjMin_LostFocus();
    EXPECT_EQ(p->Slider4->Value(), -24);
    EXPECT_EQ(p->AdjMin->Text(), QStringLiteral("-2.4"));
    EXPECT_TRUE(dialogs->boxes().empty());
}

// An entry that is no number gets the bad-format box; a number beyond the slider's ends a box
// that names the limits, with the regulator's caption. Either way the entry stays, selected.
TEST_F(ProgramSettings, BadRegulatorEntryIsReportedAndKept)
{
    struct Case {
        const char *typed;
        QString text;
    };
    // Entries beyond ±5 (1e300 included) get the limits box naming "Zero"; entries that are no
    // number, such as "1,2,3", get en(153).
    const QString zeroLimits = QStringLiteral("-5 <= Zero <= 5 %");
    for (const Case &c : {Case{"5.1", zeroLimits}, Case{"-5.1", zeroLimits}, Case{"1e300", zeroLimits},
                          Case{"abc", en(153)}, Case{"1,2,3", en(153)}}) {
        SCOPED_TRACE(c.typed);
        // Cleared each round so the count of one box belongs to this entry alone.
        dialogs->clear();
        dialogs->answer(AnswerOk);
        p->Slider3->setValue(12);
        p->AdjMax->setText(QString::fromLatin1(c.typed));
        int enter = 13;
        p->AdjMax_KeyPress(enter);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, c.text);
        EXPECT_EQ(dialogs->boxes()[0].style, IconExclamation | ButtonsOk);
        EXPECT_EQ(dialogs->boxes()[0].title, platform::appTitle());
        EXPECT_EQ(p->Slider3->Value(), 12);
        EXPECT_EQ(p->AdjMax->Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(p->AdjMax->SelLength(), p->AdjMax->Text().size());
    }
    // The span regulator's box names its own caption.
    dialogs->clear();
    dialogs->answer(AnswerOk);
    p->AdjMin->setText(QStringLiteral("-5.1"));
    p->AdjMin_LostFocus();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("-5 <= Span <= 5 %"));
    EXPECT_EQ(p->Slider4->Value(), 0);
    // A valid value again, so no later check of this box reports anything.
    p->AdjMin->setText(QStringLiteral("0"));
}

TEST_F(ProgramSettings, BadEntryLeavingTheBoxTakesTheFocusBack)
{
    showWindow();
    p->AdjMax->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(p->AdjMax->hasFocus());
    p->AdjMax->setText(QStringLiteral("9"));
    dialogs->answer(AnswerOk);
    // Moving focus away from AdjMax runs its check on "9", outside ±5; processEvents delivers the
    // focus change, and after the box is answered the focus is back in AdjMax with the slider
    // untouched.
    p->AdjMin->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("-5 <= Zero <= 5 %"));
    EXPECT_TRUE(p->AdjMax->hasFocus());
    EXPECT_EQ(p->Slider3->Value(), 0);
    // A good entry, so that closing the window asks nothing more.
    p->AdjMax->setText(QStringLiteral("0"));
}

TEST_F(ProgramSettings, EnterKeyAndClickInTheBox)
{
    showWindow();
    p->AdjMin->setFocus(Qt::MouseFocusReason);
    p->AdjMin->setText(QStringLiteral("1.5"));
    // A real Return key goes through the same confirmation: 1.5 puts the slider at 15.
    QTest::keyClick(p->AdjMin, Qt::Key_Return);
    EXPECT_EQ(p->Slider4->Value(), 15);
    EXPECT_EQ(p->AdjMin->Text(), QStringLiteral("1.5"));

    p->AdjMax->setText(QStringLiteral("2.5"));
    // A click in the box selects its whole text, all three characters of "2.5".
    QTest::mouseClick(p->AdjMax, Qt::LeftButton);
    EXPECT_EQ(p->AdjMax->SelStart(), 0);
    EXPECT_EQ(p->AdjMax->SelLength(), 3);
}

TEST_F(ProgramSettings, SliderMovesRewriteTheBox)
{
    // Slider to box is position divided by ten, with no trailing ".0": -23 gives "-2.3", -50 gives
    // "-5".
    p->Slider4->setValue(-23);
    EXPECT_EQ(p->AdjMin->Text(), QStringLiteral("-2.3"));
    p->Slider3->setValue(-50);
    EXPECT_EQ(p->AdjMax->Text(), QStringLiteral("-5"));
    p->Slider3->setValue(0);
    EXPECT_EQ(p->AdjMax->Text(), QStringLiteral("0"));
    // An entry that rounds to the current position stays as typed.
    p->AdjMax->setText(QStringLiteral("0.04"));
    // 0.04 rounds to position 0, where the slider already stands, so the box is not rewritten.
    p->AdjMax_LostFocus();
    EXPECT_EQ(p->AdjMax->Text(), QStringLiteral("0.04"));
    EXPECT_EQ(p->Slider3->Min(), -50);
    EXPECT_EQ(p->Slider3->Max(), 50);
    EXPECT_EQ(p->Slider4->singleStep(), 1);
    EXPECT_EQ(p->Slider4->pageStep(), 5);
}

TEST_F(ProgramSettings, NotConnectedStateTwiceAndInItalian)
{
    auto &ed = state::link();
    // The value arrives as a measurement's first, which hides the job window: a stand-in here.
    int videoHidden = 0;
    // The hook counts calls: a first value on the display hides the job window once; it is cleared
    // again so later captions do not reach the counter.
    state::windowCalls().hideVideo = [&] { ++videoHidden; };
    p->display->setCaption(QStringLiteral("12.5  °C"));
    EXPECT_EQ(videoHidden, 1);
    state::windowCalls().hideVideo = nullptr;
    // A connected, running state is staged by hand (lamp lit, progress half way, panel shown,
    // timer on, start and stop enabled, connect disabled) for Conf_Err_Comm to undo.
    p->Label19->setBackColor(0xFF0000);
    p->ProgressBar1->setMin(float(0.00001));
    p->ProgressBar1->setMax(16);
    p->ProgressBar1->setValue(8);
    main.Picture1.show();
    main.Timer1.setEnabled(true);
    ed.Connesso = true;
    p->Command1->setEnabled(true);
    main.start.setEnabled(true);
    main.Toolbar1.setButtonEnabled(QStringLiteral("stop"), true);
    main.Toolbar1.setButtonEnabled(QStringLiteral("connect"), false);
    state::shell().Offset_Lingua = 0;

    // Called twice: the second call, on a window already not connected, must give the same
    // results.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(p->Conf_Err_Comm(), QStringLiteral("Ok"));
        // The progress bar goes back to its minimum, 0.00001, not to zero.
        EXPECT_FLOAT_EQ(float(p->ProgressBar1->Value()), 0.00001f);
        EXPECT_EQ(p->Label19->BackColor(), 0xE0E0E0u);
        EXPECT_EQ(p->Label20->BackColor(), 0xE0E0E0u);
        EXPECT_FALSE(ed.Connesso);
        EXPECT_EQ(p->txtMod->Text(), QStringLiteral("Dispositivo non connesso"));
        EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("Dati non pervenuti"));
        EXPECT_FALSE(p->Command1->isEnabled());
        EXPECT_FALSE(p->Command3->isEnabled());
        EXPECT_FALSE(main.start.isEnabled());
        EXPECT_FALSE(main.stoppa.isEnabled());
        EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
        EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("stop")));
        EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
        EXPECT_TRUE(main.Picture1.isHidden());
        EXPECT_FALSE(main.Timer1.Enabled());
        // The measured value stays as last shown.
        EXPECT_EQ(p->display->Caption(), QStringLiteral("12.5  °C"));
    }
    // Lower layers reach it through the registry.
    state::shell().Offset_Lingua = 300;
    // Through the registry the call reads the language again, so with offset 300 the texts come
    // out in English.
    ASSERT_TRUE(bool(state::windowCalls().Conf_Err_Comm));
    EXPECT_EQ(state::windowCalls().Conf_Err_Comm(), QStringLiteral("Ok"));
    EXPECT_EQ(p->txtMod->Text(), QStringLiteral("Device not connected"));
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("No Data"));
}

TEST_F(ProgramSettings, ModeShowsOnePanel)
{
    // The stop action's visibility is checked along with the panels, since it follows the mode.
    QAction *stop = main.Toolbar1.Button(QStringLiteral("stop"));
    p->Modo->at(1)->setValue(true);
    EXPECT_FALSE(p->Ingr->isHidden());
    EXPECT_TRUE(p->frm_disp->isHidden());
    EXPECT_TRUE(p->Command3->isHidden());
    EXPECT_TRUE(p->Frame13->isHidden());
    EXPECT_FALSE(stop->isVisible());
    // Programming mode gives Command1 the en(104) tip and Command1 and Command3 a colour of their
    // own, different from measure mode's below.
    EXPECT_EQ(p->Command1->toolTip(), en(104));
    EXPECT_EQ(p->Command1->BackColor(), 0x00FFFFu);
    EXPECT_EQ(p->Command3->BackColor(), 0x00FFFFu);

    p->Modo->at(0)->setValue(true);
    EXPECT_TRUE(p->Ingr->isHidden());
    EXPECT_FALSE(p->frm_disp->isHidden());
    EXPECT_FALSE(p->Command3->isHidden());
    EXPECT_FALSE(p->Frame13->isHidden());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(p->Command1->toolTip(), en(103));
    EXPECT_EQ(p->Command1->BackColor(), 0xFFFF00u);

    // Any other index changes nothing.
    p->Modo_Click(2);
    // After index 2 the window stays as measure mode left it.
    EXPECT_TRUE(p->Ingr->isHidden());
    EXPECT_EQ(p->Command1->toolTip(), en(103));
}

} // namespace
