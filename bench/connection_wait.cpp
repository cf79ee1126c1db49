// What the connection test's wait for a first byte costs: against a silent transmitter it waits
// its whole 5 s, and should sleep on the port and the window events meanwhile, as a pause does.
#include "cpu_time.h"
#include "link/serial_link.h"
#include "link_ui/connection_test.h"
#include "platform/controls.h"
#include "platform/scripted_dialogs.h"
#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    sim::TransmitterSim transmitter;
    transmitter.setSilent(true);
    if (!bench::startInProcess(transmitter, folder.path()))
        return 1;
    auto *dialogs = new platform::ScriptedDialogs;
    dialogs->answer(platform::AnswerCancel);
    platform::setDialogs(std::unique_ptr<platform::Dialogs>(dialogs));
    Apri_Porta(1, QStringLiteral("9600,n,8,1"));

    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    TentConnForm().get().ShowModal();
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    std::printf("%-34s wall/floor %.4f (%.3f s for 5.000 s)  cpu %.2f %% of one core\n",
                "connection test, silent device", elapsed / 5.0, elapsed, 100.0 * cpu / elapsed);
    MSComm1().setPortOpen(false);
    transmitter.stop();
    return 0;
}
