#pragma once
// A loaded programming window with a temporary folder for its documents, the document
// extension and default name set, and every modal window closed as it opens.
#include "editor/program_fixture.h"
#include "shell/documents.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <utility>
#include <vector>

class DocumentFixture : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        ASSERT_TRUE(docs.isValid());
        state::shell().Estensione_File = QStringLiteral("Q58");
        state::shell().File_Corrente = QStringLiteral("DfLt0000.Q58");
        // Ticking the custom box opens the points dialog modally: close whatever opens, so a
        // test never waits on it.
        platform::Form::onModalShown = [](platform::Form &form) { form.Hide(); };
    }

    QString doc(const QString &name) const { return docs.filePath(name); }

    // Saves the window's document under `path`, as "Save as" with the file dialog answered.
    void saveAs(const QString &path)
    {
        state::shell().Salva_Con_Nome = true;
        dialogs->answerFile(path);
        ASSERT_TRUE(Salva_File());
    }

    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Saves the window's document under `path`, then writes each single into the file at its
    // offset, as an edit of the record by another program would.
    void saveWithSingles(const QString &path, const std::vector<std::pair<int, float>> &singles)
    {
        ASSERT_NO_FATAL_FAILURE(saveAs(path));
        QByteArray b = bytes(path);
        for (const auto &[offset, value] : singles)
            std::memcpy(b.data() + offset, &value, 4);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

    QTemporaryDir docs;
};
