#pragma once
// A temporary program folder (with its own ports folder), fresh shared state and scripted
// dialogs; the windows of the shell are unloaded after each test.
#include "editor/program.h"
#include "link/serial_link.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "shell/logo.h"
#include "shell/misura.h"
#include "sim/transmitter_sim.h"
#include "state/state.h"
#include "support/in_process_transmitter.h"
#include "support/scripted.h"
#include "support/transmitter_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>

// The names of a folder in the order the file system returns them, read independently of
// the program's own listing.
inline QStringList directoryOrder(const QString &folder)
{
    QStringList names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                names << name;
        }
        ::closedir(dir);
    }
    return names;
}

// Qt's Italian translation is a package of its own; without it Qt's texts stay English.
inline bool qtItalianInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm"));
}

inline void dropDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline void unloadShellWindows()
{
    platform::Form::onModalShown = nullptr;
    ProgramForm().unload();
    MisuraForm().unload();
    logoForm().unload();
    dropDeferredDeletes();
    MSComm1().setPortOpen(false);
}

class ShellTest : public testsupport::ProgramTest {
protected:
    ShellTest()
    {
        previousProgramFolder_ = platform::programFolder();
        previousCurrentFolder_ = platform::currentFolder();
        platform::setProgramFolder(folder.path());
    }
    ~ShellTest() override
    {
        unloadShellWindows();
        inProcess.reset();
        platform::setProgramFolder(previousProgramFolder_);
        platform::setCurrentFolder(previousCurrentFolder_);
        // A test that ran in Italian leaves Qt's own texts as the next test expects them.
        platform::setToolkitLanguage(QLocale::English);
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // A case of its own within a test: no windows, fresh state and boxes, and `dir` as the
    // program folder with an empty ports folder.
    void freshStart(const QTemporaryDir &dir)
    {
        unloadShellWindows();
        state::resetAll();
        dialogs->clear();
        platform::setProgramFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ports")));
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An empty ports folder: the program sees no serial port at all.
    void noPorts() const { ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ports"))); }

    // How the simulated transmitter is reached: in the test's process on a virtual clock (for
    // windows, texts and hand-overs), or over a real pseudo-terminal (for the line itself).
    enum class Wire { InProcess, Pty };

    // The simulated transmitter as COM`port`.
    void transmitterOn(int port = 1, Wire wire = Wire::InProcess)
    {
        noPorts();
        inProcess.reset();
        if (wire == Wire::InProcess) {
            inProcess = std::make_unique<testsupport::InProcessTransmitter>(transmitter, int16_t(port));
            return;
        }
        QString error;
        ASSERT_TRUE(transmitter.start(&error)) << error.toStdString();
        ASSERT_TRUE(transmitter.linkAs(path(QStringLiteral("ports/com%1").arg(port)), &error)) << error.toStdString();
    }

    QTemporaryDir folder;
    sim::TransmitterSim transmitter;
    std::unique_ptr<testsupport::InProcessTransmitter> inProcess;

private:
    QString previousProgramFolder_;
    QString previousCurrentFolder_;
};

using testsupport::bytesOf;
