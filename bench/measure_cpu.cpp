// The program's share of one core during a live measurement: the waits must block on the port
// and the event loop, not spin. The transmitter simulator runs as its own process, so the CPU
// counted here is the program's alone. Prints the CPU time over the wall time of the run.
//
// bench_measure [seconds]   (default 60)
#include "cpu_time.h"
#include "link/measurement.h"
#include "link/serial_link.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/scripted_dialogs.h"
#include "state/state.h"
#include "state/windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {


} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("ports"))) {
        std::fprintf(stderr, "bench_measure: no temporary folder\n");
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
        std::fprintf(stderr, "bench_measure: the simulator did not start (%s)\n", TARVION_SIM);
        return 1;
    }

    platform::setProgramFolder(folder.path());
    platform::setCurrentFolder(folder.path());
    auto boxes = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs *dialogs = boxes.get();
    platform::setDialogs(std::move(boxes));

    platform::Label display, Label2, Label5, Label19, Label20;
    platform::ProgressBar bar;
    platform::Shape Spia, Allarme1, Allarme2;
    auto &w = state::programWindow();
    w.display = &display;
    w.Label2 = &Label2;
    w.Label5 = &Label5;
    w.Label19 = &Label19;
    w.Label20 = &Label20;
    w.ProgressBar1 = &bar;
    w.Spia = &Spia;
    w.Allarme1 = &Allarme1;
    w.Allarme2 = &Allarme2;
    state::editor().Unita_Display = QStringLiteral("  °C");
    state::codec().Indice_Cal_Uscita = 2;

    long passes = -1; // the clock is asked once at the start, then once a pass
    setMeasureClock([&passes] {
        ++passes;
        using namespace std::chrono;
        return int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    });

    Apri_Porta(1, QStringLiteral("9600,N,8,1"));
    QTimer::singleShot(int(seconds * 1000), [] { state::editor().Misura_In_Corso = false; });

    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    const int result = Ciclo_Misura();
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.elapsed() / 1000.0;

    MSComm1().setPortOpen(false);
    transmitter.terminate();
    transmitter.waitForFinished(3000);

    std::printf("measurement %.1f s (result %d, %ld passes, %zu boxes, last value \"%s\")\n",
                elapsed, result, passes, dialogs->boxes().size(), qPrintable(display.Caption()));
    std::printf("cpu %.3f s / wall %.3f s = %.5f of one core (%.2f %%; aim under 0.5 %%)\n", cpu,
                elapsed, cpu / elapsed, 100.0 * cpu / elapsed);
    return result == 1 ? 0 : 1;
}
