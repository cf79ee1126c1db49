#include "platform/attendi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace platform {

void Attendi(double seconds)
{
    if (!(seconds > 0))
        return;
    // A monotonic clock: the pause is an elapsed duration, unaffected by midnight or by
    // changes of the wall clock.
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(std::ceil(seconds * 1000.0));
    for (;;) {
        const qint64 left = total - clock.elapsed();
        if (left <= 0)
            return;
        // A nested loop that sleeps until the next event or the end of the pause; handlers
        // that run meanwhile may start pauses of their own.
        QEventLoop loop;
        QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace platform
