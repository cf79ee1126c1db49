// The program's share of one core during a live measurement as the user runs it: the
// programming window on screen, Start in measure mode (the job window shows, and hides at the
// first value), Stop after the given time. The transmitter simulator runs as its own process
// and streams at the transmitter's rate, so the CPU counted here is the program's alone. The
// waits must block on the port and the event loop, and a pass paints only what changed.
//
// bench_measure [seconds [runs]]   (default 60 s, 5 runs; prints each run and the median)
#include "cpu_time.h"
#include "link/serial_link.h"
#include "platform/controls.h"
#include "program_window.h"
#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir folder;
    bench::SimulatorProcess transmitter;
    if (!folder.isValid() || !transmitter.start(folder.path(), QStringLiteral(TARVION_SIM)))
        return 1;
    platform::ScriptedDialogs *dialogs = nullptr;
    Program *window = bench::showProgramWindow(dialogs);
    if (!window)
        return 1;
    Program &p = *window;

    std::vector<double> shares;
    for (int run = 0; run < runs; ++run) {
        p.Modo->at(0)->setValue(true);
        QTimer::singleShot(int(seconds * 1000), [&p] { p.Command3_Click(); });
        QElapsedTimer wall;
        const double cpu0 = cpuSeconds();
        wall.start();
        p.Command1_Click();
        const double cpu = cpuSeconds() - cpu0;
        const double elapsed = wall.elapsed() / 1000.0;
        const bool stopped = p.Command1->isEnabled();
        shares.push_back(100.0 * cpu / elapsed);
        std::printf("measurement %.1f s at %.0f frames/s (%s, %zu boxes): cpu %.3f s = %.3f %% of one core\n", elapsed,
                    bench::transmitterRate, stopped ? "stopped by Stop" : "ended by a failure", dialogs->boxes().size(),
                    cpu, shares.back());
        if (!stopped)
            return 1;
    }
    std::sort(shares.begin(), shares.end());
    std::printf("measurement, window shown: median cpu %.3f %% of one core over %d runs (aim under 0.5 %%)\n",
                shares[shares.size() / 2], runs);
    ProgramForm().unload();
    MSComm1().setPortOpen(false);
    return 0;
}
