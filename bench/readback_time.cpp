// Measures the whole configuration read against its protocol floor: the fixed pauses of the
// serial link for the reads it makes (0.1 s after "SM" and after "PR" of each memory read,
// 0.1 s after each "$R", 0.1 s after the closing "$FPxx"), and the CPU the program's thread
// spends meanwhile. The transmitter is the simulator, on a pseudo-terminal, in its own thread.
#include "editor/program.h"
#include "link/device_reads.h"
#include "link/serial_link.h"
#include "platform/controls.h"
#include "simulator.h"
#include "state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    sim::TransmitterSim transmitter;
    if (!bench::startInProcess(transmitter, folder.path()))
        return 1;
    state::resetAll();
    // The load identifies the transmitter and makes its own first read.
    Program &p = ProgramForm().get();
    if (!state::link().Connesso) {
        std::fprintf(stderr, "the simulator did not answer\n");
        return 1;
    }
    transmitter.clearFrames();

    QElapsedTimer wall;
    const double cpu0 = threadCpuSeconds();
    wall.start();
    p.Leggi_Pgm();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const double cpu = threadCpuSeconds() - cpu0;

    int reads = 0, bytes = 0, releases = 0;
    for (const sim::Frame &f : transmitter.commands()) {
        if (f.bytes.startsWith("PR"))
            ++reads;
        else if (f.bytes.startsWith("$R"))
            ++bytes;
        else if (f.bytes.startsWith("$FP"))
            ++releases;
    }
    const double floor = 0.2 * reads + 0.1 * bytes + 0.1 * releases;
    std::printf("read-back: %d memory reads, %d bytes\n", reads, bytes);
    std::printf("wall %.3f s, protocol floor %.3f s: %.2f %% above the floor\n", elapsed, floor,
                100.0 * (elapsed / floor - 1));
    std::printf("program thread CPU %.3f s: %.3f %% of one core\n", cpu, 100.0 * cpu / elapsed);
    ProgramForm().unload();
    MSComm1().setPortOpen(false);
    transmitter.stop();
    return 0;
}
