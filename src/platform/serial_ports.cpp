/*
 * Maps port numbers 1 to 33 to device paths. listSerialDevices reads the sysfs terminal folder in
 * three groups (ttyUSB, ttyACM, then ttyS with hardware behind it), sorts each group by its number
 * and turns the names into device paths. serialPortDevice checks the range, prefers the program
 * folder's `ports/com<n>`, and otherwise indexes that list from 1. With ttyUSB0, ttyACM0 and a
 * typed ttyS0 present, port 1 is /dev/ttyUSB0, port 3 is /dev/ttyS0 and port 4 is empty.
 */
#include "platform/serial_ports.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Names like ttyUSB12 in numeric order of their suffix (ttyUSB2 before ttyUSB10).
QStringList devicesOfGroup(const QDir &sys, const QString &prefix, bool needHardware)
{
    // The anchored pattern with the prefix escaped requires digits right after the prefix, so the
    // ttyS group does not pick up ttyUSB0.
    const QRegularExpression name('^' + QRegularExpression::escape(prefix) + "([0-9]+)$");
    std::vector<std::pair<long long, QString>> found;
    const QStringList entries = sys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const auto match = name.match(entry);
        if (!match.hasMatch())
            continue;
        if (needHardware) {
            // The 8250 driver lists every possible on-board port; only those whose UART type
            // is known (not 0) exist. Without a type file, a bound device is the evidence.
            QFile type(sys.filePath(entry + "/type"));
            if (type.open(QIODevice::ReadOnly)) {
                bool ok = false;
                const int uart = QString::fromLatin1(type.readAll()).trimmed().toInt(&ok);
                // A type that is not a number counts the same as type 0, and the port is skipped.
                if (!ok || uart == 0)
                    continue;
            } else if (!QFileInfo::exists(sys.filePath(entry + "/device"))) {
                continue;
            }
        }
        found.emplace_back(match.captured(1).toLongLong(), entry);
    }
    // Pairs sort by number first, which is what puts ttyUSB2 before ttyUSB10.
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto &item : found)
        names << item.second;
    return names;
}

} // namespace

QStringList listSerialDevices(const QString &sysClassTty, const QString &devFolder)
{
    const QDir sys(sysClassTty);
    QStringList names = devicesOfGroup(sys, QStringLiteral("ttyUSB"), false);
    names += devicesOfGroup(sys, QStringLiteral("ttyACM"), false);
    names += devicesOfGroup(sys, QStringLiteral("ttyS"), true);
    QStringList paths;
    for (const QString &n : std::as_const(names))
        paths << QDir(devFolder).filePath(n);
    return paths;
}

QString serialPortDevice(int number)
{
    // The range is checked first, so 0 or 34 give an empty path even when a `ports` folder exists.
    if (number < firstPortNumber || number > lastPortNumber)
        return QString();
    const QDir folder(programFolder());
    // Once the folder exists, the link path is returned without checking that the link itself
    // exists.
    if (QFileInfo(folder.filePath(QStringLiteral("ports"))).isDir())
        return folder.filePath(QStringLiteral("ports/com%1").arg(number));
    // The device list is read again on every call, so a plugged or unplugged adapter can shift
    // which device a number names.
    const QStringList devices = listSerialDevices();
    if (number > devices.size())
        return QString();
    // Port numbers count from 1 and the list from 0.
    return devices.at(number - 1);
}

} // namespace platform
