#pragma once
// Port numbers (COM 1 to COM 33) to devices.
//
// When the program folder has a `ports` folder, port n is `ports/com<n>` there (a symbolic
// link to a device or a device node), whether it exists or not. Otherwise port n is the n-th
// serial device the system lists: USB adapters first (ttyUSB*, then ttyACM*), then the on-board
// ports (ttyS*) that have hardware behind them, each group in numeric order.
#include <QString>
#include <QStringList>

namespace platform {

inline constexpr int firstPortNumber = 1;
inline constexpr int lastPortNumber = 33;

// The device path of port `number`; empty when there is no such port.
QString serialPortDevice(int number);

// The serial devices of the system in port order, as /dev paths. `sysClassTty` is the sysfs
// folder that lists the terminals; `devFolder` the folder of the device nodes.
QStringList listSerialDevices(const QString &sysClassTty = QStringLiteral("/sys/class/tty"),
                              const QString &devFolder = QStringLiteral("/dev"));

} // namespace platform
