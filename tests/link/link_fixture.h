#pragma once
// A simulated transmitter on a real pseudo-terminal, linked into a temporary program folder as
// ports/com1 and opened as the program's port; message boxes answered from a script.
#include "link/device_reads.h"
#include "link/serial_link.h"
#include "link_ui/window_views.h"
#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/port_peer.h"
#include "platform/run_time_error.h"
#include "platform/scripted_dialogs.h"
#include "sim/transmitter_sim.h"
#include "state/state.h"
#include "support/transmitter_memory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// Lower bounds on pauses are best measured on the program's own writes (LinkTest::written),
// stamped on its thread as each write returns: a pause then lies wholly between two stamps.
// Where the simulator's arrival times are used, this much of transport and scheduling jitter
// (the simulator stamps frames on its own thread, which a busy machine may run late) is
// allowed for.
inline constexpr auto jitter = 25ms;
// A transaction's limit runs from before its command's write: on write stamps it may look
// shorter by the write's own duration.
inline constexpr auto writeAllowance = 5ms;

// One write of the program, stamped when the system had taken it.
struct Written {
    QByteArray bytes;
    sim::Clock::time_point at;
};

inline long long msBetween(sim::Clock::time_point from, sim::Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    return testsupport::bytesOf(values);
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state::resetAll();
        dialogs = new platform::ScriptedDialogs;
        platform::setDialogs(std::unique_ptr<platform::Dialogs>(dialogs));
        dialogs->onUnanswered = [](const QString &what) { ADD_FAILURE() << "unexpected box: " << what.toStdString(); };
        ASSERT_TRUE(folder.isValid());
        platform::setProgramFolder(folder.path());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ports")));
        QString error;
        ASSERT_TRUE(transmitter.start(&error)) << error.toStdString();
        ASSERT_TRUE(transmitter.linkAs(folder.filePath(QStringLiteral("ports/com1")), &error)) << error.toStdString();
        bar.setMax(26);
        bar.setMin(0.0001);
        bar.setValue(0.0001);
        setProgressBar(&bar);
        Apri_Porta(1, QStringLiteral("9600,N,8,1"));
        platform::setPortWriteTap([this](const QByteArray &b) { written.push_back({b, sim::Clock::now()}); });
    }

    void TearDown() override
    {
        platform::setPortWriteTap(nullptr);
        MSComm1().setPortOpen(false);
        setProgressBar(nullptr);
        transmitter.stop();
        platform::setDialogs(nullptr);
    }

    // Puts the transmitter into its memory-access mode, as the reads do first.
    void memoryMode()
    {
        const size_t before = transmitter.frames().size();
        MSComm1().Output(frames::PR);
        ASSERT_TRUE(transmitter.waitForFrames(before + 1, 2000));
        transmitter.clearFrames();
        written.clear();
    }

    std::vector<QByteArray> commandBytes() const { return testsupport::commandBytes(transmitter); }

    // The simulator logs on its own thread. Every write of the program is one frame, so once
    // the log holds as many frames as `written` it holds all the program has sent: a check of
    // the log after this sees the last frame, and nothing the program wrote can come later
    // (the program's thread is this one, and it is not running).
    bool allWritesLogged(int timeoutMs = 5000) const { return transmitter.waitForFrames(written.size(), timeoutMs); }

    // Waits until the program's port holds at least `count` received bytes: what the
    // simulator has sent is in the system's buffer, not still on its way through the line.
    bool inputWaiting(qsizetype count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return MSComm1().InBufferCount() >= count; }, timeoutMs);
    }

    QTemporaryDir folder;
    sim::TransmitterSim transmitter;
    std::vector<Written> written;
    platform::ScriptedDialogs *dialogs = nullptr;
    platform::ProgressBar bar;
};
