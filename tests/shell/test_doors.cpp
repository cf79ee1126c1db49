// The port choice window: its list and preselection, the link parameters, the port-number
// rule for picks and typed texts, OK, Annulla and the close box, and the reconnection on the
// new port.
#include "link_ui/connection_test.h"
#include "link_ui/doors.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "shell_fixture.h"
#include "state/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

namespace {

class DoorsTest : public ShellTest {
protected:
    ~DoorsTest() override
    {
        doorsForm().unload();
        dropDeferredDeletes();
        second.stop();
    }

    static void present(std::initializer_list<int> ports)
    {
        for (int port : ports)
            state::shell().Tab_Porte[std::size_t(port - 1)].Presente = true;
    }
    static void chosen(int port) { state::shell().Tab_Porte[std::size_t(port - 1)].Scelta = true; }

    static QStringList entries(const doors &d)
    {
        QStringList out;
        for (int i = 0; i < d.Combo1->ListCount(); ++i)
            out << d.Combo1->List(i);
        return out;
    }

    // The main window with the programming window loaded on COM1 (the simulated transmitter)
    // and a second transmitter linked as COM2.
    Misura &mainWithTwoTransmitters()
    {
        transmitterOn(1);
        QString error;
        EXPECT_TRUE(second.start(&error)) << error.toStdString();
        EXPECT_TRUE(second.linkAs(path(QStringLiteral("ports/com2")), &error)) << error.toStdString();
        Misura &m = MisuraForm().get();
        m.Show();
        EXPECT_TRUE(ProgramForm().loaded());
        EXPECT_TRUE(state::link().Connesso);
        return m;
    }

    sim::TransmitterSim second;
};

TEST_F(DoorsTest, ListsThePresentPortsAndPreselectsTheChosenOne)
{
    present({1, 3});
    chosen(3);
    state::shell().Porta_Com = 3;
    doors &d = doorsForm().get();
    EXPECT_EQ(entries(d), QStringList({"COM 1", "COM 3"}));
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("COM 3"));
    EXPECT_EQ(state::shell().Porta_Com, 3);
    EXPECT_EQ(d.Porta_Iniziale, 3);
}

TEST_F(DoorsTest, NoChosenPortLeavesTheBoxEmptyAndThePortAlone)
{
    present({1, 5});
    state::shell().Porta_Com = 5;
    doors &d = doorsForm().get();
    EXPECT_EQ(entries(d), QStringList({"COM 1", "COM 5"}));
    EXPECT_EQ(d.Combo1->currentText(), QString());
    EXPECT_EQ(state::shell().Porta_Com, 5);
}

TEST_F(DoorsTest, TwoDigitPortAndTheHighestChosenWins)
{
    present({2, 5, 12});
    chosen(2);
    chosen(12);
    state::shell().Porta_Com = 5;
    doors &d = doorsForm().get();
    EXPECT_EQ(entries(d), QStringList({"COM 2", "COM 5", "COM 12"}));
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("COM 12"));
    EXPECT_EQ(state::shell().Porta_Com, 12);
    // The port in use when the window loaded, before the preselection.
    EXPECT_EQ(d.Porta_Iniziale, 5);
}

TEST_F(DoorsTest, PortsBeyond16OnlyWhenPresentAndNever33)
{
    for (auto &entry : state::shell().Tab_Porte)
        entry.Presente = true;
    doors &d = doorsForm().get();
    QStringList expected;
    for (int port = 1; port <= 32; ++port)
        expected << portEntry(port);
    EXPECT_EQ(entries(d), expected);

    doorsForm().unload();
    state::resetAll();
    present({1, 20});
    EXPECT_EQ(entries(doorsForm().get()), QStringList({"COM 1", "COM 20"}));
}

TEST_F(DoorsTest, CaptionsAndLinkParametersInTheCurrentLanguage)
{
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset);
        doorsForm().unload();
        state::shell().Offset_Lingua = offset;
        const auto text = [offset](int id) { return platform::LoadResString(offset + id); };
        doors &d = doorsForm().get();
        EXPECT_EQ(d.Caption(), text(57));
        EXPECT_EQ(d.Frame1->Caption(), text(52));
        EXPECT_EQ(d.Command1->Caption(), QStringLiteral("OK"));
        EXPECT_EQ(d.Command2->Caption(), text(144));
        EXPECT_EQ(d.Text1->Text(), text(53) + "\r\n" + text(54) + "\r\n" + text(55) + "\r\n" + text(56) + "\r\n");
    }
    EXPECT_EQ(platform::LoadResString(57), QStringLiteral("Porte Seriali"));
    EXPECT_EQ(platform::LoadResString(357), QStringLiteral("Serial Port"));
}

// From the keyboard: OK has the focus at the first showing, and Tab goes on to Annulla and the
// port list and back to OK; the link parameters are read-only text, which Tab passes by.
// Shift+Tab goes back the same way.
TEST_F(DoorsTest, TabWalksOkAnnullaAndPortListPastTheParameters)
{
    present({1});
    doors &d = doorsForm().get();
    d.Show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(d.Command1->hasFocus());
    EXPECT_TRUE(d.Text1->Locked());
    const QString parameters = d.Text1->Text();
    const std::vector<QWidget *> order{d.Command2, d.Combo1, d.Command1};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << QApplication::focusWidget()->metaObject()->className();
    }
    for (QWidget *previous : {static_cast<QWidget *>(d.Combo1), static_cast<QWidget *>(d.Command2)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), previous) << QApplication::focusWidget()->metaObject()->className();
    }
    EXPECT_EQ(d.Text1->Text(), parameters);
    d.Hide();
}

// Only a text naming a listed port changes the port in use.
TEST_F(DoorsTest, TypedTexts)
{
    present({1, 3, 12});
    state::shell().Porta_Com = 3;
    doors &d = doorsForm().get();
    struct Case {
        const char *typed;
        int16_t port; // 3 = unchanged
    };
    const Case cases[] = {{"COM 12", 12}, {"COM 1", 1}, {"com 1", 1}, {"COM12", 12}, {"COM", 3}, {"COM 123", 3},
                          {"COM 5", 3},   {"x", 3},     {"", 3},      {"COM 1x", 3}, {"12", 3},  {" COM 1 ", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        state::shell().Porta_Com = 3;
        d.Combo1->setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(state::shell().Porta_Com, c.port);
    }
    // Typing key by key: the last text that names a port counts.
    state::shell().Porta_Com = 3;
    d.Combo1->lineEdit()->clear();
    QTest::keyClicks(d.Combo1->lineEdit(), QStringLiteral("COM 12"));
    EXPECT_EQ(state::shell().Porta_Com, 12);
    EXPECT_EQ(d.Combo1->ListCount(), 3); // typing adds no entry
}

TEST_F(DoorsTest, OkWithoutChangeOnlyHides)
{
    Misura &m = mainWithTwoTransmitters();
    Q_UNUSED(m);
    Program *before = &ProgramForm().get();
    const auto framesBefore = transmitter.commands().size();
    platform::Form::onModalShown = [](platform::Form &form) {
        if (auto *d = qobject_cast<doors *>(&form))
            d->Command1->press();
    };
    MisuraForm()->porte->press();
    EXPECT_FALSE(doorsForm().get().isVisible());
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_EQ(MSComm1().portNumber(), 1);
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_EQ(transmitter.commands().size(), framesBefore);
    EXPECT_TRUE(second.commands().empty());
}

TEST_F(DoorsTest, PickAndBackIsNoChangeAndAnnullaRestores)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    doors &d = doorsForm().get();
    ASSERT_EQ(entries(d), QStringList({"COM 1", "COM 2"}));

    // Pick COM 2, then COM 1 again: OK does what Annulla does.
    d.Combo1->setListIndex(1);
    EXPECT_EQ(state::shell().Porta_Com, 2);
    d.Combo1->setListIndex(0);
    EXPECT_EQ(state::shell().Porta_Com, 1);
    d.Command1->press();
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_TRUE(MSComm1().PortOpen());

    // Pick COM 2 and leave with Annulla: the port in use comes back, the link untouched.
    d.Combo1->setListIndex(1);
    EXPECT_EQ(state::shell().Porta_Com, 2);
    d.Command2->press();
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_EQ(MSComm1().portNumber(), 1);
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_TRUE(second.commands().empty());

    // The close box leaves as Annulla does and keeps the window.
    d.Combo1->setListIndex(1);
    d.close();
    QApplication::processEvents();
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_TRUE(doorsForm().loaded());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(&ProgramForm().get(), before);
}

TEST_F(DoorsTest, OkWithAnotherPortReconnectsOnIt)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    int connectionTests = 0;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (auto *d = qobject_cast<doors *>(&form)) {
            d->Combo1->setListIndex(1);
            d->Command1->press();
        } else if (qobject_cast<TentConn *>(&form)) {
            ++connectionTests;
        }
    };
    MisuraForm()->porte->press();
    dropDeferredDeletes();

    EXPECT_FALSE(doorsForm().get().isVisible());
    EXPECT_EQ(state::shell().Porta_Com, 2);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_EQ(MSComm1().portNumber(), 2);
    ASSERT_TRUE(ProgramForm().loaded());
    Program &after = ProgramForm().get();
    EXPECT_NE(&after, before);
    EXPECT_EQ(connectionTests, 1);
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(after.isVisible());
    EXPECT_EQ(after.pos(), QPoint(40 / 15, 0));
    // The new port's transmitter answered the test and the identification.
    bool sawTest = false, sawIdentity = false;
    for (const sim::Frame &f : second.commands()) {
        sawTest = sawTest || f.bytes.startsWith("MI");
        sawIdentity = sawIdentity || f.bytes.startsWith("$V");
    }
    EXPECT_TRUE(sawTest);
    EXPECT_TRUE(sawIdentity);
    EXPECT_TRUE(dialogs->boxes().empty());
}

// OK acts only on a text that names a listed port: a prefix of an entry, an unlisted number
// or any other text is refused with a message, the box shows the port in use again and the
// link is not touched. A listed entry, typed or picked, still reconnects.
TEST_F(DoorsTest, OkRefusesATextThatNamesNoListedPort)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    doors &d = doorsForm().get();
    ASSERT_EQ(entries(d), QStringList({"COM 1", "COM 2"}));
    struct Case {
        const char *typed;
        bool pickFirst; // COM 2 picked before the box is edited
        int erased;     // characters taken off the picked entry instead of typing
    };
    const Case cases[] = {{"COM 21", false, 0}, {"COM 22", false, 0}, {"", true, 2},
                          {"COM 3", false, 0},  {"xyz", true, 0},     {"COM 2x", false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " erased " + std::to_string(c.erased));
        dialogs->clear();
        transmitter.clearFrames();
        if (c.pickFirst)
            d.Combo1->setListIndex(1);
        QLineEdit *box = d.Combo1->lineEdit();
        if (c.erased > 0) {
            box->end(false);
            for (int i = 0; i < c.erased; ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        }
        dialogs->answer(platform::AnswerOk);
        d.Command1->press();
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, state::resText(272));
        EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("COM 1"));
        EXPECT_EQ(state::shell().Porta_Com, 1);
        EXPECT_TRUE(MSComm1().PortOpen());
        EXPECT_EQ(MSComm1().portNumber(), 1);
        EXPECT_EQ(&ProgramForm().get(), before);
        EXPECT_TRUE(transmitter.commands().empty());
        EXPECT_TRUE(second.commands().empty());
    }
    EXPECT_EQ(platform::LoadResString(572),
              QStringLiteral("The port typed is not one of the listed ports: choose a port from the list"));

    // The listed entry typed in full reconnects on it.
    dialogs->clear();
    d.Combo1->lineEdit()->clear();
    QTest::keyClicks(d.Combo1->lineEdit(), QStringLiteral("com 2"));
    d.Command1->press();
    dropDeferredDeletes();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(MSComm1().portNumber(), 2);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_NE(&ProgramForm().get(), before);
    EXPECT_FALSE(second.commands().empty());
}

// While a device job runs, OK changes nothing.
TEST_F(DoorsTest, OkDuringADeviceJobDoesNothing)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    doors &d = doorsForm().get();
    d.Combo1->setListIndex(1);
    state::link().deviceBusy = true;
    d.Command1->press();
    state::link().deviceBusy = false;
    dropDeferredDeletes();
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_EQ(MSComm1().portNumber(), 1);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_TRUE(second.commands().empty());
}

// A later opening starts from the port in use, not from the first opening's.
TEST_F(DoorsTest, LaterOpeningStartsFromThePortInUse)
{
    mainWithTwoTransmitters();
    platform::Form::onModalShown = [](platform::Form &form) {
        if (auto *d = qobject_cast<doors *>(&form)) {
            d->Combo1->setListIndex(1);
            d->Command1->press();
        }
    };
    MisuraForm()->porte->press();
    dropDeferredDeletes();
    ASSERT_EQ(MSComm1().portNumber(), 2);
    Program *reconnected = &ProgramForm().get();

    QString shown;
    int16_t initial = 0;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (auto *d = qobject_cast<doors *>(&form)) {
            shown = d->Combo1->currentText();
            initial = d->Porta_Iniziale;
            d->Command2->press();
        }
    };
    MisuraForm()->porte->press();
    EXPECT_EQ(shown, QStringLiteral("COM 2"));
    EXPECT_EQ(initial, 2);
    EXPECT_EQ(state::shell().Porta_Com, 2); // Annulla keeps the port in use

    platform::Form::onModalShown = [](platform::Form &form) {
        if (auto *d = qobject_cast<doors *>(&form))
            d->Command1->press();
    };
    MisuraForm()->porte->press();
    dropDeferredDeletes();
    EXPECT_EQ(&ProgramForm().get(), reconnected); // OK without a change reconnects nothing
    EXPECT_EQ(MSComm1().portNumber(), 2);
    EXPECT_TRUE(MSComm1().PortOpen());
}

// A port that will not open: the programming window is not connected and a message names it.
TEST_F(DoorsTest, PortThatWillNotOpenIsNamed)
{
    mainWithTwoTransmitters();
    state::shell().Tab_Porte[6].Presente = true; // listed, but no device behind it
    doors &d = doorsForm().get();
    d.Combo1->setEditText(QStringLiteral("COM 7"));
    ASSERT_EQ(state::shell().Porta_Com, 7);
    dialogs->answer(platform::AnswerOk);
    d.Command1->press();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("The port COM 7 cannot be opened"));
    EXPECT_FALSE(MSComm1().PortOpen());
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_EQ(ProgramForm().get().txtMod->Text(), state::resText(84));
    EXPECT_TRUE(MisuraForm()->Toolbar1->buttonEnabled(QStringLiteral("connect")));
    EXPECT_FALSE(MisuraForm()->Toolbar1->buttonEnabled(QStringLiteral("start")));
    EXPECT_EQ(platform::LoadResString(271).arg(7), QStringLiteral("Impossibile aprire la porta COM 7"));
}

TEST_F(DoorsTest, NothingWhileADeviceJobRuns)
{
    mainWithTwoTransmitters();
    state::link().deviceBusy = true;
    MisuraForm()->porte_Click();
    EXPECT_FALSE(doorsForm().loaded());
}

} // namespace

// The keys: Return presses the focused button, or OK from the port box; Escape is Annulla.
TEST_F(DoorsTest, ReturnAndEscapeActAsTheButtons)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    const auto withKeys = [](const std::function<void(doors &)> &keys) {
        platform::Form::onModalShown = [keys](platform::Form &form) {
            auto *d = qobject_cast<doors *>(&form);
            if (!d)
                return;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            keys(*d);
            // A key that did nothing fails below; the window must not wait for it.
            if (d->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                d->Command2_Click();
            }
        };
        MisuraForm()->porte->press();
        platform::Form::onModalShown = nullptr;
        EXPECT_FALSE(doorsForm().get().isVisible());
    };

    // OK has the focus when the window opens: Return with no change only hides it.
    withKeys([](doors &d) {
        EXPECT_TRUE(d.Command1->hasFocus());
        QTest::keyClick(d.Command1, Qt::Key_Return);
    });
    EXPECT_EQ(&ProgramForm().get(), before);

    // Escape after a pick, from the port box and from OK: the port in use comes back.
    for (const bool fromBox : {true, false}) {
        SCOPED_TRACE(fromBox ? "Escape in the port box" : "Escape on OK");
        withKeys([fromBox](doors &d) {
            d.Combo1->setListIndex(1);
            EXPECT_EQ(state::shell().Porta_Com, 2);
            QWidget *focus = fromBox ? static_cast<QWidget *>(d.Combo1->lineEdit()) : d.Command1;
            focus->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(focus, Qt::Key_Escape);
        });
        EXPECT_EQ(state::shell().Porta_Com, 1);
        EXPECT_EQ(MSComm1().portNumber(), 1);
        EXPECT_EQ(&ProgramForm().get(), before);
    }

    // Return on Annulla after a pick: Annulla.
    withKeys([](doors &d) {
        d.Combo1->setListIndex(1);
        d.Command2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.Command2, Qt::Key_Return);
    });
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_TRUE(second.commands().empty());

    // Return in the port box with another port typed: OK reconnects on it.
    withKeys([](doors &d) {
        QLineEdit *box = d.Combo1->lineEdit();
        box->setFocus(Qt::OtherFocusReason);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("COM 2"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    dropDeferredDeletes();
    EXPECT_EQ(MSComm1().portNumber(), 2);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_NE(&ProgramForm().get(), before);
    EXPECT_FALSE(second.commands().empty());
}

namespace {

// Left by Escape, the window opens again with the focus on OK, where it first had it, so
// Return after a pick is OK and reconnects on the picked port.
TEST_F(DoorsTest, EachOpeningStartsWithTheFocusOnOk)
{
    mainWithTwoTransmitters();
    Program *before = &ProgramForm().get();
    std::vector<std::string> focusAtOpening;
    int openings = 0;
    platform::Form::onModalShown = [&](platform::Form &form) {
        auto *d = qobject_cast<doors *>(&form);
        if (!d)
            return;
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QWidget *focus = QApplication::focusWidget();
        focusAtOpening.push_back(focus == d->Command1 ? "OK" : focus == d->Command2 ? "Annulla" : "other");
        if (++openings == 1) {
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            d->Combo1->setListIndex(1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        if (d->isVisible()) { // a key that did nothing fails, not waits
            ADD_FAILURE() << "the window is still open";
            d->Command2_Click();
        }
    };
    MisuraForm()->porte->press();
    EXPECT_EQ(&ProgramForm().get(), before);
    MisuraForm()->porte->press();
    platform::Form::onModalShown = nullptr;
    dropDeferredDeletes();
    EXPECT_EQ(focusAtOpening, (std::vector<std::string>{"OK", "OK"}));
    EXPECT_EQ(MSComm1().portNumber(), 2);
    EXPECT_NE(&ProgramForm().get(), before);
}

} // namespace
