#pragma once
// Starting the transmitter simulator for a benchmark, linked as COM1 in the program folder.
// As its own process (the program's CPU is then the benchmark's alone), streaming at the
// transmitter's rate of 10 frames a second, or in this process on its own thread.
#include "platform/folders.h"
#include "sim/transmitter_sim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>
#include <cstdio>

namespace bench {

inline constexpr double transmitterRate = 10; // frames a second, as the transmitter streams

// Makes `folder` the program folder, with the ports folder the link goes into.
inline QString portLink(const QString &folder)
{
    platform::setProgramFolder(folder);
    platform::setCurrentFolder(folder);
    QDir(folder).mkdir(QStringLiteral("ports"));
    return QDir(folder).filePath(QStringLiteral("ports/com1"));
}

// The simulator as its own process, stopped when this goes.
class SimulatorProcess {
public:
    bool start(const QString &folder, const QString &program, double rate = transmitterRate)
    {
        const QString link = portLink(folder);
        process_.setProgram(program);
        process_.setArguments({QStringLiteral("--link"), link, QStringLiteral("--quiet"), QStringLiteral("--rate"),
                               QString::number(rate)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        QElapsedTimer waiting;
        waiting.start();
        while (!QFileInfo(link).isSymLink() && waiting.elapsed() < 5000)
            QThread::msleep(20);
        if (QFileInfo(link).isSymLink())
            return true;
        std::fprintf(stderr, "the simulator did not start (%s)\n", qPrintable(program));
        return false;
    }
    ~SimulatorProcess()
    {
        process_.terminate();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

// The simulator in this process, for benchmarks that count the frames it received.
inline bool startInProcess(sim::TransmitterSim &transmitter, const QString &folder)
{
    QString error;
    if (transmitter.start(&error) && transmitter.linkAs(portLink(folder), &error))
        return true;
    std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
    return false;
}

} // namespace bench
