// Measures how much CPU a pause costs: Attendi must sleep between events, not spin.
// Prints wall and CPU time of a few pauses, with and without a busy timer around.
#include "platform/attendi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void measure(const char *label, double seconds)
{
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    platform::Attendi(seconds);
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("%-28s wall %.3f s  cpu %.3f s  (%.1f %% of one core)\n", label, elapsed, cpu,
                100.0 * cpu / elapsed);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    measure("idle pause 2 s", 2.0);
    QTimer busy;
    busy.start(5); // like the main window's 5 ms timer during a read
    measure("pause 2 s, 5 ms timer", 2.0);
    for (int i = 0; i < 5; ++i)
        measure("pause 0.04 s (write step)", 0.04);
    return 0;
}
