#pragma once
// The programming window under test: a stand-in for the main window's controls that the
// window and the connection test reach, a temporary program folder, a simulated transmitter
// as COM1 (in the test's process on a virtual clock, or on a real pseudo-terminal linked as
// ports/com1), and scripted message boxes.
#include "editor/device_lists.h"
#include "editor/perpunti.h"
#include "editor/program.h"
#include "editor/soglia.h"
#include "link/device_reads.h"
#include "link/serial_link.h"
#include "link_ui/connection_test.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/folders.h"
#include "platform/resources.h"
#include "platform/toolbar.h"
#include "sim/transmitter_sim.h"
#include "state/state.h"
#include "support/in_process_transmitter.h"
#include "support/scripted.h"
#include "support/transmitter_memory.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

// The main window's controls, registered as the main window registers them.
struct MainWindowStub {
    MainWindowStub()
    {
        for (const char *key : {"apri", "salva", "start", "stop", "txrx", "connect", "Wiz", "exit"})
            Toolbar1.addButton(QString::fromLatin1(key), QIcon(), QString());
        Toolbar1.setButtonEnabled(QStringLiteral("Wiz"), false);
        auto &w = window_registry::mainWindow();
        w.ProgressBar1 = &ProgressBar1;
        w.Label1 = &Label1;
        w.Picture1 = &Picture1;
        w.Timer1 = &Timer1;
        w.Toolbar1 = &Toolbar1;
        w.start = &start;
        w.stoppa = &stoppa;
        setProgressBar(&ProgressBar1);
    }
    ~MainWindowStub()
    {
        setProgressBar(nullptr);
        window_registry::mainWindow() = window_registry::MainWindowControls{};
    }
    platform::ProgressBar ProgressBar1;
    platform::Label Label1;
    QWidget Picture1;
    platform::Timer Timer1;
    platform::Toolbar Toolbar1;
    platform::MenuItem start{QStringLiteral("Start")};
    platform::MenuItem stoppa{QStringLiteral("Stop")};
};

// Resource text in Italian or English.
inline QString it(int id)
{
    return platform::LoadResString(id);
}
inline QString en(int id)
{
    return platform::LoadResString(300 + id);
}

// Makes the window's lists and the identity those of another transmitter.
inline void asTransmitter(Program &p, int16_t family, int16_t model)
{
    auto &ed = state::editor();
    ed.id.Famiglia_Disp = family;
    ed.id.Modello_Disp = model;
    editor::Carica_Liste({p.Strumento, p.Tipo, p.pt, p.fili, p.TypePot, p.Vuscite, p.Soglie, p.Frame7, p.txtMod},
                         family);
}

class ProgramFixture : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::setProgramFolder(folder.path());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ports")));
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<TentConn *>(&form))
                ++testsShown;
        };
    }

    void TearDown() override
    {
        ProgramForm().unload();
        TentConnForm().unload();
        PerPuntiForm().unload();
        sogliaForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Form::onModalShown = nullptr;
        MSComm1().setPortOpen(false);
        inProcess.reset();
        transmitter.stop();
    }

    // How the simulated transmitter is reached: in the test's process on a virtual clock (for
    // what the windows show and hand over), or over a real pseudo-terminal (for the frames'
    // timing, time limits and faults of the line).
    enum class Wire { InProcess, Pty };

    // Plugs the simulated transmitter in as COM1.
    void plugTransmitter(const sim::Identity &identity = {}, Wire wire = Wire::InProcess)
    {
        transmitter.setIdentity(identity);
        inProcess.reset();
        if (wire == Wire::InProcess) {
            inProcess = std::make_unique<testsupport::InProcessTransmitter>(transmitter, 1);
            return;
        }
        QString error;
        ASSERT_TRUE(transmitter.start(&error)) << error.toStdString();
        ASSERT_TRUE(transmitter.linkAs(folder.filePath(QStringLiteral("ports/com1")), &error)) << error.toStdString();
    }

    // From here on the transmitter answers over the real pseudo-terminal, its memory and mode
    // as the virtual time left them; a port that is open is opened again on the line. What came
    // before proves nothing of the line, so it takes no real time.
    void moveToTheLine()
    {
        // Nothing is still on its way, stamped in virtual time.
        ASSERT_EQ(transmitter.nextDue(), sim::Clock::time_point::max());
        const bool open = MSComm1().PortOpen();
        MSComm1().setPortOpen(false);
        ASSERT_NO_FATAL_FAILURE(plugTransmitter(transmitter.identity(), Wire::Pty));
        if (open)
            MSComm1().setPortOpen(true);
    }

    Program &load() { return ProgramForm().get(); }

    // A new window on the transmitter, into `window`: its load reads the memory, connects and
    // shows no box.
    void reloadConnected(Program *&window)
    {
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = &load();
        ASSERT_TRUE(state::link().Connesso);
        ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    }

    std::vector<QByteArray> commandBytes() const { return testsupport::commandBytes(transmitter); }

    // The addresses whose last byte written differs between two Starts (or that only one of
    // them wrote), as "address:a/b" after their count; `legend` names a and b.
    static std::string bytesDiffering(const std::map<int, int> &a, const std::map<int, int> &b, const char *legend)
    {
        std::string s;
        int n = 0;
        for (int address = 0; address < 256; ++address) {
            const auto x = a.find(address), y = b.find(address);
            const bool inA = x != a.end(), inB = y != b.end();
            if (inA != inB || (inA && x->second != y->second)) {
                ++n;
                s += " " + std::to_string(address) + ":" + (inA ? std::to_string(x->second) : "-") + "/"
                     + (inB ? std::to_string(y->second) : "-");
            }
        }
        return std::to_string(n) + " bytes differ (address:" + legend + ")" + s;
    }

    // Start in programming mode on `window`: the bytes written, each address with the last
    // value sent, and the texts of the boxes the run showed (each answered OK).
    std::map<int, int> startProgramming(Program &window, QStringList &boxes)
    {
        window.Modo->at(1)->setValue(true);
        transmitter.clearFrames();
        dialogs->clear();
        dialogs->onBox = [this](const platform::ScriptedDialogs::Box &) { dialogs->answer(platform::AnswerOk); };
        window.Command1_Click();
        dialogs->onBox = nullptr;
        for (const auto &b : dialogs->boxes())
            boxes << b.text;
        dialogs->clear();
        std::map<int, int> written;
        for (const QByteArray &f : commandBytes())
            if (f.startsWith("$W") && f.size() >= 5)
                written[uint8_t(f[2])] = uint8_t(f[4]);
        return written;
    }
    int countCommands(const QByteArray &prefix) const { return testsupport::countCommands(transmitter, prefix); }

    static QStringList entries(const platform::ComboList *list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }

    QTemporaryDir folder;
    sim::TransmitterSim transmitter;
    std::unique_ptr<testsupport::InProcessTransmitter> inProcess;
    MainWindowStub main;
    int testsShown = 0;
};

// A window loaded with no transmitter linked (the load ends at once, not connected,
// family 4), its configuration-modified flag cleared, ready for a handler's test.
class LoadedProgramFixture : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        p = &load();
        state::editor().Dati_Modificati = false;
    }

    void asTransmitter(int16_t family, int16_t model) { ::asTransmitter(*p, family, model); }

    Program *p = nullptr;
};
