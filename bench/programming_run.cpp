// A whole programming run as the user sees it: the programming window and the job window on
// screen, the job window animating, against the simulator run as its own process. Prints the
// run's wall time against the floor its fixed pauses set (0.1 s after "PR", 0.04 s after each
// "$W", 0.1 s after each of the two "$FPxx", plus the reads it makes), and the program's CPU.
//
// The reads' share of the floor is measured by running the identity check and the calibration
// read once on their own before each run.
//
// Then whole jobs as the user starts them (Start in programming mode: the job window, the run,
// the read-back into the window), with the program's resident memory after each: a job keeps
// nothing, so it stays flat.
//
// bench_program [runs [jobs]]   (default 5 runs, 50 jobs; prints each and the medians)
#include "link/programming_run.h"
#include "cpu_time.h"
#include "link/serial_link.h"
#include "link_ui/video.h"
#include "platform/controls.h"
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
#include <unistd.h>
#include <vector>

namespace {
// Resident memory of this process, in kB.
double residentKb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int jobs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 50;

    QTemporaryDir folder;
    bench::SimulatorProcess transmitter;
    if (!folder.isValid() || !transmitter.start(folder.path(), QStringLiteral(TARVION_SIM)))
        return 1;
    platform::ScriptedDialogs *dialogs = nullptr;
    Program *program = bench::showProgramWindow(dialogs);
    if (!program)
        return 1;
    // The job window on screen with its animation; the run is called here, not by its timer.
    Video &video = VideoForm().get();
    video.Timer2->setEnabled(false);
    video.Show();
    QCoreApplication::processEvents();

    // The simulator's factory transmitter: family 4, class 10, type K 0..1200 degrees C.
    auto &ed = state::editor();
    ed.id.Famiglia_Disp = 4;
    ed.id.Classe_Disp = 10;
    ProgrammingWindowInputs window;
    window.offsetCjcText = QStringLiteral("0");
    window.dampingText = QStringLiteral("0");
    window.linearVisible = true;
    window.linearOn = true;

    std::vector<double> ratios, shares;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer wall;
        wall.start();
        const bool same = checkIdentity();
        const CalibrationRead cal = readCalibrationForRun(2);
        const double reads = wall.elapsed() / 1000.0;
        if (!same || !cal.ok) {
            std::fprintf(stderr, "bench_program: the reads failed\n");
            return 1;
        }

        const ProgrammingArguments args{1, 0x83, 1200, 0, 20, 4, 2, 0};
        size_t writes = 0;
        platform::setPortWriteTap([&writes](const QByteArray &bytes) { writes += bytes.startsWith("$W"); });
        const double cpu0 = cpuSeconds();
        wall.restart();
        const int16_t result = Programma_Dispositivo(args, window).result;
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
    QCoreApplication::processEvents();

    std::vector<double> resident;
    program->Modo->at(1)->setValue(true);
    for (int job = 0; job < jobs; ++job) {
        program->Command1_Click();
        // The job window goes when the job ends; what it leaves behind is gone by the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const JobOutcome &outcome = lastJobOutcome();
        if (outcome.result != runDone || !outcome.readBack) {
            std::fprintf(stderr, "bench_program: job %d did not run to its read-back (result %d)\n", job + 1,
                         outcome.result);
            return 1;
        }
        // The scripted boxes are the benchmark's records, not the program's: none may come up.
        if (!dialogs->boxes().empty()) {
            std::fprintf(stderr, "bench_program: job %d showed a box: %s\n", job + 1,
                         qPrintable(dialogs->boxes().front().text));
            return 1;
        }
        resident.push_back(residentKb());
        std::printf("programming job %d: resident %.0f kB\n", job + 1, resident.back());
    }
    if (resident.size() > 3) {
        // The first jobs fill the caches that every job uses; growth counts from the third on.
        const size_t from = 2;
        std::printf("programming jobs, windows shown: resident %.0f kB after job %zu, %.0f kB after job %zu: "
                    "%+.1f kB a job (aim 0)\n",
                    resident[from], from + 1, resident.back(), resident.size(),
                    (resident.back() - resident[from]) / double(resident.size() - 1 - from));
    }
    ProgramForm().unload();
    MSComm1().setPortOpen(false);
    return 0;
}
