// tarvion-sim: the transmitter simulator on its own, for trying the program (or any serial
// terminal) without hardware. Prints the pseudo-terminal's path and runs until interrupted.
#include "sim/transmitter_sim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>

namespace {

// Keeps the bytes from '!' to '~' as they are, except the backslash, and writes every other byte
// as \x and two hex digits, so "PR\r" prints as PR\x0d. Escaping space and backslash too means
// every backslash in the output starts an escape, and no frame byte is hidden as blank space.
QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto b = uint8_t(c);
        if (b >= 0x21 && b < 0x7F && b != '\\')
            text += QChar(b);
        else
            text += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// Base 0 follows the C prefixes: "0x" means hex and a leading zero means octal, so "0x0A" and
// "012" both give 10. `value` is left as it was when the text is not a number or is outside
// 0..255.
bool parseByte(const QString &text, uint8_t &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 0);
    if (!ok || v < 0 || v > 255)
        return false;
    value = uint8_t(v);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Signals are taken by sigwait below; the simulator's thread must not receive them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // The mask is set before start() creates the simulator's thread, which inherits it. The
    // signals then stay pending for sigwait and do not kill the process while frames are being
    // answered.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvion-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Transmitter simulator on a pseudo-terminal. Prints the device path, answers the "
                       "program's frames until interrupted (Ctrl-C)."));
    parser.addHelpOption();
    // Each option's default is a string, so parser.value() returns it when the option is not given
    // and the parsing below handles every case the same way.
    const QCommandLineOption family({"f", "family"}, "Identification family (default 4).", "n", "4");
    const QCommandLineOption klass({"c", "class"}, "Identification class (default 10).", "n", "10");
    const QCommandLineOption variant("variant", "Identification variant (default 0).", "n", "0");
    const QCommandLineOption model("model", "Identification model code (default 0).", "n", "0");
    const QCommandLineOption load("load", "Load the 256-byte memory image from a file.", "file");
    const QCommandLineOption dump("dump", "Write the memory image to a file on exit.", "file");
    const QCommandLineOption value("value", "Value of the \"A\" stream, in converter counts (default 2100).", "counts",
                                   "2100");
    const QCommandLineOption status("status", "Trip status byte of the stream (class 10, default 0).", "byte", "0");
    const QCommandLineOption rate("rate", "Stream frames per second (default 5).", "hz", "5");
    const QCommandLineOption link("link", "Create this symbolic link to the device, e.g. build/ports/com1.", "path");
    const QCommandLineOption quiet({"q", "quiet"}, "Do not print the frames received.");
    parser.addOptions({family, klass, variant, model, load, dump, value, status, rate, link, quiet});
    parser.process(app);

    sim::Identity identity;
    if (!parseByte(parser.value(family), identity.family) || !parseByte(parser.value(klass), identity.klass)
        || !parseByte(parser.value(variant), identity.variant) || !parseByte(parser.value(model), identity.model)) {
        std::fprintf(stderr, "tarvion-sim: identity values are bytes 0..255\n");
        // Exit code 2 means bad arguments; 1 means a file, pseudo-terminal or link failed.
        return 2;
    }
    uint8_t statusByte = 0;
    bool okValue = false, okRate = false;
    const double streamValue = parser.value(value).toDouble(&okValue);
    const double streamRate = parser.value(rate).toDouble(&okRate);
    if (!parseByte(parser.value(status), statusByte) || !okValue || !okRate || streamRate <= 0) {
        std::fprintf(stderr, "tarvion-sim: bad --value, --rate or --status\n");
        return 2;
    }

    // Memory starts as the default image; --load replaces it before the thread starts.
    sim::TransmitterSim transmitter(identity);
    QString error;
    if (parser.isSet(load) && !transmitter.loadMemory(parser.value(load), &error)) {
        std::fprintf(stderr, "tarvion-sim: %s\n", qPrintable(error));
        return 1;
    }
    transmitter.setStreamValue(streamValue);
    transmitter.setStreamStatus(statusByte);
    transmitter.setStreamRate(streamRate);

    // Serialises the frame printing on the simulator's thread with the device-path lines printed
    // on this thread.
    std::mutex printing;
    if (!parser.isSet(quiet)) {
        // The callback is assigned before start(), so the thread sees it from its first frame on.
        transmitter.onFrame = [&printing](const sim::Frame &frame) {
            // Indexed by Frame::Kind, whose values are in the order Command, Malformed, Noise.
            static const char *kinds[] = {"frame", "malformed", "noise"};
            std::lock_guard lock(printing);
            std::printf("%s %-9s %s%s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                        kinds[frame.kind], qPrintable(printable(frame.bytes)),
                        frame.kind == sim::Frame::Command && !frame.acted ? "  (ignored)" : "");
            std::fflush(stdout);
        };
    }

    if (!transmitter.start(&error)) {
        std::fprintf(stderr, "tarvion-sim: %s\n", qPrintable(error));
        return 1;
    }
    // The link is made after start(), once the device path exists.
    if (parser.isSet(link) && !transmitter.linkAs(parser.value(link), &error)) {
        std::fprintf(stderr, "tarvion-sim: %s\n", qPrintable(error));
        return 1;
    }
    {
        std::lock_guard lock(printing);
        std::printf("%s\n", qPrintable(transmitter.devicePath()));
        if (parser.isSet(link))
            std::printf("linked as %s\n", qPrintable(parser.value(link)));
        std::fflush(stdout);
    }

    int received = 0;
    // Blocks until one of the three masked signals arrives; `received` is not used afterwards.
    sigwait(&stopSignals, &received);
    // The simulator is stopped before the dump, so no later "$W" can change the memory image being
    // written.
    transmitter.stop();
    if (parser.isSet(dump) && !transmitter.dumpMemory(parser.value(dump), &error)) {
        std::fprintf(stderr, "tarvion-sim: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
