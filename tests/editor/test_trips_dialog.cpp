// The trips window opened by the programming window's trips button: what it shows, the live
// switching points, the diagrams, "OK" and Cancel, and the entries it refuses.
#include "program_fixture.h"

#include "editor/soglia.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <functional>

using platform::AnswerOk;
using platform::IconExclamation;

namespace {

// Fixture for the trips-window tests: a loaded program (window `p`) whose input range is set to
// 0..200, the span that every hysteresis percentage below is measured against.
class TripsDialog : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        // Gives the main window a language menu item of its own, so
        // ClosingEnablesTheListsAndTheLanguageMenu can see whether closing the trips window
        // enables it again.
        window_registry::mainWindow().lingua = &lingua;
        // With the range 0..200, 2.5 % is 5: set point 100 gives the points 100 and 95 as Max, 105
        // and 100 as Min.
        p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
        p->CtlRangeIn->setTextMaxP(QStringLiteral("200"));
    }

    // Presses the trips button and runs `inside` while the window is shown; a window still
    // open afterwards is cancelled, so no test is left waiting on it.
    void open(const std::function<void(soglia &)> &inside)
    {
        bool shown = false;
        // The hook runs inside the modal show, so `inside` runs while Soglie->press() below is
        // still blocked in the window's loop. Forms other than soglia are skipped and leave
        // `shown` false.
        platform::Form::onModalShown = [&](platform::Form &form) {
            auto *w = qobject_cast<soglia *>(&form);
            if (!w)
                return;
            shown = true;
            inside(*w);
            // Index 1 is the Cancel button, as in cancel(). It closes a window that `inside` left
            // open, so press() can return.
            if (sogliaForm().loaded())
                sogliaForm()->cmd_ok_annulla_Click(1);
        };
        p->Soglie->press();
        // The hook captures `shown` and `inside` by reference. Clearing it keeps a later modal
        // window from calling into this finished frame.
        platform::Form::onModalShown = nullptr;
        // `shown` false means the button opened no soglia window; the next check fails if the
        // window is still loaded after press() returned.
        EXPECT_TRUE(shown);
        EXPECT_FALSE(sogliaForm().loaded());
    }

    // Index 0 of cmd_ok_annulla is "OK" and index 1 is Cancel. Both press the real buttons, so
    // their click handlers run.
    static void ok(soglia &w) { w.cmd_ok_annulla[0]->press(); }
    static void cancel(soglia &w) { w.cmd_ok_annulla[1]->press(); }

    // Writes trip 1's upper and lower points straight into the editor state. It sets or clears
    // only bit 0x02 of Modo_Soglie, which these tests read as trip 1's Min bit; for example Modo 4
    // with isMin gives 6.
    static void storeTrip1(float alta, float bassa, bool isMin)
    {
        auto &ed = state::editor();
        ed.tripPoints.Soglia1_Alta = alta;
        ed.tripPoints.Soglia1_Bassa = bassa;
        ed.Modo_Soglie = uint8_t((ed.Modo_Soglie & ~0x02) | (isMin ? 0x02 : 0));
    }

    platform::MenuItem lingua{QStringLiteral("Language")};
};

TEST_F(TripsDialog, OpeningShowsTheTripsAsStored)
{
    auto &ed = state::editor();
    for (bool isMin : {false, true}) {
        SCOPED_TRACE(isMin);
        // Set point 100 and 2.5 % of the range 0..200, as Max and as Min.
        storeTrip1(isMin ? 105 : 100, isMin ? 100 : 95, isMin);
        ed.tripPoints.Soglia2_Alta = 50;
        ed.tripPoints.Soglia2_Bassa = 50;
        // Ritardo_Soglie counts 50 ms steps, so 3 steps must show as "0.15" seconds.
        ed.Ritardo_Soglie = 3;
        open([&](soglia &w) {
            EXPECT_EQ(w.txt_soglia1->Text(), QStringLiteral("100.0"));
            EXPECT_EQ(w.txt_isteresi1->Text(), QStringLiteral("2.5"));
            EXPECT_EQ(w.opt_maxmin1->selected(), isMin ? 1 : 0);
            EXPECT_EQ(w.txt_soglia2->Text(), QStringLiteral("50.0"));
            // Two equal points give a hysteresis of zero, shown as ".0" with no leading zero.
            EXPECT_EQ(w.txt_isteresi2->Text(), QStringLiteral(".0"));
            EXPECT_EQ(w.opt_maxmin2->selected(), 0);
            EXPECT_EQ(w.txt_delay->Text(), QStringLiteral("0.15"));
            EXPECT_EQ(w.txt_tmax->Text(), QStringLiteral("200"));
            EXPECT_EQ(w.txt_tmin->Text(), QStringLiteral("0"));
            EXPECT_EQ(w.txt_unit[0]->Text(), QStringLiteral("°C"));
            EXPECT_EQ(w.txt_unit[2]->Text(), QStringLiteral("°C"));
            EXPECT_EQ(w.txt_unit[3]->Text(), QStringLiteral("%"));
            EXPECT_EQ(w.txt_unit[6]->Text(), QStringLiteral("sec."));
            EXPECT_EQ(w.Titolo->Caption(), en(222));
            EXPECT_EQ(w.lbl_soglia[1]->Caption(), en(223) + QStringLiteral(" 2"));
            EXPECT_EQ(w.cmd_ok_annulla[1]->Caption(), en(144));
            ok(w);
        });
        // Pressing "OK" without edits must store back exactly what was there, including the Min
        // bit.
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, isMin ? 105 : 100);
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, isMin ? 100 : 95);
        EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, 3);
        EXPECT_EQ(ed.Modo_Soglie, isMin ? 2 : 0);
    }
}

TEST_F(TripsDialog, MaxThenMinThenCancel)
{
    auto &ed = state::editor();
    storeTrip1(100, 95, false);
    // Bit 4 lies outside trip 1's Min bit. Cancel must bring the whole byte back as it was.
    ed.Modo_Soglie = 4;
    ed.Ritardo_Soglie = 20;
    open([&](soglia &w) {
        // The band moves above the set point at once, without "OK".
        w.opt_maxmin1->at(1)->setValue(true);
        // Choosing Min moves the 5-wide band from 95..100 to 100..105 in the editor state before
        // any button is pressed.
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 105);
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 100);
        w.txt_delay->setText(QStringLiteral("2"));
        cancel(w);
    });
    // Cancel restores the points and mode changed live, and also the delay that was typed as "2"
    // but never accepted.
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 100);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 95);
    EXPECT_EQ(ed.Modo_Soglie, 4);
    EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, 20);
    // Opening counts as a change even when cancelled.
    EXPECT_TRUE(ed.Dati_Modificati);
}

TEST_F(TripsDialog, EntriesShowRoundedAndTheBandUsesWhatIsShown)
{
    // Each row gives the entered text, the text shown after leaving the box, and the points
    // expected. For "1.25" the box shows 1.3; 1.3 % of 200 is 2.6, so the lower point is 100 - 2.6
    // = 97.4, from the shown value and not the typed one.
    struct Case {
        const char *point, *hysteresis;
        const char *shownPoint, *shownHysteresis;
        bool isMin;
        float alta, bassa;
    } cases[] = {
        {"100", "2.5", "100.0", "2.5", false, 100, 95},
        {"100", "2.5", "100.0", "2.5", true, 105, 100},
        {"100", "1.25", "100.0", "1.3", false, 100, 97.4f},
        {"0.5", "0", ".5", ".0", false, 0.5f, 0.5f},
        {"0", "0", ".0", ".0", true, 0, 0},
        {"-50.04", "10", "-50.0", "10.0", false, -50, -70},
        // A negative hysteresis is taken as it is.
        {"100", "-5", "100.0", "-5.0", false, 100, 110},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point + std::string(" ") + c.hysteresis);
        open([&](soglia &w) {
            w.opt_maxmin1->at(c.isMin ? 1 : 0)->setValue(true);
            w.txt_soglia1->setText(QString::fromLatin1(c.point));
            // Called by hand because setText moves no focus. It runs the reformat and band
            // recompute that leaving the box would run.
            w.txt_soglia1_LostFocus();
            w.txt_isteresi1->setText(QString::fromLatin1(c.hysteresis));
            w.txt_isteresi1_LostFocus();
            EXPECT_EQ(w.txt_soglia1->Text(), QString::fromLatin1(c.shownPoint));
            EXPECT_EQ(w.txt_isteresi1->Text(), QString::fromLatin1(c.shownHysteresis));
            EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, c.alta);
            EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, c.bassa);
            ok(w);
        });
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, c.alta);
        // Bit 0x02 carries trip 1's choice once "OK" has been pressed.
        EXPECT_EQ((ed.Modo_Soglie & 0x02) != 0, c.isMin);
    }
}

TEST_F(TripsDialog, OpeningRewritesThePointsAsShownAndCancelRestoresThem)
{
    auto &ed = state::editor();
    // 100.04 shows as "100.0", and opening already writes 100 back into the state.
    storeTrip1(100.04f, 95, false);
    open([&](soglia &w) {
        EXPECT_EQ(w.txt_soglia1->Text(), QStringLiteral("100.0"));
        EXPECT_EQ(w.txt_isteresi1->Text(), QStringLiteral("2.5"));
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 100);
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 95);
        cancel(w);
    });
    // Cancel puts back the unrounded 100.04, so the rewrite on opening is undone.
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 100.04f);
    // A plain static function converts to the std::function that open takes.
    open(ok);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 100);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 95);
}

TEST_F(TripsDialog, OkWritesTheDelayAndTheMinBits)
{
    auto &ed = state::editor();
    struct Case {
        const char *delay;
        float steps;
    } cases[] = {{"1", 20}, {"0.125", 2}, {"0.275", 6}, {"0.025", 0}, {"12.75", 255}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delay);
        // Reset on each pass, so each case starts from the same byte.
        ed.Modo_Soglie = 4; // reverse output, set by the programming run
        open([&](soglia &w) {
            w.opt_maxmin1->at(1)->setValue(true);
            w.opt_maxmin2->at(0)->setValue(true);
            w.txt_delay->setText(QString::fromLatin1(c.delay));
            ok(w);
        });
        EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, c.steps);
        // 6 is bit 4 kept plus trip 1's Min bit 0x02. Trip 2, set to Max, adds nothing.
        EXPECT_EQ(ed.Modo_Soglie, 6);
    }
}

TEST_F(TripsDialog, EntriesThatAreNoNumberOrADelayTooLongKeepTheWindowOpen)
{
    struct Case {
        const char *field;
        const char *text;
        int message;
    } cases[] = {
        {"txt_soglia1", "", 169},   {"txt_soglia1", "abc", 169}, {"txt_isteresi1", "", 169},
        {"txt_soglia2", "1x", 169}, {"txt_isteresi2", "-", 169}, {"txt_delay", "", 169},
        {"txt_delay", "abc", 169},  {"txt_delay", "12.76", 262}, {"txt_delay", "-0.5", 262},
        {"txt_delay", "1000", 262},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field + std::string(" '") + c.text + "'");
        dialogs->clear();
        // Known values that a refused "OK" must not overwrite, checked after the window is
        // cancelled.
        ed.Ritardo_Soglie = 7;
        ed.Modo_Soglie = 0;
        // Answers the one exclamation box, so the test does not stop on it.
        dialogs->answer(AnswerOk);
        open([&](soglia &w) {
            // Focus checks need an active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            platform::TextBox *box = c.field == std::string("txt_soglia1")     ? w.txt_soglia1
                                     : c.field == std::string("txt_isteresi1") ? w.txt_isteresi1
                                     : c.field == std::string("txt_soglia2")   ? w.txt_soglia2
                                     : c.field == std::string("txt_isteresi2") ? w.txt_isteresi2
                                                                               : w.txt_delay;
            // Choosing Min would set bit 0x02 if the refused "OK" stored the mode. Modo_Soglie
            // must stay 0.
            w.opt_maxmin1->at(1)->setValue(true);
            box->setText(QString::fromLatin1(c.text));
            // Focus is moved away from the bad box first, so the check at the end shows that the
            // refusal brings the focus back to it.
            w.txt_soglia1->SetFocus();
            ok(w);
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text, en(c.message));
            EXPECT_EQ(dialogs->boxes()[0].style, IconExclamation);
            EXPECT_TRUE(sogliaForm().loaded());
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(box->hasFocus());
            // The bad box's whole text is selected, ready to be typed over.
            EXPECT_EQ(box->selectedText(), box->Text());
        });
        // Cancelled afterwards: the refused "OK" kept nothing.
        EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, 7);
        EXPECT_EQ(ed.Modo_Soglie, 0);
    }
}

TEST_F(TripsDialog, ZeroSpanGivesNoHysteresis)
{
    auto &ed = state::editor();
    // A range of 100..100 has no span, and a percentage of nothing is no band.
    p->CtlRangeIn->setTextMinP(QStringLiteral("100"));
    p->CtlRangeIn->setTextMaxP(QStringLiteral("100"));
    storeTrip1(100, 95, false);
    open([&](soglia &w) {
        // With no span, the stored 100 and 95 give a hysteresis of zero.
        EXPECT_EQ(w.txt_isteresi1->Text(), QStringLiteral(".0"));
        w.txt_isteresi1->setText(QStringLiteral("5"));
        w.txt_isteresi1_LostFocus();
        ok(w);
    });
    // Entering 5 % still leaves both points at the set point.
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 100);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 100);
}

TEST_F(TripsDialog, ClosingEnablesTheListsAndTheLanguageMenu)
{
    for (bool viaOk : {false, true}) {
        SCOPED_TRACE(viaOk);
        // These lists and the language menu are disabled first, so the test sees that closing by
        // either button enables them.
        for (QWidget *w : std::initializer_list<QWidget *>{p->Strumento, p->Tipo, p->pt, p->fili})
            w->setEnabled(false);
        lingua.setEnabled(false);
        // Both branches are the same function type, so the conditional picks one and open takes
        // it.
        open(viaOk ? ok : cancel);
        for (QWidget *w : std::initializer_list<QWidget *>{p->Strumento, p->Tipo, p->pt, p->fili})
            EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(lingua.isEnabled());
    }
}

TEST_F(TripsDialog, DiagramsAreDrawnWhileTheWindowLoads)
{
    storeTrip1(100, 95, false);
    open([&](soglia &w) {
        // Grafico1 holds the level diagram and Grafico1b the output diagram, both already drawn
        // while the window loads.
        const QImage level = w.Grafico1->picture().toImage();
        const QImage output = w.Grafico1b->picture().toImage();
        const int W = w.Grafico1->width(), H = w.Grafico1->height();
        // Looks for red at a third of the height, one pixel either side of x, so a vertical
        // crossing line found near its computed place counts.
        const auto redIn = [&](int x) {
            for (int dx = -1; dx <= 1; ++dx)
                if (level.pixelColor(x + dx, H / 3) == QColor(Qt::red))
                    return true;
            return false;
        };
        // The crossings of the upper point on the way up and of the lower one on the way down.
        EXPECT_TRUE(redIn(W / 4));
        // On 0..200 the lower point 95 is 0.475 of the range. The falling sweep reaches it at W/2
        // + (1 - 0.475)·W/2 = 0.7625·W; the upper point 100 is reached rising at W/4.
        EXPECT_TRUE(redIn(int(0.7625 * W)));
        // At W/8 the rising sweep is still below both points, so there is no crossing.
        EXPECT_FALSE(redIn(W / 8));
        // The output is high between the two crossings, low outside them.
        const QColor fg = w.Grafico1b->palette().color(QPalette::WindowText);
        // 0.2 of the output diagram's height is where its high level is drawn.
        const int yH = int(0.2 * w.Grafico1b->height());
        EXPECT_EQ(output.pixelColor(W / 2, yH), fg);
        EXPECT_NE(output.pixelColor(W / 8, yH), fg);
        cancel(w);
    });
}

TEST_F(TripsDialog, RangeAndEntriesReadInTheUsersNumberFormat)
{
    // The default locale is saved and restored before the checks that follow the window, so later
    // tests read numbers as before.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto &ed = state::editor();
    p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
    // "2,5" is read with the Italian decimal comma as 2.5.
    p->CtlRangeIn->setTextMaxP(QStringLiteral("2,5"));
    storeTrip1(2, 1.75f, false);
    open([&](soglia &w) {
        EXPECT_EQ(w.txt_soglia1->Text(), QStringLiteral("2,0"));
        // (2 - 1.75) / 2.5 = 10 %, shown with a comma.
        EXPECT_EQ(w.txt_isteresi1->Text(), QStringLiteral("10,0"));
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 1.75f);
        w.txt_delay->setText(QStringLiteral("0,5"));
        ok(w);
    });
    QLocale::setDefault(saved);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, 2);
    EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, 1.75f);
    // "0,5" seconds is 10 steps of 50 ms.
    EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, 10);
}

} // namespace

// From the keyboard: Return in a box is "OK", after the box's recompute as a click on "OK"
// would run it; Return on a focused button presses that button; Escape is Cancel.
TEST_F(TripsDialog, ReturnAndEscapeActAsTheButtons)
{
    enum Focus { SetPoint, Option, OkButton, CancelButton };
    struct Case {
        const char *name;
        Focus focus;
        Qt::Key key;
        bool kept;
    };
    // "kept" means the typed 120 and delay 2 are stored; otherwise the state keeps 100, 95 and 20.
    const Case cases[] = {
        {"Return in the set-point box", SetPoint, Qt::Key_Return, true},
        {"Enter in the set-point box", SetPoint, Qt::Key_Enter, true},
        {"Return on a Max/Min option", Option, Qt::Key_Return, true},
        {"Return on OK", OkButton, Qt::Key_Return, true},
        {"Return on Cancel", CancelButton, Qt::Key_Return, false},
        {"Escape in the set-point box", SetPoint, Qt::Key_Escape, false},
        {"Escape on OK", OkButton, Qt::Key_Escape, false},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeTrip1(100, 95, false);
        ed.Ritardo_Soglie = 20;
        open([&](soglia &w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.txt_delay->setText(QStringLiteral("2"));
            // Typed into the set-point box, which still has the focus when the key comes.
            w.txt_soglia1->SetFocus();
            w.txt_soglia1->selectAll();
            // Typed through real key events with no LostFocus call. A kept case therefore shows
            // the set-point box being recomputed before "OK" acts.
            QTest::keyClicks(w.txt_soglia1, QStringLiteral("120"));
            QWidget *focus = c.focus == SetPoint   ? static_cast<QWidget *>(w.txt_soglia1)
                             : c.focus == Option   ? static_cast<QWidget *>(w.opt_maxmin1->at(0))
                             : c.focus == OkButton ? static_cast<QWidget *>(w.cmd_ok_annulla[0])
                                                   : w.cmd_ok_annulla[1];
            // Tab focus reason, as if the user had tabbed there.
            focus->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focus, c.key);
            // Every key in the table closes the window, whether it keeps or cancels.
            EXPECT_FALSE(sogliaForm().loaded());
        });
        // Kept: 120 with the 5-wide Max band below it gives 115, and the delay of 2 s gives 40
        // steps.
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Alta, c.kept ? 120 : 100);
        EXPECT_FLOAT_EQ(ed.tripPoints.Soglia1_Bassa, c.kept ? 115 : 95);
        EXPECT_FLOAT_EQ(ed.Ritardo_Soglie, c.kept ? 40 : 20);
    }
}

namespace {

// The Tab stop before a group of options: the nearest control before its first option that
// takes Tab, outside the group.
QWidget *stopBefore(platform::OptionArray &group)
{
    QWidget *first = group.at(0);
    // Walks the focus chain backwards from the first option and stops if the walk comes round to
    // it again. Only options 0 and 1 count as the group.
    for (QWidget *w = first->previousInFocusChain(); w && w != first; w = w->previousInFocusChain()) {
        const bool inGroup = w == group.at(0) || w == group.at(1);
        if (!inGroup && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    }
    // If no control before the group takes Tab, this returns nullptr, which the test's ASSERT_NE
    // refuses.
    return nullptr;
}

} // namespace

// Tab and Shift+Tab enter a trip's Max/Min group on its checked option, whichever it is, in a
// window just opened and after the arrows moved within the group; Space there keeps the choice.
TEST_F(TripsDialog, TabEntersEachTripsOptionsOnTheChosenOne)
{
    struct Case {
        const char *name;
        uint8_t modo; // Min bits of the two trips
        int trip;
        int chosen; // 0 Max, 1 Min
    };
    // codec::kModoSoglieTrip2Min in the "trip 1 Max" case checks that trip 2's Min bit does not
    // make trip 1 open on Min.
    const Case cases[] = {
        {"trip 2 Min", codec::kModoSoglieTrip2Min, 2, 1},
        {"trip 2 Max", 0, 2, 0},
        {"trip 1 Min", codec::kModoSoglieTrip1Min, 1, 1},
        {"trip 1 Max", codec::kModoSoglieTrip2Min, 1, 0},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ed.Modo_Soglie = c.modo;
        open([&](soglia &w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            platform::OptionArray &group = *(c.trip == 1 ? w.opt_maxmin1 : w.opt_maxmin2);
            // The set-point box after the group in Tab order, from which Shift+Tab goes back into
            // the group.
            platform::TextBox *after = c.trip == 1 ? w.txt_soglia1 : w.txt_soglia2;
            QWidget *before = stopBefore(group);
            ASSERT_NE(before, nullptr);
            // The window must open with the case's option checked, or the focus checks mean
            // nothing.
            ASSERT_TRUE(group.at(c.chosen)->Value());

            before->setFocus(Qt::TabFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), group.at(c.chosen));
            // Space on the checked option must leave the same choice.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_TRUE(group.at(c.chosen)->Value());
            EXPECT_EQ(group.selected(), c.chosen);

            after->setFocus(Qt::TabFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), group.at(c.chosen));

            // The arrow moves the choice and the focus; Tab out and back finds the new choice.
            const int other = 1 - c.chosen;
            // Down moves from Max (0) to Min (1) and Up moves back, carrying both the choice and
            // the focus.
            QTest::keyClick(group.at(c.chosen), other == 1 ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(group.selected(), other);
            // Tab leaves the group for the set-point box and does not stop on the other option.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), after);
            before->setFocus(Qt::TabFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            // Re-entering the group lands on the option just chosen by the arrow, not on the one
            // first checked.
            EXPECT_EQ(QApplication::focusWidget(), group.at(other));
        });
    }
}
