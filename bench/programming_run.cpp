// A whole programming run as the user sees it: the programming window and the job window on
// screen, the job window animating, against the simulator run as its own process. Prints the
// run's wall time against the floor its fixed pauses set (0.1 s after "PR", 0.04 s after each
// "$W", 0.1 s after each of the two "$FPxx", plus the reads it makes), and the program's CPU.
//
// The reads' share of the floor is measured by running the identity check and the calibration
// read once on their own before each run.
//
// bench_program [runs]   (default 5; prints each run and the medians)
#include "link/programming_run.h"
#include "cpu_time.h"
#include "link/serial_link.h"
#include "link_ui/video.h"
#include "platform/port_peer.h"
#include "program_window.h"
#include "simulator.h"
#include "state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir folder;
    bench::SimulatorProcess transmitter;
    if (!folder.isValid() || !transmitter.start(folder.path(), QStringLiteral(TARVION_SIM)))
        return 1;
    platform::ScriptedDialogs *dialogs = nullptr;
    if (!bench::showProgramWindow(dialogs))
        return 1;
    // The job window on screen with its animation; the run is called here, not by its timer.
    Video &video = VideoForm().get();
    video.Timer2->setEnabled(false);
    video.Show();
    QCoreApplication::processEvents();

    // The simulator's factory transmitter: family 4, class 10, type K 0..1200 degrees C.
    auto &ed = state::editor();
    ed.Famiglia_Disp = 4;
    ed.Classe_Disp = 10;
    ProgrammingWindowInputs window;
    window.offsetCjcText = QStringLiteral("0");
    window.dampingText = QStringLiteral("0");
    window.linearVisible = true;
    window.linearOn = true;

    std::vector<double> ratios, shares;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer wall;
        wall.start();
        const bool same = Verifica_Identita();
        const CalibrazioneLetta cal = Leggi_Calibrazione(2);
        const double reads = wall.elapsed() / 1000.0;
        if (!same || !cal.ok) {
            std::fprintf(stderr, "bench_program: the reads failed\n");
            return 1;
        }

        int16_t code = 1, flags = 0x83, outType = 0;
        float upper = 1200, lower = 0, outUpper = 20, outLower = 4;
        uint8_t outCode = 2;
        size_t writes = 0;
        platform::setPortWriteTap([&writes](const QByteArray &bytes) { writes += bytes.startsWith("$W"); });
        const double cpu0 = cpuSeconds();
        wall.restart();
        const int16_t result =
            Programma_Dispositivo(code, flags, upper, lower, outUpper, outLower, outCode, outType, window);
        const double elapsed = wall.elapsed() / 1000.0;
        const double cpu = cpuSeconds() - cpu0;

        platform::setPortWriteTap(nullptr);
        if (result != runDone || writes == 0 || !dialogs->boxes().empty()) {
            std::fprintf(stderr, "bench_program: the run did not write (result %d, %zu boxes)\n", result,
                         dialogs->boxes().size());
            return 1;
        }
        const double floor = reads + 0.1 + 0.04 * double(writes) + 0.2;
        ratios.push_back(elapsed / floor);
        shares.push_back(100.0 * cpu / elapsed);
        std::printf("programming run: %zu \"$W\" frames, reads %.3f s, wall %.3f s / floor %.3f s = %.4f, "
                    "cpu %.3f s = %.3f %% of one core\n",
                    writes, reads, elapsed, floor, ratios.back(), cpu, shares.back());
    }
    std::printf("programming run, windows shown: median wall/floor %.4f (%.2f %% over; aim within 1 %%)\n",
                median(ratios), 100.0 * (median(ratios) - 1));
    std::printf("programming run, windows shown: median cpu %.3f %% of one core over %d runs (aim under 0.5 %%)\n",
                median(shares), runs);
    VideoForm().unload();
    ProgramForm().unload();
    MSComm1().setPortOpen(false);
    return 0;
}
