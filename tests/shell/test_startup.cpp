// Start-up: the splash and the start-up document's name, the order in which Main applies the
// settings, and the whole start with a transmitter on COM1.
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "shell/startup.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

class StartupTest : public ShellTest {};

TEST_F(StartupTest, DefaultDocumentNameOverListings)
{
    struct Case {
        QStringList entries;
        const char *name;
    };
    const Case cases[] = {
        {{}, "DfLt0000.Q58"},
        {{"notes.txt", "ports"}, "DfLt0000.Q58"},
        {{"DfLt0000.Q58", "DfLt0007.Q58"}, "DfLt0008.Q58"},
        {{"DfLt0000.Q58", "DfLt0007.Q58", "DfLt0012.Q58"}, "DfLt0013.Q58"},
        {{"DfLt0012.Q58", "DfLt0000.Q58"}, "DfLt0001.Q58"}, // the last listed decides
        {{"DfLt0003.Q58", "other"}, "DfLt0004.Q58"},
        {{"DfLt9999.Q58"}, "DfLt10000.Q58"},
        {{"dflt0005.Q58", "DFLT0006.Q58", "xDfLt0003"}, "DfLt0000.Q58"}, // case-sensitive, at the start
        {{"DfLt"}, "DfLt0001.Q58"},
        {{"DfLtabcd.Q58"}, "DfLt0001.Q58"},
        {{"DfLt12.Q58"}, "DfLt0013.Q58"},    // the number at the start of characters 5 to 8
        {{"DfLt00071.Q58"}, "DfLt0008.Q58"}, // only four characters are read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries.join(',').toStdString());
        EXPECT_EQ(shell::defaultDocumentName(c.entries, QStringLiteral("Q58")), QString::fromLatin1(c.name));
    }
}

TEST_F(StartupTest, SplashNamesTheDocumentFromTheProgramFolderAfterASecond)
{
    writeFile(QStringLiteral("DfLt0000.Q58"), "x");
    writeFile(QStringLiteral("DfLt0007.Q58"), "x");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("DfLt0012")));
    writeFile(QStringLiteral(".DfLt0050.Q58"), "x"); // hidden: not listed
    writeFile(QStringLiteral("DfLt0003.Q58"), "x");
    // Whatever order the folder keeps, the highest number decides.
    const QString expected = QStringLiteral("DfLt0013.Q58");

    state::shell().Estensione_File = QStringLiteral("Q58");
    state::shell().File_Corrente = QStringLiteral("settings.tvn");
    state::shell().Offset_Lingua = 0;
    bool textsSeen = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (auto *splash = qobject_cast<logo *>(&form)) {
            textsSeen = splash->Label3->Caption() == QLatin1String("TarVion")
                        && splash->Label2->Caption() == QLatin1String("Versione 3.06")
                        && splash->Label4->Caption() == QLatin1String("Software di configurazione")
                        && !splash->Picture1->pixmap().isNull() && !splash->Image1->pixmap().isNull();
        }
    };
    QElapsedTimer shown;
    shown.start();
    logoForm()->ShowModal();
    EXPECT_GE(shown.elapsed(), 1000 - 20);
    EXPECT_TRUE(textsSeen);
    EXPECT_EQ(state::shell().File_Corrente, expected);
    EXPECT_TRUE(state::editor().Dati_Modificati);
    EXPECT_FALSE(logoForm().loaded());
}

// Main up to the main window's load, with no serial port: the settings and options are
// applied before the splash and the main window, whose load then ends the program.
TEST_F(StartupTest, MainAppliesTheSettingsInOrder)
{
    struct Case {
        const char *name;
        QByteArray settings; // empty: no settings file
        int16_t offset;
        int16_t language;
        int defaultPort;
    };
    const Case cases[] = {
        {"no settings file", QByteArray(), 300, 1, 0},
        {"Italian, connect off, COM3, program mode", bytesOf({0x00, 0x00, 0x00, 0x00, 0x03, 0x01}), 0, 0, 3},
        {"English, COM40 (kept, means none)", bytesOf({0x01, 0x00, 0xFF, 0xFF, 40, 0x00}), 300, 1, 40},
        {"language 5", bytesOf({0x05, 0x00, 0xFF, 0xFF, 0x02, 0x01}), 300, 1, 2},
        {"short file", bytesOf({0x00, 0x00, 0x00}), 300, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        freshStart(dir);
        ASSERT_FALSE(HasFatalFailure());
        if (!c.settings.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("settings.tvn")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.settings);
        }
        // What Main must replace.
        state::ShellState &s = state::shell();
        s.Connessione_Avvio = false;
        s.Modo_Avvio = 1;
        s.Offset_Lingua = int16_t(300 - c.offset);
        s.Indice_Lingua = int16_t(1 - c.language);
        dialogs->answer(platform::AnswerOk);

        Main();

        EXPECT_EQ(s.Estensione_File, QStringLiteral("Q58"));
        EXPECT_EQ(s.Offset_Lingua, c.offset);
        EXPECT_EQ(s.Indice_Lingua, c.language);
        EXPECT_EQ(s.Lingua_Salvata, c.language);
        EXPECT_TRUE(s.Connetti_Avvio);
        EXPECT_TRUE(s.Connessione_Avvio);
        EXPECT_EQ(s.Modo_Avvio, 0);
        EXPECT_EQ(s.Porta_Default, c.defaultPort);
        // The splash ran before the main window's load.
        EXPECT_EQ(s.File_Corrente, QStringLiteral("DfLt0000.Q58"));
        EXPECT_TRUE(state::editor().Dati_Modificati);
        // The main window's load ran in the chosen language and ended the program.
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, platform::LoadResString(c.offset + 82));
        ASSERT_TRUE(MisuraForm().loaded());
        EXPECT_EQ(MisuraForm()->f->title(), platform::LoadResString(c.offset + 58));
        // Qt's own texts too, when its translation is there.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Retry"),
                  c.offset == 0 && qtItalianInstalled() ? QStringLiteral("Riprova") : QStringLiteral("Retry"));
        EXPECT_TRUE(shell::programEnded());
        EXPECT_FALSE(MisuraForm()->isVisible());
        EXPECT_FALSE(ProgramForm().loaded());
    }
}

TEST_F(StartupTest, MainStartsWithTheTransmitterOnCom1)
{
    transmitterOn(1);
    writeFile(QStringLiteral("settings.tvn"), bytesOf({0x01, 0x00, 0x00, 0x00, 0x00, 0x01}));
    state::editor().Modo_Interattivo = false;

    Main();

    ASSERT_FALSE(shell::programEnded());
    ASSERT_TRUE(MisuraForm().loaded());
    Misura &m = MisuraForm().get();
    Program &program = ProgramForm().get();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(program.isVisible());
    EXPECT_EQ(program.parentWidget(), m.clientArea());
    EXPECT_EQ(program.pos(), QPoint(40 / 15, 0));
    EXPECT_EQ(m.clientArea()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(state::editor().Modo_Interattivo);
    EXPECT_FALSE(state::shell().Primo_Resize);
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_TRUE(m.Toolbar1->buttonEnabled(QStringLiteral("Wiz")));
    // The settings asked for program mode; the window starts in measure mode all the same.
    ASSERT_NE(program.Modo, nullptr);
    EXPECT_TRUE(program.Modo->at(0)->Value());
    EXPECT_EQ(state::shell().File_Corrente, QStringLiteral("DfLt0000.Q58"));

    m.resize(m.width() - 30, m.height() - 20);
    QApplication::processEvents();
    EXPECT_EQ(program.pos(), QPoint(40 / 15, 0));
    EXPECT_TRUE(program.isVisible());
}

} // namespace
