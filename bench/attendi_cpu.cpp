// How a pause measures against what it was asked for, and what it costs: Attendi must sleep
// between events, not spin, and a run of short pauses (a programming run writes one byte every
// 0.04 s) must not gain on each.
#include "cpu_time.h"
#include "platform/attendi.h"
#include "platform/controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

// `count` pauses of `seconds` each; prints wall time as a ratio to the pauses asked for.
void measure(const char *label, double seconds, int count)
{
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    for (int i = 0; i < count; ++i)
        platform::Attendi(seconds);
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const double floor = seconds * count;
    std::printf("%-34s wall/floor %.4f (%.3f s for %.3f s)  cpu %.2f %% of one core\n", label, elapsed / floor, elapsed,
                floor, 100.0 * cpu / elapsed);
}
} // namespace

int main(int argc, char **argv)
{
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    measure("idle pause 2 s", 2.0, 1);
    QTimer busy;
    busy.start(5); // like the main window's 5 ms timer during a read
    measure("pause 2 s, 5 ms timer running", 2.0, 1);
    busy.stop();
    measure("50 pauses of 0.04 s (write steps)", 0.04, 50);
    measure("10 pauses of 0.2 s", 0.2, 10);
    return 0;
}
