#pragma once
// Run-time faults (overflow, bad conversion, invalid value, port errors) travel as exceptions,
// with their error numbers, to the nearest procedure that traps them.
#include <QString>
#include <stdexcept>

namespace platform {

enum ErrorNumber : int {
    errOverflow = 6,
    errSubscript = 9,
    errTypeMismatch = 13,
    errInvalidProperty = 380,
    errPortOpen = 8005,    // port already open / in use / not permitted
    errNoSuchPort = 8002,  // invalid port number: no such device
    errPortNotOpen = 8018, // operation needs an open port
};

class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const QString &description = QString())
        : std::runtime_error(description.isEmpty() ? ("error " + std::to_string(number)) : description.toStdString()),
          number_(number)
    {}
    int number() const { return number_; }

private:
    int number_;
};

} // namespace platform
