// The protocol side on its own: an executable that links the link library and Qt Core, and
// nothing of the windows. It links only if no object of the link, or of a layer below it, needs
// a widget; run, it shows that the message box the procedures ask for reaches whatever the
// window layer installed, and fails loudly when nothing is installed.
#include "link/calibration_reads.h"
#include "link/device_reads.h"
#include "link/measurement.h"
#include "link/programming_run.h"
#include "link/serial_link.h"
#include "link/serial_number.h"
#include "link/temperature.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

struct CountingBoxes : platform::MessageBoxes {
    int shown = 0;
    int lastStyle = -1;
    int msgBox(const QString &, int style, const QString &) override
    {
        ++shown;
        lastStyle = style;
        return platform::AnswerOk;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    // Every procedure of the link is linked in, not only those called below.
    const void *procedures[] = {
        reinterpret_cast<const void *>(&Ciclo_Misura),          reinterpret_cast<const void *>(&Leggi_Seriale),
        reinterpret_cast<const void *>(&Programma_Dispositivo), reinterpret_cast<const void *>(&Leggi_Taratura),
        reinterpret_cast<const void *>(&Leggi_EERAM),           reinterpret_cast<const void *>(&Apri_Porta)};
    for (const void *p : procedures)
        check(p != nullptr, "a link procedure is linked in");

    check(Cent_Fahr(100.0) == 212.0f, "100 degrees Celsius are 212 Fahrenheit");

    bool stopped = false;
    try {
        warnCommunicationLost();
    } catch (const std::logic_error &) {
        stopped = true;
    }
    check(stopped, "a box with nothing installed stops the caller");

    CountingBoxes boxes;
    platform::setMessageBoxes(&boxes);
    warnCommunicationLost();
    platform::setMessageBoxes(nullptr);
    check(boxes.shown == 1, "the box reaches the installed boxes");
    check((boxes.lastStyle & platform::IconCritical) == platform::IconCritical, "the lost-link box is critical");

    return failures == 0 ? 0 : 1;
}
