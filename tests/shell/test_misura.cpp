// The main window: what its load builds, the port scan inside it, the end when no port
// opens, the programming window's place, and the close box.
#include "editor/guide.h"
#include "link/device_reads.h"
#include "link_ui/connection_test.h"
#include "link_ui/serial_window.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "shell/language_window.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "state/texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// A toolbar button, its tooltip's text id and the shortcut its tooltip names after the text.
struct Tip {
    const char *key;
    int id;
    const char *keys;
};
const Tip tips[] = {{"apri", 59, "Ctrl+O"}, {"salva", 60, "Ctrl+S"}, {"start", 65, "F9"}, {"stop", 66, "Shift+F9"},
                    {"txrx", 77, "F11"},    {"connect", 114, "F5"},  {"Wiz", 184, "F2"},  {"exit", 63, "Ctrl+Q"}};

QString tipText(const QString &text, const Tip &tip)
{
    return text + QStringLiteral(" (") + QLatin1String(tip.keys) + QLatin1Char(')');
}

class MisuraTest : public ShellTest {
protected:
    void SetUp() override { transmitterOn(1); }
    Misura &load() { return MisuraForm().get(); }
    // The start-up as the program runs it, in Italian (offset 0) or English (300).
    void startUpIn(int16_t offset)
    {
        writeFile(QStringLiteral("settings.tvn"), bytesOf({uint8_t(offset ? 1 : 0), 0x00, 0xFF, 0xFF, 0x00, 0x00}));
        Main();
    }
};

TEST_F(MisuraTest, LoadBuildsToolbarAndMenusInTheCurrentLanguage)
{
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset);
        unloadShellWindows();
        state::resetAll();
        state::shell().Offset_Lingua = offset;
        Misura &m = load();
        const auto text = [offset](int id) { return platform::LoadResString(offset + id); };

        // Buttons and separators in the order of the bar.
        QStringList entries;
        for (QAction *a : m.Toolbar1->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QStringList expected;
        const int separatorsBefore[] = {1, 1, 2, 1, 2, 2, 2, 2};
        for (int i = 0; i < 8; ++i) {
            for (int k = 0; k < separatorsBefore[i]; ++k)
                expected << QStringLiteral("-");
            expected << text(tips[i].id);
        }
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(m.Toolbar1->keys(),
                  QStringList({"apri", "salva", "start", "stop", "txrx", "connect", "Wiz", "exit"}));

        for (const Tip &t : tips) {
            SCOPED_TRACE(t.key);
            QAction *button = m.Toolbar1->Button(QString::fromLatin1(t.key));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->toolTip(), tipText(text(t.id), t));
            EXPECT_EQ(button->text(), text(t.id)); // the description
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_FALSE(m.ImageList1.value(QString::fromLatin1(t.key)).isNull());
            EXPECT_EQ(button->isEnabled(), QLatin1String(t.key) != QLatin1String("Wiz"));
        }
        EXPECT_EQ(m.ImageList1.size(), 8);
        EXPECT_EQ(m.Toolbar1->Button(QStringLiteral("connect"))->toolTip(),
                  offset ? QStringLiteral("Test device Connection : (F5)")
                         : QStringLiteral("Tentativo di Connessione (F5)"));

        QStringList titles;
        for (QAction *a : m.menuBar->actions())
            titles << a->text();
        EXPECT_EQ(titles, QStringList({text(58), text(67), text(64), text(76), text(79)}));
        EXPECT_EQ(m.f->actions(), QList<QAction *>({m.Apri, m.Salva, m.save_name, m.separatore, m.outofball}));
        EXPECT_TRUE(m.separatore->isSeparator());
        EXPECT_EQ(m.opzioni->actions(), QList<QAction *>({m.porte, m.lingua, m.mnu_serial}));
        EXPECT_EQ(m.azioni->actions(), QList<QAction *>({m.start, m.stoppa}));
        EXPECT_EQ(m.visual->actions(), QList<QAction *>({m.fullscreen}));
        EXPECT_EQ(m.help->actions(), QList<QAction *>({m.helpcontext, m.info}));
        const std::pair<platform::MenuItem *, int> captions[] = {
            {m.Apri, 59},  {m.Salva, 60},  {m.save_name, 61},  {m.outofball, 63},   {m.porte, 72}, {m.lingua, 73},
            {m.start, 65}, {m.stoppa, 66}, {m.fullscreen, 77}, {m.helpcontext, 81}, {m.info, 80}};
        for (const auto &[item, id] : captions)
            EXPECT_EQ(item->Caption(), text(id)) << id;
        EXPECT_EQ(m.mnu_serial->Caption(), QStringLiteral("Serial Number"));
        EXPECT_FALSE(m.mnu_serial->isVisible());
        EXPECT_FALSE(m.fullscreen->isEnabled());

        EXPECT_EQ(m.Caption(), QStringLiteral("TarVion"));
        EXPECT_FALSE(m.windowIcon().isNull());
    }
}

TEST_F(MisuraTest, LoadSetsItsFlagsAndLeavesNoPortOpen)
{
    state::editor().In_Caricamento = false;
    state::shell().Salva_Con_Nome = true;
    Misura &m = load();
    EXPECT_TRUE(state::editor().In_Caricamento);
    EXPECT_FALSE(state::shell().Salva_Con_Nome);
    EXPECT_TRUE(state::shell().Primo_Resize);
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_TRUE(state::shell().Tab_Porte[0].Scelta);
    EXPECT_FALSE(MSComm1().PortOpen());
    EXPECT_FALSE(shell::programEnded());
    // The load touches neither the reading panel nor the progress timer.
    EXPECT_TRUE(m.Picture1->isHidden());
    EXPECT_EQ(m.Label1->Caption(), QStringLiteral("Lettura dispositivo"));
    EXPECT_TRUE(m.Timer1->Enabled());
    EXPECT_EQ(m.Timer1->Interval(), 700);
    EXPECT_FALSE(ProgramForm().loaded());
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(MisuraTest, RegistersItsControlsWhileItExists)
{
    Misura &m = load();
    const window_registry::MainWindowControls &r = window_registry::mainWindow();
    EXPECT_EQ(r.ProgressBar1, m.ProgressBar1);
    EXPECT_EQ(r.Label1, m.Label1);
    EXPECT_EQ(r.Picture1, m.Picture1);
    EXPECT_EQ(r.Timer1, m.Timer1);
    EXPECT_EQ(r.Toolbar1, m.Toolbar1);
    EXPECT_EQ(r.start, m.start);
    EXPECT_EQ(r.stoppa, m.stoppa);
    EXPECT_EQ(r.mnu_serial, m.mnu_serial);
    EXPECT_EQ(r.porte, m.porte);
    EXPECT_EQ(r.lingua, m.lingua);
    EXPECT_EQ(progressBar(), m.ProgressBar1); // the memory reads advance this bar

    MisuraForm().unload();
    dropDeferredDeletes();
    EXPECT_EQ(r.ProgressBar1, nullptr);
    EXPECT_EQ(r.Toolbar1, nullptr);
    EXPECT_EQ(r.start, nullptr);
    EXPECT_EQ(progressBar(), nullptr);
    // The programming window is created top level again once the main window is gone.
    const std::unique_ptr<Program> alone(ProgramForm().create());
    EXPECT_EQ(alone->parentWidget(), nullptr);
}

TEST_F(MisuraTest, ProgressTimerStopsAt84)
{
    Misura &m = load();
    m.ProgressBar1->setMax(100);
    m.ProgressBar1->setValue(83.9);
    m.Timer1_Timer();
    EXPECT_TRUE(m.Timer1->Enabled());
    m.ProgressBar1->setValue(84);
    m.Timer1_Timer();
    EXPECT_FALSE(m.Timer1->Enabled());
}

TEST_F(MisuraTest, CloseBoxWritesTheSettingsAndEnds)
{
    Misura &m = load();
    state::ShellState &s = state::shell();
    s.Lingua_Salvata = 0;
    s.Connetti_Avvio = true;
    s.Porta_Default = 3;
    s.Modo_Avvio = 0;
    m.close();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00}));
    EXPECT_TRUE(shell::programEnded());
    EXPECT_FALSE(MisuraForm().loaded());
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(MisuraTest, FirstResizeLoadsAndHidesTheProgrammingWindowInPlace)
{
    Misura &m = load();
    m.Show();
    ASSERT_TRUE(ProgramForm().loaded());
    Program &program = ProgramForm().get();
    EXPECT_EQ(program.parentWidget(), m.clientArea());
    EXPECT_FALSE(program.isWindow());
    EXPECT_EQ(program.pos(), QPoint(40 / 15, 0));
    EXPECT_TRUE(program.isHidden());
    EXPECT_FALSE(state::shell().Primo_Resize);
    // Room was made for it in the client area.
    EXPECT_GE(m.clientArea()->minimumWidth(), program.geometry().right() + 1);

    // Later resizes move it back to (40, 0) twips and leave it shown.
    program.Show();
    program.setLeftTwips(0);
    program.setTopTwips(0);
    ASSERT_EQ(program.pos(), QPoint(0, 0));
    m.resize(m.width() + 40, m.height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(program.pos(), QPoint(40 / 15, 0));
    EXPECT_TRUE(program.isVisible());
}

// On a screen with room for it, the main window's first size shows the whole programming
// window at its place: nothing of it lies outside the view of the client area, so no scroll
// bar shows. The offscreen screen of the tests is smaller than that, so each language starts
// up in a child process on a screen of 1280 x 1024 pixels.
TEST_F(MisuraTest, TheFirstSizeShowsTheWholeProgrammingWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir screens;
    ASSERT_TRUE(screens.isValid());
    const QString config = screens.filePath(QStringLiteral("screen.json"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    const QByteArray platformBefore = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset ? "English" : "Italian");
        EXPECT_EXIT(
            {
                startUpIn(offset);
                Misura &m = MisuraForm().get();
                Program &program = ProgramForm().get();
                QWidget *view = m.clientArea()->parentWidget();
                QApplication::processEvents();
                const QRect shown(program.mapTo(view, QPoint(0, 0)), program.size());
                std::fprintf(stderr, "screen %dx%d, window %dx%d, view %dx%d, programming window at %d,%d %dx%d\n",
                             m.screen()->availableGeometry().width(), m.screen()->availableGeometry().height(),
                             m.width(), m.height(), view->width(), view->height(), shown.x(), shown.y(), shown.width(),
                             shown.height());
                if (m.screen()->availableGeometry().size() != QSize(1280, 1024))
                    std::_Exit(2);
                if (!program.isVisible() || !view->rect().contains(shown))
                    std::_Exit(3);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
    qputenv("QT_QPA_PLATFORM", platformBefore);
}

// The guide's panel stands inside the part of the programming window that shows, whatever
// the main window's size: at its first size and at sizes that show only a part.
TEST_F(MisuraTest, TheGuidesPanelLiesInsideWhatShowsAtAnySize)
{
    startUpIn(300);
    ASSERT_TRUE(ProgramForm().loaded());
    Misura &m = MisuraForm().get();
    Program &p = ProgramForm().get();
    QWidget *view = m.clientArea()->parentWidget();
    const QSize sizes[] = {m.size(), QSize(900, 650), QSize(640, 480), QSize(420, 380)};
    int partShown = 0;
    for (const QSize &size : sizes) {
        m.resize(size);
        QApplication::processEvents();
        const bool whole = view->rect().contains(QRect(p.mapTo(view, QPoint(0, 0)), p.size()));
        partShown += whole ? 0 : 1;
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height())
                         + (mode ? " programming" : " measure"));
            p.Modo->at(mode)->setValue(true);
            editor::startGuidedProcedure();
            for (int guard = 0; guard < 14 && !p.OperGuid->isHidden(); ++guard) {
                SCOPED_TRACE(p.Passo_Guida);
                const QRect panel(p.OperGuid->mapTo(view, QPoint(0, 0)), p.OperGuid->size());
                EXPECT_TRUE(view->rect().contains(panel))
                    << panel.x() << "," << panel.y() << " in a view of " << view->width() << "x" << view->height();
                // The view has scrolled to the step's control, which the focus is on: its
                // beginning (a box's check, a list's text) shows.
                const QWidget *control = p.focusWidget();
                ASSERT_NE(control, nullptr);
                const QRect at(control->mapTo(view, QPoint(0, 0)), control->size());
                EXPECT_TRUE(view->rect().contains(QPoint(at.left() + 1, at.center().y())))
                    << control->metaObject()->className() << " at " << at.x() << "," << at.y();
                p.cmdOK_Click();
            }
            EXPECT_TRUE(p.OperGuid->isHidden());
        }
    }
    // The smaller sizes show only part of the programming window.
    EXPECT_GE(partShown, 2);

    // A step that shows while the window becomes smaller: its panel moves into the view.
    m.resize(sizes[0]);
    QApplication::processEvents();
    p.Modo->at(1)->setValue(true);
    editor::startGuidedProcedure();
    while (p.Passo_Guida != 11 && !p.OperGuid->isHidden())
        p.cmdOK_Click();
    ASSERT_FALSE(p.OperGuid->isHidden()); // the output range, at the window's right
    for (const QSize &size : {QSize(640, 480), QSize(420, 380)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " during the step");
        m.resize(size);
        QApplication::processEvents();
        const QRect panel(p.OperGuid->mapTo(view, QPoint(0, 0)), p.OperGuid->size());
        EXPECT_TRUE(view->rect().contains(panel))
            << panel.x() << "," << panel.y() << " in a view of " << view->width() << "x" << view->height();
    }
    p.CmdAnnulla_Click();
}

// A language switch leaves the programming window's size as it was, in either mode, so the
// first size of the main window keeps showing it whole.
TEST_F(MisuraTest, ALanguageSwitchLeavesTheProgrammingWindowsSize)
{
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset ? "started in English" : "started in Italian");
        unloadShellWindows();
        state::resetAll();
        startUpIn(offset);
        ASSERT_TRUE(ProgramForm().loaded());
        Program &p = ProgramForm().get();
        const auto sizeIn = [&p](int mode) {
            p.Modo->at(mode)->setValue(true);
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents();
            return p.size();
        };
        const QSize measure = sizeIn(0), programming = sizeIn(1);
        EXPECT_EQ(measure, programming);
        Language &window = LanguageForm().get();
        offset ? window.Command1_Click() : window.Command2_Click();
        EXPECT_EQ(sizeIn(1), programming);
        EXPECT_EQ(sizeIn(0), measure);
        LanguageForm().unload();
    }
}

// At start-up, and after "connect" has loaded the programming window again, the keyboard
// focus is on the window's first control, the chosen mode, where the first Tab would put it.
TEST_F(MisuraTest, TheFirstControlHasTheFocusAtStartAndAfterConnect)
{
    startUpIn(300);
    ASSERT_TRUE(ProgramForm().loaded());
    Misura &m = MisuraForm().get();
    const Program *first = &ProgramForm().get();
    ASSERT_TRUE(first->Modo->at(0)->Value());
    EXPECT_EQ(m.focusWidget(), first->Modo->at(0));

    m.Toolbar1_ButtonClick(QStringLiteral("connect"));
    dropDeferredDeletes();
    const Program &again = ProgramForm().get();
    ASSERT_NE(&again, first);
    ASSERT_TRUE(again.Modo->at(0)->Value());
    EXPECT_EQ(m.focusWidget(), again.Modo->at(0));
}

// The close box while the programming window's load is still talking to the transmitter
// (its identification waits pump events): the settings are written and the process ends
// there and then, without going back into the load whose window has gone.
TEST_F(MisuraTest, ClosingWhileTheProgrammingWindowLoadsEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            shell::setProgramLeaver([this] {
                const bool written =
                    readFile(QStringLiteral("settings.tvn")) == bytesOf({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00});
                const bool inLoad = !ProgramForm().get().Modo->at(0)->Value();
                QDir(folder.path()).removeRecursively();
                if (!written || !inLoad)
                    std::_Exit(3);
                shell::leaveAtOnce();
            });
            state::ShellState &s = state::shell();
            s.Lingua_Salvata = 1;
            s.Connetti_Avvio = true;
            s.Connessione_Avvio = true;
            Misura &m = load();
            // The transmitter answers on the virtual clock, so the load's pauses take next to
            // no real time: a timer of real milliseconds may never come due inside them. One of
            // no interval runs at every pass of the event loop, the load's pauses among them.
            QTimer closer;
            closer.setInterval(0);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (ProgramForm().loaded() && !TentConnForm().loaded() && state::link().Connesso)
                    m.close();
            });
            closer.start();
            m.Show();
        },
        testing::ExitedWithCode(0), "");
}

class MisuraNoPortTest : public ShellTest {};

TEST_F(MisuraNoPortTest, NoPortOpensShowsMessage82AndEnds)
{
    struct Case {
        const char *name;
        int16_t offset;
        bool plainFileAsPort; // a port that exists but fails to open with another error
    };
    const Case cases[] = {{"no ports, English", 300, false},
                          {"no ports, Italian", 0, false},
                          {"only a port that fails otherwise", 300, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        freshStart(dir);
        ASSERT_FALSE(HasFatalFailure());
        if (c.plainFileAsPort) {
            QFile plain(dir.filePath(QStringLiteral("plain")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.close();
            ASSERT_TRUE(QFile::link(plain.fileName(), dir.filePath(QStringLiteral("ports/com1"))));
        }
        state::shell().Offset_Lingua = c.offset;
        dialogs->answer(platform::AnswerOk);

        Misura &m = MisuraForm().get();

        ASSERT_EQ(dialogs->boxes().size(), 1u);
        const auto &box = dialogs->boxes()[0];
        EXPECT_EQ(box.text, c.offset ? QStringLiteral("No communication port is available")
                                     : QStringLiteral("Nessuna porta di comunicazione disponibile"));
        EXPECT_EQ(box.style, platform::ButtonsOk);
        EXPECT_EQ(box.title, QString()) << "an empty title";
        EXPECT_TRUE(shell::programEnded());
        EXPECT_FALSE(m.isVisible());
        EXPECT_FALSE(ProgramForm().loaded());
        EXPECT_FALSE(MSComm1().PortOpen());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("settings.tvn"))));
        if (c.plainFileAsPort) {
            EXPECT_TRUE(state::shell().Tab_Porte[0].Presente);
            EXPECT_FALSE(state::shell().Tab_Porte[0].Occupata);
        }
    }
}

} // namespace

TEST_F(MisuraTest, SerialNumberItemShowsTheNumberTheReadFound)
{
    Misura &m = load();
    EXPECT_FALSE(m.mnu_serial->isVisible());
    // The programming window's load reads the configuration, the serial number first.
    ProgramForm().get();
    EXPECT_TRUE(m.mnu_serial->isVisible());
    const sim::Memory memory = transmitter.memory();
    QStringList shown;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (auto *w = qobject_cast<serial *>(&form)) {
            shown << w->id_Cliente->Text() << w->ordine->Text() << w->anno->Text() << w->progressivo->Text();
            w->close();
        }
    };
    m.mnu_serial->press();
    platform::Form::onModalShown = nullptr;
    const int order = (memory[13] & 0x0F) * 8 + (memory[226] >> 5);
    const int progressive = (memory[226] & 0x1F) * 256 + memory[227];
    EXPECT_EQ(shown, QStringList({QString::number(memory[0]), QString::number(order),
                                  QString::number((memory[13] >> 4) + 5), QString::number(progressive)}));
}
