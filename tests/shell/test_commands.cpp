// The main window's commands: each menu item and toolbar key runs what it names, unknown keys
// do nothing, the exit commands, the reconnection, the manual and the About window; the
// keyboard's ways to them: the toolbar's shortcuts, Tab and Return.
#include "editor/guide.h"
#include "link_ui/connection_test.h"
#include "link_ui/doors.h"
#include "link_ui/only_display.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "shell/about_box.h"
#include "shell/language_window.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "state/texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

class CommandsTest : public ShellTest {
protected:
    ~CommandsTest() override
    {
        AboutBoxForm().unload();
        doorsForm().unload();
        dropDeferredDeletes();
    }

    // The main window on screen with the programming window connected to the simulator.
    Misura &connectedMain()
    {
        transmitterOn(1);
        Misura &m = MisuraForm().get();
        m.Show();
        EXPECT_TRUE(state::link().Connesso);
        platform::Form::onModalShown = [this](platform::Form &form) {
            modalsShown << QString::fromLatin1(form.metaObject()->className());
            if (auto *d = qobject_cast<doors *>(&form))
                d->Command2->press();
            else if (auto *a = qobject_cast<AboutBox *>(&form))
                a->cmdOK->press();
        };
        return m;
    }

    // The connected main window, made the active window, with the focus on the input kind's
    // list; the caller checks HasFatalFailure().
    Misura &activeMain()
    {
        Misura &m = connectedMain();
        m.activateWindow();
        QApplication::setActiveWindow(&m);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        ProgramForm().get().Strumento->setFocus(Qt::TabFocusReason);
        return m;
    }

    // A case of its own with `sim` as the transmitter on COM1 of the fresh folder `dir`.
    void freshStartWith(const QTemporaryDir &dir, sim::TransmitterSim &sim)
    {
        freshStart(dir);
        ASSERT_FALSE(HasFatalFailure());
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        ASSERT_TRUE(sim.linkAs(dir.filePath(QStringLiteral("ports/com1")), &error)) << error.toStdString();
    }

    QStringList modalsShown;
};

// What a command leaves behind that the others do not.
struct Seen {
    bool ended = false;
    QStringList modals;
    QStringList opened;
    bool guideShown = false;
    bool measuring = false;
    bool saveAsked = false;
    bool reloaded = false;
};

TEST_F(CommandsTest, EachCommandRunsWhatItNames)
{
    Misura &m = connectedMain();
    struct Case {
        const char *name;
        std::function<void()> trigger;
        std::function<void(Seen &)> expect; // turns the idle observation into the expected one
    };
    const auto menu = [&m](platform::MenuItem *Misura::*item) { return [&m, item] { (m.*item)->press(); }; };
    const auto key = [&m](const char *k) { return [&m, k] { m.Toolbar1->press(QString::fromLatin1(k)); }; };
    platform::setCurrentFolder(folder.path());
    writeFile(QStringLiteral("MT_ENG_TARVION30300.pdf"), "pdf");
    const QString manual = platform::inCurrentFolder(QStringLiteral("MT_ENG_TARVION30300.pdf"));
    const Case cases[] = {
        {"menu stoppa", menu(&Misura::stoppa), [](Seen &s) { s.measuring = false; }},
        {"key stop", key("stop"), [](Seen &s) { s.measuring = false; }},
        {"menu save_name",
         [&] {
             dialogs->answerFile(QString());
             m.save_name->press();
         },
         [](Seen &s) { s.saveAsked = true; }},
        {"menu porte", menu(&Misura::porte), [](Seen &s) { s.modals = {"doors"}; }},
        {"menu info", menu(&Misura::info), [](Seen &s) { s.modals = {"AboutBox"}; }},
        {"menu helpcontext", menu(&Misura::helpcontext), [&](Seen &s) { s.opened = {manual}; }},
        {"key Wiz", key("Wiz"), [](Seen &s) { s.guideShown = true; }},
        {"key connect", key("connect"),
         [](Seen &s) {
             s.reloaded = true;
             s.modals = {"TentConn"};
         }},
        {"key Apri (case differs)", [&m] { m.Toolbar1_ButtonClick(QStringLiteral("Apri")); }, [](Seen &) {}},
        {"key EXIT", [&m] { m.Toolbar1_ButtonClick(QStringLiteral("EXIT")); }, [](Seen &) {}},
        {"key wiz", [&m] { m.Toolbar1_ButtonClick(QStringLiteral("wiz")); }, [](Seen &) {}},
        {"empty key", [&m] { m.Toolbar1_ButtonClick(QString()); }, [](Seen &) {}},
        {"key open", [&m] { m.Toolbar1_ButtonClick(QStringLiteral("open")); }, [](Seen &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to idle.
        editor::endGuidedProcedure(ProgramForm().get());
        state::editor().Misura_In_Corso = true;
        state::shell().Salva_Con_Nome = false;
        modalsShown.clear();
        dialogs->clear();
        Program *before = &ProgramForm().get();

        c.trigger();
        dropDeferredDeletes();

        Seen seen;
        seen.ended = shell::programEnded();
        seen.modals = modalsShown;
        seen.opened = dialogs->opened();
        Program &now = ProgramForm().get();
        seen.guideShown = !now.OperGuid->isHidden();
        seen.measuring = state::editor().Misura_In_Corso;
        seen.saveAsked = !dialogs->fileAsks().empty(); // Save As asks for a name
        seen.reloaded = &now != before;

        Seen expected;
        expected.measuring = true;
        c.expect(expected);
        EXPECT_EQ(seen.ended, expected.ended);
        EXPECT_EQ(seen.modals, expected.modals);
        EXPECT_EQ(seen.opened, expected.opened);
        EXPECT_EQ(seen.guideShown, expected.guideShown);
        EXPECT_EQ(seen.saveAsked, expected.saveAsked);
        EXPECT_EQ(seen.reloaded, expected.reloaded);
        if (!seen.reloaded) { // a reload's load sets the flag of its own
            EXPECT_EQ(seen.measuring, expected.measuring);
        }
        EXPECT_TRUE(dialogs->boxes().empty());
    }
}

// "connect": the window is unloaded, loaded again through a new connection test and shown in
// its place at once, where the next resize keeps it.
TEST_F(CommandsTest, ConnectReloadsTheProgrammingWindow)
{
    Misura &m = connectedMain();
    Program *before = &ProgramForm().get();
    before->Strumento->setListIndex(3);
    const auto framesBefore = transmitter.commands().size();

    m.Toolbar1->press(QStringLiteral("connect"));
    dropDeferredDeletes();

    Program &after = ProgramForm().get();
    EXPECT_NE(&after, before);
    EXPECT_EQ(modalsShown, QStringList({"TentConn"}));
    EXPECT_EQ(after.Strumento->ListIndex(), 0); // the defaults of a fresh load
    EXPECT_TRUE(after.isVisible());
    EXPECT_EQ(after.pos(), QPoint(40 / 15, 0));
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_GT(transmitter.commands().size(), framesBefore);
    EXPECT_EQ(window_registry::programWindow().txtMod, after.txtMod);

    m.resize(m.width() + 20, m.height() + 20);
    QApplication::processEvents();
    EXPECT_EQ(after.pos(), QPoint(40 / 15, 0));
}

TEST_F(CommandsTest, DeviceJobKeepsTheLinkCommandsQuiet)
{
    Misura &m = connectedMain();
    Program *before = &ProgramForm().get();
    state::link().deviceBusy = true;
    m.Toolbar1->press(QStringLiteral("connect"));
    m.porte_Click();
    m.mnu_serial_Click();
    dropDeferredDeletes();
    EXPECT_EQ(&ProgramForm().get(), before);
    EXPECT_TRUE(modalsShown.isEmpty());
    EXPECT_FALSE(doorsForm().loaded());
}

// The start-up load is a device job from the port's opening to the end of its read: a
// "connect" clicked while its identification and read pause does nothing, so the
// transmitter sees one test and one identification and the window is never unloaded under
// its own load.
TEST_F(CommandsTest, ConnectDuringTheStartUpLoadDoesNothing)
{
    transmitterOn(1);
    Misura &m = MisuraForm().get();
    bool loading = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (qobject_cast<TentConn *>(&form))
            loading = true;
        else if (auto *d = qobject_cast<doors *>(&form))
            d->Command2->press();
    };
    int clicks = 0;
    // The load's pauses run on the virtual clock and take next to no real time, so a timer of
    // real milliseconds may never come due inside them; one of no interval runs at every pass
    // of the event loop, each of the load's pauses among them.
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!loading || (TentConnForm().loaded() && TentConnForm().get().isVisible()))
            return;
        m.Toolbar1->press(QStringLiteral("connect"));
        m.porte_Click();
        ++clicks;
    });
    clicker.start();
    m.Show();
    clicker.stop();
    platform::Form::onModalShown = nullptr;
    dropDeferredDeletes();

    ASSERT_GT(clicks, 0) << "no click fell inside the load";
    int tests = 0, identifications = 0;
    for (const sim::Frame &f : transmitter.commands()) {
        tests += f.bytes.startsWith("MI");
        identifications += f.bytes.startsWith("$V");
    }
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(identifications, 1);
    EXPECT_FALSE(doorsForm().loaded());
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_FALSE(state::link().deviceBusy);
    // Once the load has ended, "connect" reconnects again.
    const Program *loaded = &ProgramForm().get();
    platform::Form::onModalShown = nullptr;
    m.Toolbar1->press(QStringLiteral("connect"));
    dropDeferredDeletes();
    EXPECT_NE(&ProgramForm().get(), loaded);
}

// The guided procedure's enabling reaches the main window's own menus and bar.
TEST_F(CommandsTest, GuideEnablingCoversTheMenusAndTheBar)
{
    Misura &m = connectedMain();
    QMenu *menus[] = {m.f, m.opzioni, m.azioni, m.visual, m.help};
    editor::Abilita_Comandi(false);
    EXPECT_FALSE(m.Toolbar1->isEnabled());
    for (QMenu *menu : menus)
        EXPECT_FALSE(menu->menuAction()->isEnabled());
    m.Toolbar1->setEnabled(true);
    m.Toolbar1->press(QStringLiteral("Wiz"));
    Program &p = ProgramForm().get();
    ASSERT_FALSE(p.OperGuid->isHidden());
    p.CmdAnnulla->press();
    EXPECT_TRUE(m.Toolbar1->isEnabled());
    for (QMenu *menu : menus)
        EXPECT_TRUE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(p.OperGuid->isHidden());
}

TEST_F(CommandsTest, ExitCommandsEndWithoutWritingTheSettings)
{
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "menu" : "toolbar");
        QTemporaryDir dir;
        sim::TransmitterSim sim;
        freshStartWith(dir, sim);
        ASSERT_FALSE(HasFatalFailure());
        Misura &m = MisuraForm().get();
        state::editor().Dati_Modificati = false;
        if (fromMenu)
            m.outofball->press();
        else
            m.Toolbar1->press(QStringLiteral("exit"));
        EXPECT_TRUE(shell::programEnded());
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("settings.tvn"))));
        unloadShellWindows();
    }
}

// Every way out closes the port, so no lock of it outlives the program. Each a start-up on a
// real line of its own, so one case each: they run side by side.
struct WayOut {
    const char *name;
    std::function<void(Misura &)> leave;
};
const WayOut waysOut[] = {
    {"FileExit", [](Misura &m) { m.outofball->press(); }},
    {"ToolbarExit", [](Misura &m) { m.Toolbar1->press(QStringLiteral("exit")); }},
    {"CloseBox",
     [](Misura &m) {
         m.close();
         QApplication::processEvents();
     }},
};

class EveryWayOut : public CommandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryWayOut, ClosesThePort)
{
    const WayOut &c = waysOut[GetParam()];
    QTemporaryDir dir;
    sim::TransmitterSim sim;
    freshStartWith(dir, sim);
    ASSERT_FALSE(HasFatalFailure());
    Misura &m = MisuraForm().get();
    m.Show();
    ASSERT_TRUE(MSComm1().PortOpen());
    QString lock = MSComm1().devicePath();
    lock = QStringLiteral("/run/lock/LCK..") + lock.replace(QLatin1Char('/'), QLatin1Char('_'));
    const bool locked = QFileInfo::exists(lock);
    state::editor().Dati_Modificati = false;
    c.leave(m);
    EXPECT_TRUE(shell::programEnded());
    EXPECT_FALSE(MSComm1().PortOpen());
    if (locked) {
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    unloadShellWindows();
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryWayOut, ::testing::Range(0, int(std::size(waysOut))),
                         [](const ::testing::TestParamInfo<int> &info) { return waysOut[info.param].name; });

TEST_F(CommandsTest, ManualByLanguageFromTheCurrentFolder)
{
    transmitterOn(1);
    Misura &m = MisuraForm().get();
    QTemporaryDir elsewhere; // holds no manual
    writeFile(QStringLiteral("MT_ENG_TARVION30300.pdf"), "pdf");
    writeFile(QStringLiteral("MT_ITA_TARVION30300.pdf"), "pdf");
    struct Case {
        int16_t index;
        QString folder;
        QString name; // empty: no manual for the index
        bool present; // the manual is in the folder
    };
    const Case cases[] = {
        {1, folder.path(), QStringLiteral("MT_ENG_TARVION30300.pdf"), true},
        {0, folder.path(), QStringLiteral("MT_ITA_TARVION30300.pdf"), true},
        {1, elsewhere.path(), QStringLiteral("MT_ENG_TARVION30300.pdf"), false},
        {0, elsewhere.path(), QStringLiteral("MT_ITA_TARVION30300.pdf"), false},
        {2, folder.path(), QString(), false},
        {-1, folder.path(), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(c.folder.toStdString());
        dialogs->clear();
        state::shell().Indice_Lingua = c.index;
        state::shell().Offset_Lingua = int16_t(c.index == 1 ? 300 : 0);
        platform::setCurrentFolder(c.folder);
        const QString where = QDir(c.folder).filePath(c.name);
        if (!c.name.isEmpty() && !c.present)
            dialogs->answer(platform::AnswerOk);
        m.helpcontext->press();
        EXPECT_EQ(dialogs->opened(), c.present ? QStringList{where} : QStringList());
        if (!c.name.isEmpty() && !c.present) {
            // A missing manual is named with the place it was looked for.
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text,
                      platform::LoadResString(state::shell().Offset_Lingua + 273).arg(QDir::toNativeSeparators(where)));
            EXPECT_TRUE(dialogs->boxes()[0].text.contains(c.folder));
        } else {
            EXPECT_TRUE(dialogs->boxes().empty());
        }
    }
    EXPECT_EQ(platform::LoadResString(573), QStringLiteral("Manual not found: %1"));
}

TEST_F(CommandsTest, AboutBoxTextsInTheCurrentLanguage)
{
    for (const int16_t offset : {int16_t(300), int16_t(0)}) {
        SCOPED_TRACE(offset);
        state::shell().Offset_Lingua = offset;
        AboutBox &a = AboutBoxForm().get();
        EXPECT_EQ(a.Caption(), platform::LoadResString(offset + 179));
        EXPECT_EQ(a.lblLabels[0]->Caption(), QStringLiteral("TarVion"));
        EXPECT_EQ(a.lblLabels[1]->Caption(), platform::LoadResString(offset + 181));
        EXPECT_TRUE(a.lblLabels[2]->isHidden());
        EXPECT_EQ(a.cmdOK->Caption(), QStringLiteral("&OK"));
        EXPECT_FALSE(a.picIcon->pixmap().isNull());
        // Never narrower than its own caption.
        QFont bold = a.font();
        bold.setBold(true);
        a.show();
        EXPECT_GT(a.width(), QFontMetrics(bold).horizontalAdvance(a.Caption()));
        a.cmdOK->press();
        EXPECT_FALSE(AboutBoxForm().loaded());
        dropDeferredDeletes();
    }
    EXPECT_EQ(platform::LoadResString(479), QStringLiteral("Information About : TarVion"));
    EXPECT_EQ(platform::LoadResString(481), QStringLiteral("Version 3.06"));
}

TEST_F(CommandsTest, AboutBoxClosesOnAnyCharacterKey)
{
    struct Case {
        const char *name;
        Qt::Key key;
        bool onButton;
        bool closes;
    };
    const Case cases[] = {{"letter on the window", Qt::Key_A, false, true},
                          {"Escape on the window", Qt::Key_Escape, false, true},
                          {"Enter on the button", Qt::Key_Return, true, true},
                          {"letter on the button", Qt::Key_Z, true, true},
                          {"Shift alone", Qt::Key_Shift, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AboutBox &a = AboutBoxForm().get();
        a.show();
        QTest::keyClick(c.onButton ? static_cast<QWidget *>(a.cmdOK) : &a, c.key);
        EXPECT_EQ(AboutBoxForm().loaded(), !c.closes);
        AboutBoxForm().unload();
        dropDeferredDeletes();
    }

    // Shown from the menu, a key ends the modal showing and the command returns.
    transmitterOn(1);
    Misura &m = MisuraForm().get();
    platform::Form::onModalShown = [](platform::Form &form) {
        if (qobject_cast<AboutBox *>(&form))
            QTest::keyClick(&form, Qt::Key_Q);
    };
    m.info->press();
    EXPECT_FALSE(AboutBoxForm().loaded());
}

} // namespace

// ---- the keyboard's ways to the commands ----

namespace {

struct Shortcut {
    const char *key;
    QKeySequence keys;
};
const Shortcut shortcuts[] = {{"apri", QKeySequence(Qt::CTRL | Qt::Key_O)},
                              {"salva", QKeySequence(Qt::CTRL | Qt::Key_S)},
                              {"start", QKeySequence(Qt::Key_F9)},
                              {"stop", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
                              {"txrx", QKeySequence(Qt::Key_F11)},
                              {"connect", QKeySequence(Qt::Key_F5)},
                              {"Wiz", QKeySequence(Qt::Key_F2)},
                              {"exit", QKeySequence(Qt::CTRL | Qt::Key_Q)}};

// Presses a key combination where the focus is, as the user would.
void pressKeys(QWidget &window, const QKeySequence &keys)
{
    QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    const QKeyCombination combination = keys[0];
    QTest::keyClick(at, combination.key(), combination.keyboardModifiers());
}

void activate(QWidget &window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

// Each toolbar button has a key of its own, wherever the focus is in the main window; a
// disabled button or bar takes none. No other command of the window (the menus, in either
// language) has that key.
TEST_F(CommandsTest, EachToolbarButtonHasAKeyOfItsOwn)
{
    Misura &m = activeMain();
    ASSERT_FALSE(HasFatalFailure());
    QStringList pressed;
    m.Toolbar1->ButtonClick = [&pressed](const QString &key) { pressed << key; };
    m.Toolbar1->setButtonEnabled(QStringLiteral("Wiz"), true);
    for (const Shortcut &s : shortcuts) {
        SCOPED_TRACE(s.key);
        pressed.clear();
        pressKeys(m, s.keys);
        EXPECT_EQ(pressed, QStringList{QString::fromLatin1(s.key)});
        EXPECT_EQ(m.Toolbar1->Button(QString::fromLatin1(s.key))->shortcut(), s.keys);
    }
    pressed.clear();
    m.Toolbar1->setButtonEnabled(QStringLiteral("Wiz"), false);
    pressKeys(m, QKeySequence(Qt::Key_F2));
    m.Toolbar1->setEnabled(false); // as during a programming run
    for (const Shortcut &s : shortcuts)
        pressKeys(m, s.keys);
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(QLatin1Char(' ')).toStdString();
    m.Toolbar1->setEnabled(true);

    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset);
        Language &language = LanguageForm().get();
        offset ? language.Command2_Click() : language.Command1_Click();
        ASSERT_EQ(state::shell().Offset_Lingua, offset);
        QList<QKeySequence> seen;
        for (QAction *a : m.findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            EXPECT_FALSE(seen.contains(a->shortcut())) << a->text().toStdString();
            seen << a->shortcut();
        }
        EXPECT_EQ(seen.size(), int(std::size(shortcuts)));
        // A menu accelerator would be a key of its own: the menus have none.
        for (QAction *a : m.menuBar->actions())
            EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
    }
    // The switch loaded the large display to recaption it.
    LanguageForm().unload();
    only_displayForm().unload();
}

// After a connection that failed, "connect" from its key connects: the trial's way on
// without the mouse.
TEST_F(CommandsTest, TheConnectKeyConnectsAfterAFailedConnection)
{
    transmitterOn(1);
    state::shell().Connessione_Avvio = false; // the start-up load stays not connected
    Misura &m = MisuraForm().get();
    m.Show();
    ASSERT_FALSE(state::link().Connesso);
    const Program *before = &ProgramForm().get();
    activate(m);
    ASSERT_FALSE(HasFatalFailure());
    pressKeys(m, QKeySequence(Qt::Key_F5));
    dropDeferredDeletes();
    EXPECT_NE(&ProgramForm().get(), before);
    EXPECT_TRUE(state::link().Connesso);
}

// Tab walks the main window's controls without stopping on the client area or the read-only
// device and information boxes, and every stop shows; Return on a focused button of the
// programming window presses it.
TEST_F(CommandsTest, TabStopsOfTheMainWindowShowAndReturnPressesTheFocusedButton)
{
    Misura &m = connectedMain();
    Program &p = ProgramForm().get();
    p.Show();                      // as the start-up's end shows it
    p.Modo->at(1)->setValue(true); // programming mode: the most controls show
    activate(m);
    ASSERT_FALSE(HasFatalFailure());
    p.Strumento->setFocus(Qt::TabFocusReason);
    QWidget *start = QApplication::focusWidget();
    ASSERT_EQ(start, p.Strumento);
    std::vector<QWidget *> stops;
    for (int guard = 0; guard < 100; ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        if (at == start)
            break;
        stops.push_back(at);
    }
    ASSERT_EQ(QApplication::focusWidget(), start) << "Tab does not come round";
    for (QWidget *w : stops) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(p.isAncestorOf(w));
        EXPECT_NE(w, p.txtMod);
        EXPECT_NE(w, p.RichTextBox1);
    }
    EXPECT_NE(std::find(stops.begin(), stops.end(), p.ExitVers), stops.end());

    // The output direction's button, reached by Tab: Return turns it, Enter turns it back.
    const bool rising = p.mA4_20;
    p.ExitVers->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.ExitVers, Qt::Key_Return);
    EXPECT_NE(p.mA4_20, rising);
    QTest::keyClick(p.ExitVers, Qt::Key_Enter);
    EXPECT_EQ(p.mA4_20, rising);
}

// ---- the menu bar from the keyboard ----

namespace {

// Presses each key where the focus is: in the open menu while one shows, else in the window.
void pressAll(QWidget &window, std::initializer_list<QKeyCombination> keys)
{
    for (const QKeyCombination key : keys) {
        QWidget *at = QApplication::activePopupWidget();
        if (!at)
            at = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(at, key.key(), key.keyboardModifiers());
    }
}

// Alt alone as the keyboard sends it: its own press and release carry the Alt modifier.
constexpr QKeyCombination altAlone = Qt::ALT | Qt::Key_Alt;

} // namespace

// Alt alone or F10 takes the menu bar, the arrows walk it, Return opens an item and Escape
// steps back out, leaving the focus on the control that had it; in both languages, with the
// menus' texts as they are (no accelerators). The windows the menus open are left by their
// own Escape.
TEST_F(CommandsTest, TheMenusOpenAndCloseFromTheKeyboard)
{
    Misura &m = activeMain();
    ASSERT_FALSE(HasFatalFailure());
    Program &p = ProgramForm().get();
    platform::Form::onModalShown = [this](platform::Form &form) {
        modalsShown << QString::fromLatin1(form.metaObject()->className());
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    struct Case {
        const char *name;
        std::initializer_list<QKeyCombination> keys;
        QStringList modals;
    };
    // Options holds the ports and the language, "?" the manual and About. A menu opened from
    // the keyboard opens on its first item; F10 opens File on none.
    const Case cases[] = {
        {"Alt, Options, ports", {altAlone, Qt::Key_Right, Qt::Key_Return, Qt::Key_Return}, {"doors"}},
        {"Alt, Options, language", {altAlone, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {"Language"}},
        {"F10, back round to ?, About", {Qt::Key_F10, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}, {"AboutBox"}},
        {"F10, Options, ports", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Return}, {"doors"}},
        {"F10, File, Escape out of it", {Qt::Key_F10, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape}, {}},
        {"Alt, Escape", {altAlone, Qt::Key_Escape}, {}},
        {"F10, Escape twice", {Qt::Key_F10, Qt::Key_Escape, Qt::Key_Escape}, {}},
        {"Alt twice", {altAlone, altAlone}, {}},
    };
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        Language &language = LanguageForm().get();
        offset ? language.Command2_Click() : language.Command1_Click();
        ASSERT_EQ(state::shell().Offset_Lingua, offset);
        LanguageForm().unload();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << offset << ' ' << c.name);
            modalsShown.clear();
            // Without a window manager, a closed window leaves no window active.
            activate(m);
            ASSERT_FALSE(HasFatalFailure());
            p.Strumento->setFocus(Qt::TabFocusReason);
            pressAll(m, c.keys);
            dropDeferredDeletes();
            EXPECT_EQ(modalsShown, c.modals);
            // Out of the bar again, with the focus where it was.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(m.menuBar->activeAction(), nullptr);
            EXPECT_EQ(m.focusWidget(), p.Strumento);
            EXPECT_TRUE(dialogs->boxes().empty());
        }
    }
    for (QAction *a : m.menuBar->actions())
        EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
    only_displayForm().unload();
}

// Alt held for another key is no way into the menu bar, and neither the bar's keys nor the
// toolbar's get in each other's way.
TEST_F(CommandsTest, AltWithAKeyAndTheToolbarKeysLeaveTheMenuBarAlone)
{
    Misura &m = activeMain();
    ASSERT_FALSE(HasFatalFailure());
    Program &p = ProgramForm().get();
    QStringList pressed;
    m.Toolbar1->ButtonClick = [&pressed](const QString &key) { pressed << key; };

    QTest::keyPress(p.Strumento, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(p.Strumento, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(p.Strumento, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(m.menuBar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.Strumento);

    for (const Shortcut &s : shortcuts) {
        SCOPED_TRACE(s.key);
        EXPECT_NE(s.keys, QKeySequence(Qt::Key_F10));
        pressed.clear();
        pressAll(m, {Qt::Key_F10, Qt::Key_Escape, Qt::Key_Escape});
        pressKeys(m, s.keys);
        EXPECT_EQ(pressed, QStringList{QString::fromLatin1(s.key)});
        EXPECT_EQ(m.menuBar->activeAction(), nullptr);
    }
}
