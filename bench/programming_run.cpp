// A whole programming run against the simulator run as its own process: its wall time against
// the floor its fixed pauses set (0.1 s after "PR", 0.04 s after each "$W", 0.1 s after each of
// the two "$FPxx", plus the reads it makes), and the program's CPU time during it.
//
// The reads' share of the floor is measured by running the identity check and the calibration
// read once on their own before the run.
#include "cpu_time.h"
#include "link/programming_run.h"
#include "link/serial_link.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/scripted_dialogs.h"
#include "state/state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// The simulator is another process: this is the program alone.

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("ports"))) {
        std::fprintf(stderr, "bench_program: no temporary folder\n");
        return 1;
    }
    const QString link = folder.filePath(QStringLiteral("ports/com1"));
    QProcess transmitter;
    transmitter.setProgram(QStringLiteral(TARVION_SIM));
    transmitter.setArguments({QStringLiteral("--link"), link, QStringLiteral("--quiet")});
    transmitter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    transmitter.start();
    QElapsedTimer waiting;
    waiting.start();
    while (!QFileInfo(link).isSymLink() && waiting.elapsed() < 5000)
        QThread::msleep(20);
    if (!QFileInfo(link).isSymLink()) {
        std::fprintf(stderr, "bench_program: the simulator did not start (%s)\n", TARVION_SIM);
        return 1;
    }

    platform::setProgramFolder(folder.path());
    auto boxes = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs *dialogs = boxes.get();
    platform::setDialogs(std::move(boxes));
    Apri_Porta(1, QStringLiteral("9600,N,8,1"));

    // The simulator's factory transmitter: family 4, class 10, type K 0..1200 degrees C.
    auto &ed = state::editor();
    ed.Famiglia_Disp = 4;
    ed.Classe_Disp = 10;
    ProgrammingWindowInputs window;
    window.offsetCjcText = QStringLiteral("0");
    window.dampingText = QStringLiteral("0");
    window.linearVisible = true;
    window.linearOn = true;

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
    const double cpu0 = cpuSeconds();
    wall.restart();
    const int16_t result =
        Programma_Dispositivo(code, flags, upper, lower, outUpper, outLower, outCode, outType, window);
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;

    MSComm1().setPortOpen(false);
    transmitter.terminate();
    transmitter.waitForFinished(3000);

    const auto &plan = lastProgrammingPlan();
    if (result != runDone || !plan || plan->error) {
        std::fprintf(stderr, "bench_program: the run did not write (result %d, %zu boxes)\n", result,
                     dialogs->boxes().size());
        return 1;
    }
    const size_t writes = plan->writes.size();
    const double floor = reads + 0.1 + 0.04 * double(writes) + 0.2;
    std::printf("programming run: %zu \"$W\" frames, reads %.3f s\n", writes, reads);
    std::printf("wall %.3f s / floor %.3f s = %.4f (%.2f %% over; aim within 1 %%)\n", elapsed, floor,
                elapsed / floor, 100.0 * (elapsed / floor - 1));
    std::printf("cpu %.3f s / wall %.3f s = %.5f of one core (%.2f %%; aim under 0.5 %%)\n", cpu, elapsed,
                cpu / elapsed, 100.0 * cpu / elapsed);
    return 0;
}
