// The main window and its documents: the question of the close box, and the caption that
// names the current document.
#include "shell/documents.h"
#include "shell/startup.h"
#include "shell_fixture.h"

#include <QFileInfo>

using platform::AnswerCancel;
using platform::AnswerNo;
using platform::AnswerYes;

namespace {

class MainWindowDocuments : public ShellTest {
protected:
    void SetUp() override { transmitterOn(1); }

    // The main window, its programming window loaded without a connection test.
    Misura &start()
    {
        auto &sh = state::shell();
        sh.Estensione_File = QStringLiteral("Q58");
        sh.Connessione_Avvio = false;
        sh.File_Corrente = QStringLiteral("DfLt0000.Q58");
        Misura &m = MisuraForm().get();
        ProgramForm().get();
        return m;
    }
};

} // namespace

TEST_F(MainWindowDocuments, CloseBoxAsksWhetherToSaveAModifiedDocument)
{
    struct Case {
        const char *name;
        bool modified;
        int answer;               // 0: no question expected
        const char *dialogAnswer; // nullptr: no save dialog expected
        bool ends;
    };
    const Case cases[] = {
        {"not modified", false, 0, nullptr, true},
        {"No", true, AnswerNo, nullptr, true},
        {"Cancel", true, AnswerCancel, nullptr, false},
        {"Yes, then the save dialog cancelled", true, AnswerYes, "", false},
        {"Yes, saved", true, AnswerYes, "closing.Q58", true},
    };
    const QString settings = path(QStringLiteral("settings.tvn"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unloadShellWindows();
        state::resetAll();
        dialogs->clear();
        QFile::remove(settings);

        Misura &m = start();
        state::editor().Dati_Modificati = c.modified;
        if (c.answer)
            dialogs->answer(c.answer);
        if (c.dialogAnswer)
            dialogs->answerFile(*c.dialogAnswer ? path(QString::fromLatin1(c.dialogAnswer)) : QString());
        m.close();

        EXPECT_EQ(dialogs->boxes().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(dialogs->fileAsks().size(), c.dialogAnswer ? 1u : 0u);
        EXPECT_EQ(shell::programEnded(), c.ends);
        EXPECT_EQ(MisuraForm().loaded(), !c.ends);
        // The settings are written only when the program ends.
        EXPECT_EQ(QFileInfo::exists(settings), c.ends);
        const bool saved = c.dialogAnswer && *c.dialogAnswer;
        EXPECT_EQ(state::editor().Dati_Modificati, c.modified && !saved);
    }
    EXPECT_EQ(QFileInfo(path(QStringLiteral("closing.Q58"))).size(), 671);
}

TEST_F(MainWindowDocuments, CaptionNamesTheDocumentAfterASaveOrAnOpen)
{
    Misura &m = start();
    EXPECT_EQ(m.Caption(), QStringLiteral("TarVion"));

    // A cancelled open sets the caption again, for the document that did not change.
    dialogs->answerFile(QString());
    m.Apri->press();
    EXPECT_EQ(m.Caption(), QStringLiteral("TarVion  ( DfLt0000.Q58 )"));

    QTemporaryDir other;
    const QString saved = QDir(other.path()).filePath(QStringLiteral("boiler.Q58"));
    state::shell().Salva_Con_Nome = true;
    dialogs->answerFile(saved);
    ASSERT_TRUE(Salva_File());
    EXPECT_EQ(m.Caption(), QStringLiteral("TarVion  ( boiler.Q58 )"));

    const QString copy = path(QStringLiteral("copy.Q58"));
    ASSERT_TRUE(QFile::copy(saved, copy));
    dialogs->answerFile(copy);
    m.Apri->press();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(m.Caption(), QStringLiteral("TarVion  ( copy.Q58 )"));
    EXPECT_EQ(state::shell().File_Corrente, copy);
}
