// Saving a document where the disk refuses the bytes: the previous document stays whole, the
// user is told the path and the reason, and the document still counts as modified.
#include "document_fixture.h"

#include "platform/dialogs.h"
#include "shell/documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

class DocumentWrite : public DocumentFixture {
protected:
    // Saves the document again after an edit, expecting the save to fail with `reason`, and
    // checks that nothing of the previous document or of the window's state was lost.
    void expectRefusedSave(const QString &path, const QByteArray &previous, const QString &reason)
    {
        auto &ed = state::editor();
        p->CtlRangeIn->setTextMaxP(QStringLiteral("150"));
        ed.Dati_Modificati = true;
        dialogs->clear();
        dialogs->answer(platform::AnswerOk);
        EXPECT_FALSE(Salva_File());
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        const QString text = dialogs->boxes()[0].text;
        EXPECT_TRUE(text.startsWith(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(reason, Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_EQ(dialogs->boxes()[0].style & platform::IconExclamation, platform::IconExclamation);
        EXPECT_EQ(bytes(path), previous);
        EXPECT_TRUE(ed.Dati_Modificati);
        // No half-written copy is left next to it.
        const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left)
            EXPECT_FALSE(name.startsWith(QFileInfo(path).fileName() + QLatin1Char('.'))) << name.toStdString();
    }
};

// A small file system filled up: the bytes are refused only when they leave the buffer.
TEST_F(DocumentWrite, FullDiskKeepsThePreviousDocument)
{
    const QString mountPoint = docs.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray where = QFile::encodeName(mountPoint);
    if (::mount("tarvion-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{where};

    const QString path = mountPoint + QStringLiteral("/kept.Q58");
    saveAs(path);
    const QByteArray previous = bytes(path);
    ASSERT_FALSE(previous.isEmpty());

    // Fill what is left, to the last byte.
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }

    expectRefusedSave(path, previous, QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

// The same through a write that the system refuses on any file system: a file size limit of
// zero (the signal that limit raises is ignored, so the write fails).
TEST_F(DocumentWrite, RefusedWriteKeepsThePreviousDocument)
{
    const QString path = docs.filePath(QStringLiteral("kept.Q58"));
    saveAs(path);
    const QByteArray previous = bytes(path);
    ASSERT_FALSE(previous.isEmpty());

    {
        // The limit is the whole process's: it goes back whatever the checks find.
        struct Limit {
            rlimit before{};
            void (*handler)(int) = SIG_DFL;
            bool set = false;
            ~Limit()
            {
                if (set)
                    ::setrlimit(RLIMIT_FSIZE, &before);
                std::signal(SIGXFSZ, handler);
            }
        } limit;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit.before), 0);
        limit.handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit.before;
        small.rlim_cur = 0;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        limit.set = true;
        expectRefusedSave(path, previous, QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_EQ(bytes(path), previous);

    // With room again the save goes through and takes the edit.
    dialogs->clear();
    EXPECT_TRUE(Salva_File());
    EXPECT_NE(bytes(path), previous);
    EXPECT_FALSE(state::editor().Dati_Modificati);
}

} // namespace
