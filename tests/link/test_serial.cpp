// The serial number: its unpacking from the transmitter's memory, the menu item it decides,
// and the window that shows it with its READ button and its two focus checks.
#include "link_fixture.h"

#include "link/serial_number.h"
#include "link_ui/serial_window.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/toolbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <string>

namespace {

using testsupport::readAddresses;

// The exact text the tests expect in the box shown when the year box loses focus holding a year
// outside its range.
const QString yearMessage = QStringLiteral("L'anno deve essere compreso tra 05 (2005) e 20 (2020)");
const QString progressiveMessage = QStringLiteral("Il Numero Progressivo deve essere compreso tra 0 e 8000");

} // namespace

// Hides the serial menu item and hands it to the main window's controls, so each test can see
// whether a read shows or hides it.
class SerialTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        menu.setVisible(false);
        window_registry::mainWindow().mnu_serial = &menu;
    }
    void TearDown() override
    {
        // Unloading the window and then delivering deferred deletes destroys its widgets now, so
        // the next test starts without a leftover window. Clearing the main window's controls
        // drops the pointer to `menu` before the fixture that owns it goes away.
        serialForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window_registry::mainWindow() = window_registry::MainWindowControls{};
        LinkTest::TearDown();
    }
    // Sets only the four memory addresses the serial read asks for.
    void serialBytes(int b0, int b13, int b226, int b227)
    {
        transmitter.setByte(0, uint8_t(b0));
        transmitter.setByte(13, uint8_t(b13));
        transmitter.setByte(226, uint8_t(b226));
        transmitter.setByte(227, uint8_t(b227));
    }
    platform::MenuItem menu{QStringLiteral("Serial Number")};
};

TEST_F(SerialTest, FourBytesUnpackIntoTheFourFields)
{
    // Worked example: byte 0 gives the customer 0x2A = 42; the high nibble of 0x5B gives field 2 =
    // 5; its low nibble 11, shifted left by 3, joined with 0x67 >> 5 = 3 gives field 3 = 91; the
    // low 13 bits of 0x6789 = 26505 give field 4 = 1929.
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    EXPECT_TRUE(Leggi_Seriale(windowSerialItem()));
    EXPECT_EQ(state::link().Numero_Serie, (std::array<int16_t, 5>{0, 42, 5, 91, 1929}));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{0, 13, 226, 227}));
    // Nothing releases the memory-access mode.
    for (const sim::Frame &f : transmitter.commands())
        EXPECT_FALSE(f.bytes.startsWith("$FP"));

    // The window shows them by the fill rule, without asking the transmitter.
    transmitter.clearFrames();
    // Loading the window fills its boxes from `Numero_Serie`. The year shows as field 2 plus 5, so
    // 5 becomes "10".
    serial &w = serialForm().get();
    EXPECT_EQ(w.id_Cliente->Text(), QStringLiteral("42"));
    EXPECT_EQ(w.anno->Text(), QStringLiteral("10"));
    EXPECT_EQ(w.ordine->Text(), QStringLiteral("91"));
    EXPECT_EQ(w.progressivo->Text(), QStringLiteral("1929"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Serial Number"));
    EXPECT_EQ(w.cmd_leggiserial->Caption(), QStringLiteral("READ"));
    EXPECT_TRUE(transmitter.commands().empty());
}

TEST_F(SerialTest, CustomerId255HidesTheMenuItem)
{
    struct Case {
        int customerId;
        bool visible;
    };
    // The menu starts in the opposite state, so each case proves that the read sets its visibility
    // rather than leaving it alone. Only 255 hides it.
    for (const Case c : {Case{255, false}, Case{254, true}, Case{0, true}}) {
        SCOPED_TRACE(c.customerId);
        // With 0xFF in the other three bytes, every field takes its widest value: 4 bits give 15,
        // 7 bits give 127 and 13 bits give 8191.
        serialBytes(c.customerId, 0xFF, 0xFF, 0xFF);
        menu.setVisible(!c.visible);
        EXPECT_TRUE(Leggi_Seriale(windowSerialItem()));
        EXPECT_EQ(menu.isVisible(), c.visible);
        // All ones: the progressive number holds 8191, beyond what the window allows.
        EXPECT_EQ(state::link().Numero_Serie[4], 8191);
        EXPECT_EQ(state::link().Numero_Serie[2], 15);
        EXPECT_EQ(state::link().Numero_Serie[3], 127);
    }
}

TEST_F(SerialTest, ReadFailingAt226KeepsTheLaterFields)
{
    // Marker values show which fields a partial read overwrites. Reads of 0 and 13 succeed and set
    // fields 1 and 2. The read of 226 is silent and cancelled, so fields 3 and 4, which need it,
    // keep 3 and 4.
    state::link().Numero_Serie = {0, 1, 2, 3, 4};
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    transmitter.queueReplyFaults({sim::ReplyFault::none(), sim::ReplyFault::none(), sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    EXPECT_FALSE(Leggi_Seriale(windowSerialItem()));
    EXPECT_EQ(state::link().Numero_Serie, (std::array<int16_t, 5>{0, 42, 5, 3, 4}));
}

TEST_F(SerialTest, YearShowsTwoDigits)
{
    // Field 2 is the high nibble of byte 13, and the box shows it plus 5 in two digits: 0 gives
    // "05", 15 gives "20" and 4 gives "09".
    for (const auto &[byte13, shown] : {std::pair{0x00, "05"}, std::pair{0xF0, "20"}, std::pair{0x40, "09"}}) {
        state::link().Numero_Serie[2] = int16_t(byte13 >> 4);
        serial &w = serialForm().get();
        EXPECT_EQ(w.anno->Text(), QString::fromLatin1(shown));
        serialForm().unload();
    }
}

TEST_F(SerialTest, ReadButtonFillsTheBoxesOrZeros)
{
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    serial &w = serialForm().get();
    EXPECT_EQ(w.anno->Text(), QStringLiteral("05")); // nothing read yet
    w.cmd_leggiserial->press();
    EXPECT_EQ(w.id_Cliente->Text(), QStringLiteral("42"));
    EXPECT_EQ(w.anno->Text(), QStringLiteral("10"));
    EXPECT_EQ(w.ordine->Text(), QStringLiteral("91"));
    EXPECT_EQ(w.progressivo->Text(), QStringLiteral("1929"));
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);

    // A failed read: "0" everywhere, the year too, and no message of its own.
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(platform::AnswerCancel);
    w.cmd_leggiserial->press();
    for (platform::TextBox *b : {w.id_Cliente, w.anno, w.ordine, w.progressivo})
        EXPECT_EQ(b->Text(), QStringLiteral("0"));
    EXPECT_EQ(dialogs->boxes().size(), 1u); // only the communication box
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(SerialTest, LeavingTheYearAfterAFailedReadShowsTheYearMessage)
{
    state::link().Numero_Serie = {0, 7, 0, 9, 10};
    serial &w = serialForm().get();
    // "0" is what a failed read leaves in the year box.
    w.anno->setText(QStringLiteral("0"));
    dialogs->answer(platform::AnswerOk);
    w.anno_LostFocus();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, yearMessage);
    EXPECT_EQ(dialogs->boxes()[0].style, platform::ButtonsOk);
    EXPECT_EQ(dialogs->boxes()[0].title, platform::appTitle());
    // The year box is refilled from field 2, which holds 0, so it shows "05". That is in range, so
    // the next focus loss shows nothing.
    EXPECT_EQ(w.anno->Text(), QStringLiteral("05"));
    // A year in 05..20 passes.
    w.anno_LostFocus();
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

TEST_F(SerialTest, ProgressiveAbove8000ComplainsAtEveryFocusLoss)
{
    // 8191 is above the 8000 limit, so every focus loss shows the box. Unlike the year, the text
    // is left as it was.
    state::link().Numero_Serie = {0, 7, 0, 9, 8191};
    serial &w = serialForm().get();
    dialogs->answers({platform::AnswerOk, platform::AnswerOk});
    w.progressivo_LostFocus();
    w.progressivo_LostFocus();
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes()[1].text, progressiveMessage);
    EXPECT_EQ(w.progressivo->Text(), QStringLiteral("8191"));
    // Both the field and the text are set to 8000, and no box follows: 8000 itself is allowed.
    state::link().Numero_Serie[4] = 8000;
    w.progressivo->setText(QStringLiteral("8000"));
    w.progressivo_LostFocus();
    EXPECT_EQ(dialogs->boxes().size(), 2u);
}

TEST_F(SerialTest, FocusGoesYearProgressiveReadCustomerOrder)
{
    serial &w = serialForm().get();
    // The expected tab order, with anno again at the end to show that the chain wraps. The loop
    // skips widgets that do not take focus by Tab.
    QWidget *order[] = {w.anno, w.progressivo, w.cmd_leggiserial, w.id_Cliente, w.ordine, w.anno};
    // Qt keeps the tab order in the focus chain.
    QWidget *at = w.anno;
    for (size_t i = 1; i < std::size(order); ++i) {
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(at, order[i]) << i;
    }
}

TEST_F(SerialTest, SecondReadWhileOneRunsDoesNothing)
{
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    serial &w = serialForm().get();
    bool pressedDuringRead = false;
    // Pressed again while the first read pauses between its frames.
    QTimer::singleShot(250, &w, [&] {
        pressedDuringRead = state::link().deviceBusy;
        w.cmd_leggiserial->press();
    });
    w.cmd_leggiserial->press();
    EXPECT_TRUE(pressedDuringRead);
    // One read's frames only.
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{0, 13, 226, 227}));
    EXPECT_EQ(w.progressivo->Text(), QStringLiteral("1929"));
}

TEST_F(SerialTest, ClosingTheWindowDuringAReadDiscardsTheResult)
{
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    serial &w = serialForm().get();
    // The close may delete the box, so `QPointer` lets the check below run only if the box still
    // exists.
    QPointer<platform::TextBox> box = w.id_Cliente;
    QTimer::singleShot(250, &w, [&] { w.close(); });
    w.cmd_leggiserial->press();
    EXPECT_FALSE(serialForm().loaded());
    if (box) {
        EXPECT_EQ(box->Text(), QStringLiteral("0"));
    }
    // The fields are the transmitter's all the same; a new window shows them.
    EXPECT_EQ(state::link().Numero_Serie[1], 42);
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_EQ(serialForm().get().id_Cliente->Text(), QStringLiteral("42"));
}

TEST_F(SerialTest, ReadDoesNothingWhileAnotherDeviceJobRuns)
{
    serial &w = serialForm().get();
    // Another job marks the device busy, so the press sends no frame and the box keeps its "0".
    state::link().deviceBusy = true;
    w.cmd_leggiserial->press();
    EXPECT_TRUE(transmitter.commands().empty());
    EXPECT_EQ(w.id_Cliente->Text(), QStringLiteral("0"));
}

// The window has no button that closes it: Escape does, as its close box, from any of its
// controls, and without the focus checks of the box it leaves. Return presses READ.
TEST_F(SerialTest, EscapeClosesTheWindowAndReturnPressesRead)
{
    serialBytes(0x2A, 0x5B, 0x67, 0x89);
    // Loads, shows and activates the window, and waits until it is active so that key clicks reach
    // it. It returns a pointer because each unload ends the old window.
    const auto shown = [] {
        serial &w = serialForm().get();
        w.Show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return &w;
    };
    serial *w = shown();
    EXPECT_TRUE(w->anno->hasFocus());
    w->cmd_leggiserial->setFocus(Qt::TabFocusReason);
    // Return on the focused READ button runs a full read.
    QTest::keyClick(w->cmd_leggiserial, Qt::Key_Return);
    EXPECT_EQ(w->progressivo->Text(), QStringLiteral("1929"));
    EXPECT_EQ(readAddresses(transmitter), (std::vector<int>{0, 13, 226, 227}));

    serialForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With 8191 the progressive box would show its box on losing focus. No box after Escape from
    // it shows that Escape skips the focus checks.
    state::link().Numero_Serie[4] = 8191; // a number the progressive box complains about
    for (const char *from : {"anno", "progressivo", "cmd_leggiserial"}) {
        SCOPED_TRACE(from);
        w = shown();
        ASSERT_EQ(w->progressivo->Text(), QStringLiteral("8191"));
        QWidget *focus = std::string(from) == "anno"          ? static_cast<QWidget *>(w->anno)
                         : std::string(from) == "progressivo" ? static_cast<QWidget *>(w->progressivo)
                                                              : w->cmd_leggiserial;
        focus->setFocus(Qt::TabFocusReason);
        dialogs->clear();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(serialForm().loaded());
        EXPECT_TRUE(dialogs->boxes().empty());
        // Deleting the closed window now makes the next `shown()` load a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
