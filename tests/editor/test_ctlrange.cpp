// The range-entry control driven as the user drives it: text typed into its boxes, the focus
// moved in and out, message boxes answered from a script.
#include "editor/ctlrange.h"

#include "platform/dialogs.h"
#include "platform/resources.h"
#include "support/scripted.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using platform::AnswerCancel;
using platform::AnswerOk;

namespace {

// A host window: the control, a box outside it to take the focus, and the programming
// window's controls the check reaches.
class CtlRangeTest : public testsupport::ProgramTest {
protected:
    // Builds the host window. Both instances get the same three host controls, so either one's
    // exit can change the button and label the break test watches. The window is shown and
    // activated before any focus is moved, and the focus is then parked in the outside box so each
    // test's first enter() is a real entry into the control.
    CtlRangeTest()
    {
        auto *layout = new QVBoxLayout(&window);
        range = new CtlRange(&window);
        other = new CtlRange(&window);
        outside = new platform::TextBox(&window);
        Strumento = new platform::ComboList(&window);
        BrkOnOff = new platform::CommandButton(QStringLiteral("brk"), &window);
        Label9 = new platform::Label(QStringLiteral("brk text"), &window);
        // The order of these entries matters: the break test selects them by index, using 3 for
        // the kind whose range hides the button and 0 and 5 for kinds that leave it shown.
        for (const char *kind : {"Termocoppia", "RTD", "Potenziometro", "Tensione", "Resistenza", "Corrente"})
            Strumento->AddItem(QString::fromLatin1(kind));
        // Starting on index 0 means a test that never picks a kind gets one whose range never
        // hides the break button.
        Strumento->setListIndex(0);
        layout->addWidget(range);
        layout->addWidget(other);
        layout->addWidget(outside);
        layout->addWidget(Strumento);
        layout->addWidget(BrkOnOff);
        layout->addWidget(Label9);
        range->setHostControls({Strumento, BrkOnOff, Label9});
        other->setHostControls({Strumento, BrkOnOff, Label9});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        outside->setFocus(Qt::OtherFocusReason);
    }

    // Types into a box as the user does: click into it, then the text replaces the selection.
    void type(platform::TextBox *box, const QString &text)
    {
        // The click reason and the typed text make this user input. setTextMaxP, by contrast, is a
        // host write, and the exact-value test tells the two apart. Selecting and deleting first
        // means the new text replaces the old one instead of being inserted into it.
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        box->del();
        box->typeText(text);
    }
    // Entry always goes to the upper box with a click reason; the table test asserts that the
    // focus really arrived there before it leaves.
    void enter() { range->TextMax->setFocus(Qt::MouseFocusReason); }
    // The focus leaves the control for the box outside: the check runs.
    void leave() { outside->setFocus(Qt::TabFocusReason); }

    // Gives the texts of the boxes shown since the last dialogs->clear(), in the order they were
    // shown, so a comparison checks both count and order.
    std::vector<QString> messages() const
    {
        std::vector<QString> texts;
        for (const auto &b : dialogs->boxes())
            texts.push_back(b.text);
        return texts;
    }
    // An empty box never counts as whole-selected, because hasSelectedText() is false when there
    // is nothing to select.
    static bool wholeSelected(platform::TextBox *box)
    {
        return box->hasSelectedText() && box->selectedText() == box->text();
    }

    // Every widget below is created as a child of this window, so the window owns and deletes
    // them; the pointers do not own anything.
    QWidget window;
    CtlRange *range = nullptr;
    CtlRange *other = nullptr;
    platform::TextBox *outside = nullptr;
    platform::ComboList *Strumento = nullptr;
    platform::CommandButton *BrkOnOff = nullptr;
    platform::Label *Label9 = nullptr;
};

// it3 and it5 have the same text, so an Italian range message and an Italian span message cannot
// be told apart by text alone. The table test separates them by their buttons, OK/Cancel for
// message 3.
const QString it1 = QStringLiteral("Formato non valido");
const QString it2 = QStringLiteral("Il valore massimo deve essere superiore al valore minimo");
const QString it3 = QStringLiteral("Valore fuori Range");
const QString it5 = QStringLiteral("Valore fuori Range");
const QString en1 = QStringLiteral("Invalid Format");
const QString en2 = QStringLiteral("The Max value is less then Min value");
const QString en3 = QStringLiteral("Value out of Range");
const QString en5 = QStringLiteral("The programming with this Span will involve the noise to correct measure");

// Any nonzero language gives English, and any number other than 1 to 3 gives message 5. For
// example, messageText(2, 1) returns en2, and messageText(4, 0) returns it5.
QString messageText(int n, int16_t language)
{
    const bool english = language != 0;
    switch (n) {
    case 1: return english ? en1 : it1;
    case 2: return english ? en2 : it2;
    case 3: return english ? en3 : it3;
    default: return english ? en5 : it5;
    }
}

// Where the focus must be after the check: still outside, or back in one box with its whole text
// selected.
enum class Focus { Outside, Upper, Lower };

// One row of the exit-check table: the limits text, the language, the two texts typed before
// leaving, the answers and the expected messages, and then the state expected afterwards.
struct CheckCase {
    const char *name;
    const char *limits; // nullptr: never written
    int16_t language;
    const char *upper;
    const char *lower;
    std::vector<int> answers;  // for the OK/Cancel questions (message 3)
    std::vector<int> expected; // message numbers, in order
    Focus focus;
    // The texts the boxes must hold after the check; they show whether the check rewrote a box or
    // left it as typed.
    const char *upperAfter;
    const char *lowerAfter;
};

} // namespace

TEST_F(CtlRangeTest, CheckOnLeavingShowsMessagesInOrderAndKeepsTheFocusOnTheOffendingBox)
{
    // These rows fix the order of the steps: format of upper then lower, empty turned into 0,
    // order, the range question for each box, then the span. "order before limits" (3 and 25
    // against 4/20/4) shows only message 2. With "99.9" and "0" the difference falls short of span
    // 100, so message 5 appears; "100" and "0" pass, so the difference must be at least the span.
    // "not a number below" shows that neither box is rewritten until both parse. Cancel ends the
    // check with the focus on that box.
    const std::vector<CheckCase> cases = {
        {"valid range, blanks and zeros dropped",
         "-200/ 1370/ 100",
         0,
         "  0100",
         " 0",
         {},
         {},
         Focus::Outside,
         "100",
         "0"},
        {"decimals kept", "-200/ 1370/ 100", 0, "150.25", "-10.5", {}, {}, Focus::Outside, "150.25", "-10.5"},
        {"empty upper becomes 0, then order", "-200/ 1370/ 100", 0, "", "5", {}, {2}, Focus::Upper, "0", "5"},
        {"both empty, then span", "-200/ 1370/ 100", 0, "", "", {}, {5}, Focus::Upper, "0", "0"},
        {"both empty, span 0 passes", "0/100/0", 0, "", "", {}, {}, Focus::Outside, "0", "0"},
        {"blanks are not empty", "-200/ 1370/ 100", 0, "   ", "0", {}, {1}, Focus::Upper, "   ", "0"},
        {"not a number in the upper box", "-200/ 1370/ 100", 0, "12a", "0", {}, {1}, Focus::Upper, "12a", "0"},
        {"not a number below, upper not rewritten",
         "-200/ 1370/ 100",
         0,
         " 050",
         "x",
         {},
         {1},
         Focus::Lower,
         " 050",
         "x"},
        {"upper beyond the float range", "-200/ 1370/ 100", 0, "1e39", "0", {}, {1}, Focus::Upper, "1e39", "0"},
        {"lower beyond the double range",
         "-200/ 1370/ 100",
         0,
         "100",
         "-1e400",
         {},
         {1},
         Focus::Lower,
         "100",
         "-1e400"},
        {"equal values pass the order, fail the span",
         "-200/ 1370/ 100",
         0,
         "50",
         "50",
         {},
         {5},
         Focus::Upper,
         "50",
         "50"},
        {"equal values with span 0", "0/100/0", 0, "50", "50", {}, {}, Focus::Outside, "50", "50"},
        {"at both limits with the span exact",
         "-200/ 1370/ 1570",
         0,
         "1370",
         "-200",
         {},
         {},
         Focus::Outside,
         "1370",
         "-200"},
        {"span exact", "-200/ 1370/ 100", 0, "100", "0", {}, {}, Focus::Outside, "100", "0"},
        {"span just short", "-200/ 1370/ 100", 0, "99.9", "0", {}, {5}, Focus::Upper, "99.9", "0"},
        {"both outside, both kept, span passes",
         "-200/ 1370/ 100",
         0,
         "2000",
         "-300",
         {AnswerOk, AnswerOk},
         {3, 3},
         Focus::Outside,
         "2000",
         "-300"},
        {"both outside, kept, then span",
         "-200/ 1370/ 5000",
         0,
         "2000",
         "-300",
         {AnswerOk, AnswerOk},
         {3, 3, 5},
         Focus::Upper,
         "2000",
         "-300"},
        {"cancel on the upper ends the check",
         "-200/ 1370/ 100",
         0,
         "2000",
         "-300",
         {AnswerCancel},
         {3},
         Focus::Upper,
         "2000",
         "-300"},
        {"cancel on the lower",
         "-200/ 1370/ 100",
         0,
         "2000",
         "-300",
         {AnswerOk, AnswerCancel},
         {3, 3},
         Focus::Lower,
         "2000",
         "-300"},
        {"lower outside only", "4/20/4", 0, "20", "3", {AnswerOk}, {3}, Focus::Outside, "20", "3"},
        {"no limits yet: any upper above 0", nullptr, 0, "1", "0", {AnswerOk}, {3}, Focus::Outside, "1", "0"},
        {"no limits yet: 0 to 0 passes", nullptr, 0, "0", "0", {}, {}, Focus::Outside, "0", "0"},
        {"order before limits", "4/20/4", 0, "3", "25", {}, {2}, Focus::Upper, "3", "25"},
        {"both rewritten before the order check", "4/20/4", 0, " 03", "025 ", {}, {2}, Focus::Upper, "3", "25"},
        {"rewritten before the span check", "0/20/4", 0, "05.50", " 2", {}, {5}, Focus::Upper, "5.5", "2"},
        {"English format", "-200/ 1370/ 100", 300, "abc", "0", {}, {1}, Focus::Upper, "abc", "0"},
        {"English order", "-200/ 1370/ 100", 300, "1", "2", {}, {2}, Focus::Upper, "1", "2"},
        {"English limits and span", "0/20/4", 300, "21", "19", {AnswerOk}, {3, 5}, Focus::Upper, "21", "19"},
        {"any other language value is English", "0/20/4", 1, "1", "2", {}, {2}, Focus::Upper, "1", "2"},
    };
    // Each row runs on the same control, so every step that follows resets what the previous row
    // could leave behind.
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        // The no-limits rows depend on this clearing the limits left by earlier rows. If 4/20/4
        // were still set, upper 1 and lower 0 would both get the range question, not just one.
        range->UserControl_Initialize();
        if (c.limits)
            range->setSpanMin(QString::fromLatin1(c.limits));
        range->setLanguage(c.language);
        // OK for every plain message, the case's answers for the questions.
        std::vector<QString> expected;
        // Queues exactly one answer for each expected message. Each message 3 takes the row's next
        // answer, and every other message takes OK.
        std::size_t nextAnswer = 0;
        for (int n : c.expected) {
            expected.push_back(messageText(n, c.language));
            dialogs->answer(n == 3 && nextAnswer < c.answers.size() ? c.answers[nextAnswer++] : AnswerOk);
        }
        // Fails any row that lists more answers than it has range questions, since such a row
        // would leave answers unused.
        ASSERT_EQ(nextAnswer, c.answers.size());

        // Host writes start no check, so the check runs only once on leave().
        range->setTextMaxP(QString::fromLatin1(c.upper));
        range->setTextMinP(QString::fromLatin1(c.lower));
        enter();
        ASSERT_TRUE(range->TextMax->hasFocus());
        leave();

        EXPECT_EQ(messages(), expected);
        // Every queued answer must have been used; a leftover one means a question the row
        // expected was never asked.
        EXPECT_EQ(dialogs->pendingAnswers(), 0);
        // Bounded by both sizes so that a count mismatch is reported by the earlier comparison and
        // does not index past either vector.
        for (std::size_t i = 0; i < dialogs->boxes().size() && i < c.expected.size(); ++i) {
            const auto &b = dialogs->boxes()[i];
            // The style's high four bits must be clear, and the low four give the buttons:
            // OK/Cancel for message 3 and OK for all the others.
            EXPECT_EQ(b.style & 0xF0, 0) << "no icon";
            EXPECT_EQ(b.title, QString()) << "an empty title";
            EXPECT_EQ(b.style & 0x0F, c.expected[i] == 3 ? platform::ButtonsOkCancel : platform::ButtonsOk);
        }
        EXPECT_EQ(range->TextMaxP(), QString::fromLatin1(c.upperAfter));
        EXPECT_EQ(range->TextMinP(), QString::fromLatin1(c.lowerAfter));
        switch (c.focus) {
        case Focus::Outside: EXPECT_TRUE(outside->hasFocus()); break;
        case Focus::Upper:
            EXPECT_TRUE(range->TextMax->hasFocus());
            EXPECT_TRUE(wholeSelected(range->TextMax));
            break;
        case Focus::Lower:
            EXPECT_TRUE(range->TextMin->hasFocus());
            EXPECT_TRUE(wholeSelected(range->TextMin));
            break;
        }
        // Leave with values that pass whatever the case left behind.
        range->UserControl_Initialize();
        range->setTextMaxP(QStringLiteral("0"));
        range->setTextMinP(QStringLiteral("0"));
        // After the reset and 0/0, this exit passes whatever the row left behind, and the count
        // check after it proves it added no box.
        outside->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(dialogs->boxes().size(), c.expected.size());
    }
}

TEST_F(CtlRangeTest, EnglishSpanMessageIsResourceText463)
{
    // With 5 and 4 inside 0..20, the difference of 1 falls short of span 4, so exactly one span
    // message appears.
    range->setLanguage(300);
    range->setSpanMin(QStringLiteral("0/20/4"));
    range->setTextMaxP(QStringLiteral("5"));
    range->setTextMinP(QStringLiteral("4"));
    dialogs->answer(AnswerOk);
    enter();
    leave();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, platform::LoadResString(463));
    // The Italian text of that resource is not this control's message.
    range->setLanguage(0);
    dialogs->clear();
    dialogs->answer(AnswerOk);
    // The failed check kept the focus inside the control, so leaving again runs the check again
    // without a new enter().
    leave();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, it5);
    EXPECT_NE(dialogs->boxes()[0].text, platform::LoadResString(163));
}

TEST_F(CtlRangeTest, AFailedCheckRunsAgainAtTheNextExitAndTypedFixesPass)
{
    range->setSpanMin(QStringLiteral("-200/ 1370/ 100"));
    // Typing "abc" leaves the focus in the upper box, so leave() is a real exit. The two OK
    // answers cover the two failing exits that follow.
    type(range->TextMax, QStringLiteral("abc"));
    dialogs->answers({AnswerOk, AnswerOk});
    leave();
    ASSERT_EQ(messages(), (std::vector<QString>{it1}));
    ASSERT_TRUE(range->TextMax->hasFocus());

    // Still wrong: the same message again.
    leave();
    EXPECT_EQ(messages(), (std::vector<QString>{it1, it1}));
    EXPECT_TRUE(range->TextMax->hasFocus());

    // The user types over the selection and leaves.
    range->TextMax->typeText(QStringLiteral("300"));
    EXPECT_EQ(range->TextMaxP(), QStringLiteral("300"));
    // 300 lies within -200..1370 and its difference from the lower 0 meets span 100, so no box
    // appears and the focus reaches outside.
    leave();
    EXPECT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_TRUE(outside->hasFocus());
}

TEST_F(CtlRangeTest, MovingBetweenItsOwnBoxesIsNoExit)
{
    int got = 0, lost = 0;
    // These host-facing callbacks count entries into and exits from the whole control, not focus
    // moves between its boxes.
    range->GotFocus = [&] { ++got; };
    range->LostFocus = [&] { ++lost; };
    range->setSpanMin(QStringLiteral("0/100/10"));
    // "bad" would fail any exit check, so an empty box list proves that no check ran while the
    // focus moved inside.
    range->setTextMaxP(QStringLiteral("bad"));

    enter();
    EXPECT_EQ(got, 1);
    // Tab order: the upper box, then the lower one.
    QTest::keyClick(range->TextMax, Qt::Key_Tab);
    EXPECT_TRUE(range->TextMin->hasFocus());
    QTest::keyClick(range->TextMin, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(range->TextMax->hasFocus());
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(dialogs->boxes().empty());

    // The window losing activation, or a menu opening, is no exit either.
    QFocusEvent deactivate(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Sends the focus-out events straight to the box; the focus does not really move, only the
    // reason is tested.
    QApplication::sendEvent(range->TextMax, &deactivate);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(range->TextMax, &popup);
    EXPECT_TRUE(dialogs->boxes().empty());

    // Leaving: the check keeps the focus, so the host sees it enter again and not leave.
    dialogs->answer(AnswerOk);
    // The check fails and takes the focus back, which the host sees as a second entry and no exit:
    // got goes to 2 and lost stays 0.
    leave();
    EXPECT_EQ(messages(), (std::vector<QString>{it1}));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(got, 2);

    // 50 replaces the selected "bad" and passes against 0/100/10, so this exit is the first one
    // the host sees.
    range->TextMax->typeText(QStringLiteral("50"));
    leave();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(got, 2);
}

TEST_F(CtlRangeTest, FocusGoingStraightToTheOtherInstanceChecksOnlyTheOneLeft)
{
    int otherGot = 0;
    other->GotFocus = [&] { ++otherGot; };
    range->setSpanMin(QStringLiteral("0/100/10"));
    other->setSpanMin(QStringLiteral("0/100/10"));
    // The other instance holds values its own check would refuse.
    other->setTextMaxP(QStringLiteral("x"));

    // The lower box still holds its starting 0, so 5 minus 0 falls short of span 10: only the span
    // message can appear.
    range->setTextMaxP(QStringLiteral("5"));
    // The first OK answers this control's span message, and the second answers the other
    // instance's format message later on.
    dialogs->answers({AnswerOk, AnswerOk});
    enter();
    // Clicking into the other instance is an exit from this one, so only this control's check
    // runs.
    other->TextMax->setFocus(Qt::MouseFocusReason);
    // Only this control's span message: the focus is back in it, the other instance never
    // had it and runs no check.
    EXPECT_EQ(messages(), (std::vector<QString>{it5}));
    EXPECT_TRUE(range->TextMax->hasFocus());
    EXPECT_EQ(otherGot, 0);

    // With valid values the focus goes over, and the other instance's own exit checks it.
    range->TextMax->typeText(QStringLiteral("50"));
    other->TextMax->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(otherGot, 1);
    EXPECT_TRUE(other->TextMax->hasFocus());
    // The other instance now runs its own check on "x", which fails with the format message and
    // keeps the focus in its upper box.
    leave();
    EXPECT_EQ(messages(), (std::vector<QString>{it5, it1}));
    EXPECT_TRUE(other->TextMax->hasFocus());
}

TEST_F(CtlRangeTest, LimitsTextsOfEveryHostParseIntoLimitsAndSpan)
{
    // Expected limits and span for one limits text; they are compared as exact floats, so parsing
    // "-199.9999" must give the same float as the literal -199.9999f.
    struct Row {
        const char *text;
        float min, max, span;
    };
    // The texts the programming window writes for its inputs (in °C and °F) and outputs.
    const std::vector<Row> rows = {
        {"-200/ 1370/ 100", -200, 1370, 100},
        {"-200/ 1370/ 50", -200, 1370, 50},
        {"-328/ 2498/ 100", -328, 2498, 100},
        {"-200/ 850/50", -200, 850, 50},
        {"-328/ 1562/90", -328, 1562, 90},
        {"-200/ 850/20", -200, 850, 20},
        {"-60/ 180/50", -60, 180, 50},
        {" 400/ 1820/ 100", 400, 1820, 100},
        {" 0/ 100/10", 0, 100, 10},
        {"-10000/ 10000/ 2", -10000, 10000, 2},
        {"-100/ 700/2", -100, 700, 2},
        {"-10/ 24/2", -10, 24, 2},
        {"-20/ 20/2", -20, 20, 2},
        {" 0/ 2000/10", 0, 2000, 10},
        {"4/20/4", 4, 20, 4},
        {"-20/20/8", -20, 20, 8},
        {"0/20/4", 0, 20, 4},
        {"0/10/1", 0, 10, 1},
        {"-10/10/1", -10, 10, 1},
        {"-199.9999/ 849.9999/ 27.77778", -199.9999f, 849.9999f, 27.77778f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const QString text = QString::fromLatin1(r.text);
        range->setSpanMin(text);
        // The text comes back unchanged, blanks included, and the control's own Label9 part shows
        // it. That part is not the host's Label9 member of this fixture.
        EXPECT_EQ(range->SpanMin(), text);
        EXPECT_EQ(range->Label9->Caption(), text);
        EXPECT_EQ(range->Limite_Min(), r.min);
        EXPECT_EQ(range->Limite_Max(), r.max);
        EXPECT_EQ(range->Span_Minimo(), r.span);

        // And the check goes by them: the full range passes, one beyond either end is asked.
        dialogs->clear();
        range->setTextMaxP(r.max);
        range->setTextMinP(r.min);
        enter();
        leave();
        EXPECT_TRUE(dialogs->boxes().empty());
        // Cancel ends the check at the first range question and leaves the focus in the upper box.
        dialogs->answers({AnswerCancel});
        range->setTextMaxP(r.max + 1);
        enter();
        leave();
        EXPECT_EQ(messages(), (std::vector<QString>{it3}));
        dialogs->answers({AnswerCancel});
        range->setTextMaxP(r.max);
        // No enter() is needed here, because the cancelled check kept the focus inside the
        // control.
        range->setTextMinP(r.min - 1);
        leave();
        EXPECT_EQ(messages(), (std::vector<QString>{it3, it3}));
        // A cancel on the lower box keeps the focus in that box.
        EXPECT_TRUE(range->TextMin->hasFocus());
        // Restoring the minimum makes the next exit pass, so the box count stays at two.
        range->setTextMinP(r.min);
        leave();
        EXPECT_EQ(dialogs->boxes().size(), 2u);
    }
}

// In a comma locale the user's values are read and written back with the comma, while the
// limits text keeps the point that hosts build it with (a span text may come with the comma).
TEST_F(CtlRangeTest, CommaLocaleValuesAndPointLimits)
{
    // The destructor of Restore puts the saved default locale back even if an assertion ends the
    // test early, so later tests do not run under the Italian locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{saved};

    // Limits with a point and a span with a comma: all three fields parse in the comma locale.
    range->setSpanMin(QStringLiteral("-199.9999/ 849.9999/27,77778"));
    EXPECT_EQ(range->Limite_Min(), -199.9999f);
    EXPECT_EQ(range->Limite_Max(), 849.9999f);
    EXPECT_EQ(range->Span_Minimo(), 27.77778f);

    // Both values equal the limits, so they pass. The upper box is tidied from " 0849,99990" to
    // "849,9999", dropping the blanks and zeros and keeping the comma.
    range->setTextMaxP(QStringLiteral(" 0849,99990"));
    range->setTextMinP(QStringLiteral("-199,9999"));
    enter();
    leave();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(range->TextMaxP(), QStringLiteral("849,9999"));
    EXPECT_EQ(range->TextMinP(), QStringLiteral("-199,9999"));
    EXPECT_TRUE(outside->hasFocus());

    // A value one step beyond the upper limit is asked about.
    range->setTextMaxP(850.5f);
    EXPECT_EQ(range->TextMaxP(), QStringLiteral("850,5"));
    dialogs->answer(AnswerCancel);
    enter();
    leave();
    EXPECT_EQ(messages(), (std::vector<QString>{it3}));
    EXPECT_TRUE(range->TextMax->hasFocus());
    // A passing value before the final exit, so no unanswered box is left behind.
    range->setTextMaxP(QStringLiteral("800"));
    leave();
}

TEST_F(CtlRangeTest, MalformedLimitsTextsNeitherHangNorStop)
{
    // The rows run in sequence from these starting limits, and each row starts from the previous
    // row's result. "5" sets only the minimum. "1e39" does not fit a float and keeps 6. For
    // "0/10/2/5" the span keeps the 1 left by the row before and does not take 2, so the extra
    // field does not leave a plain 2 to read. "//" keeps all three values.
    range->setSpanMin(QStringLiteral("1/2/3"));
    struct Row {
        const char *text;
        float min, max, span;
    };
    // A field that is missing or not a number keeps the value it had.
    const std::vector<Row> rows = {
        {"", 1, 2, 3},      {"abc", 1, 2, 3},      {"5", 5, 2, 3},         {"6/7", 6, 7, 3},
        {"x/8/y", 6, 8, 3}, {"1e39/9/1", 6, 9, 1}, {"0/10/2/5", 0, 10, 1}, {"//", 0, 10, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        // The text reads back as written even when none of its fields parse.
        range->setSpanMin(QString::fromLatin1(r.text));
        EXPECT_EQ(range->SpanMin(), QString::fromLatin1(r.text));
        EXPECT_EQ(range->Limite_Min(), r.min);
        EXPECT_EQ(range->Limite_Max(), r.max);
        EXPECT_EQ(range->Span_Minimo(), r.span);
    }
}

TEST_F(CtlRangeTest, PropertiesStartAsDesignedAndWriteTheirParts)
{
    // A standalone instance with no host controls, used only for its defaults and setters.
    CtlRange fresh;
    EXPECT_EQ(fresh.Titolo(), QStringLiteral("Range"));
    EXPECT_EQ(fresh.LTMaxp(), QStringLiteral("Tmax"));
    EXPECT_EQ(fresh.LTMinp(), QStringLiteral("Tmin"));
    EXPECT_EQ(fresh.TextMaxP(), QStringLiteral("0"));
    EXPECT_EQ(fresh.TextMinP(), QStringLiteral("0"));
    EXPECT_EQ(fresh.Language(), 0);
    EXPECT_EQ(fresh.Limite_Min(), 0.f);
    EXPECT_EQ(fresh.Limite_Max(), 0.f);
    EXPECT_EQ(fresh.Span_Minimo(), 0.f);
    EXPECT_TRUE(fresh.Enabled());

    fresh.setTitolo(QStringLiteral("Campo Ingresso"));
    fresh.setLTMaxp(QStringLiteral("Temperatura Max"));
    fresh.setLTMinp(QStringLiteral("Temperatura Min"));
    // One unit text writes both unit labels.
    fresh.setUnitM(QStringLiteral("°F"));
    fresh.setLanguage(300);
    EXPECT_EQ(fresh.Label5->Caption(), QStringLiteral("Campo Ingresso"));
    EXPECT_EQ(fresh.LTmax->Caption(), QStringLiteral("Temperatura Max"));
    EXPECT_EQ(fresh.LTmin->Caption(), QStringLiteral("Temperatura Min"));
    EXPECT_EQ(fresh.Label15->Caption(), QStringLiteral("°F"));
    EXPECT_EQ(fresh.Label16->Caption(), QStringLiteral("°F"));
    EXPECT_EQ(fresh.UnitM(), QStringLiteral("°F"));
    EXPECT_EQ(fresh.Language(), 300);

    // Numbers become their text; writing starts no check, even outside the limits.
    fresh.setSpanMin(QStringLiteral("0/20/4"));
    // Numeric writes become text: 392.f shows as "392" and -17.77778f as "-17.77778", even though
    // 392 lies outside 0..20.
    fresh.setTextMaxP(392.f);
    fresh.setTextMinP(-17.77778f);
    EXPECT_EQ(fresh.TextMaxP(), QStringLiteral("392"));
    EXPECT_EQ(fresh.TextMinP(), QStringLiteral("-17.77778"));
    // Integer and double writes give "20" and "0.1".
    fresh.setTextMaxP(20);
    fresh.setTextMinP(0.1);
    EXPECT_EQ(fresh.TextMaxP(), QStringLiteral("20"));
    EXPECT_EQ(fresh.TextMinP(), QStringLiteral("0.1"));
    // A text write is stored as given, blanks included; only the exit check tidies it.
    fresh.setTextMaxP(QStringLiteral("  7 "));
    EXPECT_EQ(fresh.TextMaxP(), QStringLiteral("  7 "));
    EXPECT_TRUE(dialogs->boxes().empty());

    // Disabling the control also disables both of its boxes.
    fresh.setEnabled(false);
    EXPECT_FALSE(fresh.Enabled());
    EXPECT_FALSE(fresh.TextMax->isEnabled());
    EXPECT_FALSE(fresh.TextMin->isEnabled());
}

TEST_F(CtlRangeTest, KeepsTheFrameSizeWhateverTheHostGives)
{
    const QSize frame = range->Frame1->size();
    EXPECT_GE(frame.width(), platform::twips(1455));
    EXPECT_GE(frame.height(), platform::twips(1680));
    // The control takes the frame's size and keeps it after a resize request from the host.
    EXPECT_EQ(range->size(), frame);
    range->resize(400, 30);
    EXPECT_EQ(range->size(), frame);
    range->setTextMaxP(QStringLiteral("0"));
    // Every part lies inside the frame.
    for (QWidget *part : std::initializer_list<QWidget *>{range->Label5, range->LTmax, range->TextMax, range->LTmin,
                                                          range->TextMin, range->Label9}) {
        EXPECT_TRUE(range->Frame1->rect().contains(part->geometry())) << part->metaObject()->className();
    }
}

TEST_F(CtlRangeTest, AClickSelectsTheWholeBox)
{
    range->setTextMaxP(QStringLiteral("1234"));
    range->setTextMinP(QStringLiteral("-56"));
    // Clicking near the left edge would usually just place the cursor; here the click selects the
    // whole text.
    QTest::mouseClick(range->TextMax, Qt::LeftButton, {}, QPoint(3, range->TextMax->height() / 2));
    EXPECT_TRUE(range->TextMax->hasFocus());
    EXPECT_TRUE(wholeSelected(range->TextMax));
    QTest::mouseClick(range->TextMin, Qt::LeftButton, {}, QPoint(3, range->TextMin->height() / 2));
    EXPECT_TRUE(range->TextMin->hasFocus());
    EXPECT_TRUE(wholeSelected(range->TextMin));
    // The selection starts at 0 and covers all three characters of "-56".
    EXPECT_EQ(range->TextMin->SelStart(), 0);
    EXPECT_EQ(range->TextMin->SelLength(), 3);
}

TEST_F(CtlRangeTest, VoltageRangeTooWideHidesTheSensorBreakButton)
{
    struct Row {
        int kind;
        const char *upper, *lower;
        bool shown;
    };
    // With kind 3, these rows show the pair when the upper value is at most 700 and the lower
    // value is at least -200. 700.5 or -201 hides them, while 700 and -200 keep them. Kinds 0 and
    // 5 keep them shown even with 800 or -900.
    const std::vector<Row> rows = {
        {3, "800", "0", false},    {3, "700", "-100", true}, {3, "700.5", "0", false},
        {3, "600", "-201", false}, {3, "600", "-200", true}, {3, "", "-900", false},
        {3, "100", "0", true},     {0, "800", "0", true},    {5, "20", "-900", true},
    };
    // Limits this wide let every row pass the check, so the empty box list isolates the show/hide
    // effect.
    range->setSpanMin(QStringLiteral("-10000/ 10000/ 2"));
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.upper) + " " + r.lower + " kind " + std::to_string(r.kind));
        Strumento->setListIndex(r.kind);
        // Each row starts with the pair in the opposite state, so a row passes only if the exit
        // itself sets the visibility.
        BrkOnOff->setVisible(!r.shown);
        Label9->setVisible(!r.shown);
        range->setTextMaxP(QString::fromLatin1(r.upper));
        range->setTextMinP(QString::fromLatin1(r.lower));
        enter();
        leave();
        EXPECT_EQ(!BrkOnOff->isHidden(), r.shown);
        EXPECT_EQ(!Label9->isHidden(), r.shown);
        EXPECT_TRUE(dialogs->boxes().empty());
    }

    // A text that is no number leaves them shown; the check then reports it.
    Strumento->setListIndex(3);
    // Hiding the button first means that seeing it shown afterwards proves this exit showed it.
    BrkOnOff->hide();
    range->setTextMaxP(QStringLiteral("9e9e"));
    range->setTextMinP(QStringLiteral("0"));
    dialogs->answer(AnswerOk);
    enter();
    leave();
    EXPECT_FALSE(BrkOnOff->isHidden());
    EXPECT_EQ(messages(), (std::vector<QString>{it1}));
    // A valid upper value, so the next exit passes and leaves no box.
    range->setTextMaxP(QStringLiteral("100"));
    leave();

    // Leaving the other instance with an output range shows them again.
    range->setTextMaxP(QStringLiteral("5000"));
    enter();
    leave();
    ASSERT_TRUE(BrkOnOff->isHidden());
    // The shared host controls let the other instance's exit undo the hiding caused by this one.
    other->setSpanMin(QStringLiteral("0/20/4"));
    other->setTextMaxP(20);
    other->setTextMinP(4);
    other->TextMax->setFocus(Qt::MouseFocusReason);
    leave();
    EXPECT_FALSE(BrkOnOff->isHidden());
    EXPECT_FALSE(Label9->isHidden());
}

TEST(CtlRangeAlone, WithoutHostControlsTheCheckStillRuns)
{
    // Without the fixture, the test resets the global state and scopes its own scripted dialogs.
    state::resetAll();
    testsupport::ScriptedDialogsScope dialogs;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *range = new CtlRange(&window);
    auto *outside = new platform::TextBox(&window);
    layout->addWidget(range);
    layout->addWidget(outside);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    range->setSpanMin(QStringLiteral("0/10/1"));
    range->setTextMaxP(QStringLiteral("0"));
    // Upper 0 below lower 1 fails the order check with message 2, and the focus goes to the upper
    // box even though the exit was from the lower one.
    range->setTextMinP(QStringLiteral("1"));
    dialogs->answer(AnswerOk);
    range->TextMin->setFocus(Qt::MouseFocusReason);
    outside->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, it2);
    EXPECT_TRUE(range->TextMax->hasFocus());
    // Going down with the focus inside runs nothing.
    delete range;
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

// The read-back writes a rounded text of a value it holds exactly: the control hands that
// value back while the box shows the text (also after the exit check tidied "20." to "20"),
// and gives it up once the user types another value or a host writes the box again.
TEST_F(CtlRangeTest, KeepsTheExactValueOfAnUnchangedBox)
{
    range->setSpanMin(QStringLiteral("0/ 100/ 1"));
    // The text is stored together with an exact value that the control returns while this text
    // stays in the box.
    range->setTextMaxP(QStringLiteral("89.99"), 89.990234375);
    range->setTextMinP(QStringLiteral("20."), 19.9998);
    EXPECT_EQ(range->TextMaxP(), QStringLiteral("89.99"));
    EXPECT_EQ(range->exactMax(), 89.990234375);
    EXPECT_EQ(range->exactMin(), 19.9998);

    // The user passes through both boxes and leaves: nothing typed, the check tidies the texts.
    enter();
    // Tab moves between the control's own boxes, so this is no exit.
    range->TextMin->setFocus(Qt::TabFocusReason);
    leave();
    EXPECT_TRUE(dialogs->boxes().empty());
    // The check tidies "20." to "20" and still keeps both exact values.
    EXPECT_EQ(range->TextMinP(), QStringLiteral("20"));
    EXPECT_EQ(range->exactMax(), 89.990234375);
    EXPECT_EQ(range->exactMin(), 19.9998);

    // A typed value is taken as typed; the other box keeps its value.
    type(range->TextMax, QStringLiteral("89.9"));
    // exactMax() tests false once typing has dropped the value.
    EXPECT_FALSE(range->exactMax());
    EXPECT_EQ(range->exactMin(), 19.9998);
    leave();
    EXPECT_FALSE(range->exactMax());

    // Typed back as the read-back wrote it, the box shows that text again.
    type(range->TextMax, QStringLiteral("89.99"));
    EXPECT_EQ(range->exactMax(), 89.990234375);

    // A host's own write drops the value, even with the same text.
    range->setTextMinP(QStringLiteral("20"));
    EXPECT_FALSE(range->exactMin());
    range->setTextMaxP(89.99f);
    EXPECT_FALSE(range->exactMax());
    // The other instance never had one.
    EXPECT_FALSE(other->exactMax());
    EXPECT_FALSE(other->exactMin());
}
