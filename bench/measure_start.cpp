// How much later than its pause the program writes each frame of a measurement's start, as the
// user runs it: the programming window on screen, Start in measure mode (the job window shows,
// animates and hides at the first value), Stop once the value is shown. The frames are stamped
// at the program's write calls; each gap to the next frame, less the pause that follows the
// frame, is that pause's stretch. Nothing in a pause may wait on the display, so the stretch
// stays a few milliseconds also when the display server is slow to answer. To see that, run it
// on a real display server kept busy, e.g. under Xvfb with a screen grab in a loop:
//
//   Xvfb :7 & (while :; do xwd -root -silent -display :7 >/dev/null; done) &
//   DISPLAY=:7 QT_QPA_PLATFORM=xcb build-bench/bench/bench_measure_start 8
//
// bench_measure_start [runs]   (default 8; prints each run's largest stretch and the worst)
#include "link/serial_link.h"
#include "platform/controls.h"
#include "platform/port_peer.h"
#include "program_window.h"
#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Stamp {
    QByteArray frame;
    double at = 0; // seconds
};

// "SM", "PR", "MI", "$V", "$R" or "$F".
QByteArray nameOf(const QByteArray &frame)
{
    return frame.left(2);
}

// The pause that follows a frame of the start: 0.2 s after the "SM" and "PR" of the
// identification read, 0.1 s after everything else (a transaction's replies arrive within its
// own 0.1 s pause).
double pauseAfter(const std::vector<Stamp> &stamps, size_t i)
{
    const QByteArray name = nameOf(stamps[i].frame);
    if (name == "SM" || name == "PR") {
        for (size_t j = i + 1; j < stamps.size(); ++j) {
            const QByteArray next = nameOf(stamps[j].frame);
            if (next == "SM" || next == "PR")
                continue;
            return next == "$V" ? 0.2 : 0.1;
        }
    }
    return 0.1;
}

} // namespace

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;

    QTemporaryDir folder;
    bench::SimulatorProcess transmitter;
    if (!folder.isValid() || !transmitter.start(folder.path(), QStringLiteral(TARVION_SIM)))
        return 1;
    platform::ScriptedDialogs *dialogs = nullptr;
    Program *window = bench::showProgramWindow(dialogs);
    if (!window)
        return 1;
    Program &p = *window;
    std::printf("display: %s\n", qPrintable(QGuiApplication::platformName()));

    std::vector<double> worst;
    for (int run = 0; run < runs; ++run) {
        std::vector<Stamp> stamps;
        QElapsedTimer clock;
        clock.start();
        platform::setPortWriteTap([&](const QByteArray &bytes) {
            stamps.push_back({bytes, clock.nsecsElapsed() / 1e9});
        });
        // Stop a moment after the first value is shown, as a user would.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (p.Command3->isEnabled()) {
                watch.stop();
                QTimer::singleShot(300, [&p] { p.Command3_Click(); });
            }
        });
        watch.start();
        p.Modo->at(0)->setValue(true);
        p.Command1_Click();
        watch.stop();
        platform::setPortWriteTap(nullptr);
        if (!p.Command1->isEnabled()) {
            std::fprintf(stderr, "bench_measure_start: the measurement ended by a failure\n");
            return 1;
        }
        // The start's frames run up to "MI"; the "SM" of Stop comes after the shown value.
        size_t last = 0;
        while (last < stamps.size() && !stamps[last].frame.startsWith("MI"))
            ++last;
        double largest = 0;
        QByteArray after;
        for (size_t i = 0; i + 1 <= last && i + 1 < stamps.size(); ++i) {
            const double stretch = stamps[i + 1].at - stamps[i].at - pauseAfter(stamps, i);
            if (stretch > largest) {
                largest = stretch;
                after = nameOf(stamps[i].frame) + " #" + QByteArray::number(qulonglong(i + 1));
            }
        }
        worst.push_back(largest);
        std::printf("measurement start %d: %zu frames up to \"MI\", largest stretch %.4f s (after %s)\n", run + 1,
                    last + 1, largest, after.constData());
    }
    std::printf("measurement start: largest pause stretch per run:");
    for (double w : worst)
        std::printf(" %.3f", w);
    std::printf(" s; worst %.4f s\n", *std::max_element(worst.begin(), worst.end()));
    ProgramForm().unload();
    MSComm1().setPortOpen(false);
    return 0;
}
