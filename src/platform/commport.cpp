#include "platform/commport.h"

#include "platform/port_peer.h"
#include "platform/run_time_error.h"
#include "platform/serial_ports.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Long enough for any frame at the slowest baud rate; a write that takes longer is stuck.
int writeTimeoutMs(qint64 pending, qint32 baud)
{
    const qint64 bitsPerByte = 10;
    const qint64 lineMs = baud > 0 ? pending * bitsPerByte * 1000 / baud : 0;
    return int(2000 + lineMs);
}

std::map<int16_t, PortPeer *> &peers()
{
    static std::map<int16_t, PortPeer *> installed;
    return installed;
}

PortWriteTap &writeTap()
{
    static PortWriteTap tap;
    return tap;
}

} // namespace

void setPortPeer(int16_t number, PortPeer *peer)
{
    if (peer)
        peers()[number] = peer;
    else
        peers().erase(number);
}

PortPeer *portPeer(int16_t number)
{
    const auto found = peers().find(number);
    return found == peers().end() ? nullptr : found->second;
}

void setPortWriteTap(PortWriteTap tap)
{
    writeTap() = std::move(tap);
}

CommPort::CommPort()
{
    // A device that goes away while the port's read watcher is on is reported here. Left open,
    // the port would keep reporting it at every turn of the loop and spin the CPU; closed, the
    // next operation fails to its caller.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError error) {
        if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && port_.isOpen())
            port_.close();
    });
}

CommPort::~CommPort()
{
    if (port_.isOpen())
        port_.close();
}

bool CommPort::PortOpen()
{
    if (peer_)
        return true;
    if (!port_.isOpen())
        return false;
    // With the read watcher off nothing notices a device that went away between exchanges;
    // the system still marks the line as hung up, and asking costs one call.
    pollfd line{};
    line.fd = int(port_.handle());
    if (::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        port_.close();
        port_.clearError();
        return false;
    }
    return true;
}

void CommPort::setPortNumber(int16_t number)
{
    if (PortOpen())
        throw RunTimeError(errPortOpen, QStringLiteral("Port already open"));
    number_ = number;
}

bool CommPort::parseSettings(const QString &text, Line &line)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    Line parsed;
    parsed.baud = baud;

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == "N")
        parsed.parity = QSerialPort::NoParity;
    else if (parity == "E")
        parsed.parity = QSerialPort::EvenParity;
    else if (parity == "O")
        parsed.parity = QSerialPort::OddParity;
    else if (parity == "M")
        parsed.parity = QSerialPort::MarkParity;
    else if (parity == "S")
        parsed.parity = QSerialPort::SpaceParity;
    else
        return false;

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    parsed.dataBits = QSerialPort::DataBits(bits);

    const QString stop = parts[3].trimmed();
    if (stop == "1")
        parsed.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5")
        parsed.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2")
        parsed.stopBits = QSerialPort::TwoStop;
    else
        return false;

    line = parsed;
    return true;
}

void CommPort::setSettings(const QString &settings)
{
    Line line;
    if (!parseSettings(settings, line))
        throw RunTimeError(errInvalidProperty, QStringLiteral("Invalid port settings: ") + settings);
    settings_ = settings;
    line_ = line;
    if (port_.isOpen())
        applyLine();
}

void CommPort::setInBufferSize(int size)
{
    if (size < 0)
        throw RunTimeError(errInvalidProperty, QStringLiteral("Invalid buffer size"));
    inBufferSize_ = size;
    port_.setReadBufferSize(size);
}

void CommPort::setOutBufferSize(int size)
{
    if (size < 0)
        throw RunTimeError(errInvalidProperty, QStringLiteral("Invalid buffer size"));
    // Writes go straight to the system, which does its own buffering; the size is kept only
    // as the control's property.
    outBufferSize_ = size;
}

void CommPort::applyLine()
{
    const bool ok = port_.setBaudRate(line_.baud) && port_.setParity(line_.parity) && port_.setDataBits(line_.dataBits)
                    && port_.setStopBits(line_.stopBits) && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        const QString text = port_.errorString();
        port_.clearError();
        throw RunTimeError(errCommSetState, text);
    }
}

void CommPort::setPortOpen(bool open)
{
    if (!open) {
        peer_ = nullptr;
        peerInput_.clear();
        if (port_.isOpen())
            port_.close();
        port_.clearError();
        return;
    }
    if (PortOpen())
        throw RunTimeError(errPortOpen, QStringLiteral("Port already open"));
    if (PortPeer *peer = portPeer(number_)) {
        peer_ = peer;
        device_ = QStringLiteral("peer:com%1").arg(number_);
        return;
    }

    const QString device = serialPortDevice(number_);
    // A ports/com<n> link to nothing, or a number past the listed devices: no such port.
    if (device.isEmpty() || !QFileInfo::exists(device))
        throw RunTimeError(errNoSuchPort, QStringLiteral("Invalid port number"));

    port_.clearError();
    port_.setPortName(device);
    port_.setReadBufferSize(inBufferSize_);
    // Settings given before opening are applied by open itself.
    port_.setBaudRate(line_.baud);
    port_.setParity(line_.parity);
    port_.setDataBits(line_.dataBits);
    port_.setStopBits(line_.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = port_.error();
        const QString text = port_.errorString();
        port_.clearError();
        switch (error) {
        case QSerialPort::DeviceNotFoundError: throw RunTimeError(errNoSuchPort, text);
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError: throw RunTimeError(errPortOpen, text);
        case QSerialPort::UnsupportedOperationError: throw RunTimeError(errCommSetState, text);
        default: throw RunTimeError(errCommDeviceUnavailable, text);
        }
    }
    device_ = device;
    try {
        applyLine();
    } catch (...) {
        port_.close();
        throw;
    }
    applyInputWatch();
}

void CommPort::requireOpen() const
{
    if (!peer_ && !port_.isOpen())
        throw RunTimeError(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
}

void CommPort::checkError(int number)
{
    const QSerialPort::SerialPortError error = port_.error();
    if (error == QSerialPort::NoError)
        return;
    if (error == QSerialPort::TimeoutError) {
        port_.clearError();
        return;
    }
    const QString text = port_.errorString();
    port_.clearError();
    // A failed read or write means the device went away (unplugged, or the other end of a
    // pseudo-terminal closed; the system reports that as an error or as an end of file). The
    // port is closed so that later operations fail alike and opening it again starts afresh.
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    throw RunTimeError(number, text);
}

void CommPort::pullPending()
{
    // Takes whatever the system holds for us, without waiting.
    port_.waitForReadyRead(0);
    checkError(errCommRead);
}

void CommPort::applyInputWatch()
{
    // Bytes are taken from the system only when a caller asks for them. Qt's serial port also
    // watches the line from the event loop and reads whatever arrives, so every reply would wake
    // the program in the middle of the pause before its read. Unless a caller wants that, the
    // watcher is switched off after opening and after each read: Qt's reads switch it on again.
    for (QSocketNotifier *watcher : port_.findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly)) {
        if (watcher->type() == QSocketNotifier::Read && watcher->isEnabled() != watchInput_)
            watcher->setEnabled(watchInput_);
    }
}

void CommPort::setWatchInput(bool on)
{
    watchInput_ = on;
    if (port_.isOpen())
        applyInputWatch();
}

void CommPort::Output(const QByteArray &bytes)
{
    requireOpen();
    if (peer_) {
        if (!bytes.isEmpty()) {
            peer_->written(bytes);
            if (const PortWriteTap &tap = writeTap())
                tap(bytes);
        }
        return;
    }
    checkError(errCommWrite);
    if (bytes.isEmpty())
        return;
    // Written to the system directly: Qt's port would queue the bytes and switch a write
    // watcher on and off in the event loop for every frame, which wakes the loop twice.
    const int fd = int(port_.handle());
    const char *next = bytes.constData();
    qint64 left = bytes.size();
    QElapsedTimer waited;
    waited.start();
    const int limitMs = writeTimeoutMs(left, line_.baud);
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written > 0) {
            next += written;
            left -= written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            writeFailed(QString::fromLocal8Bit(std::strerror(errno)));
        // The system's buffer is full: wait until it takes more, within the limit.
        const qint64 remaining = limitMs - waited.elapsed();
        pollfd line{};
        line.fd = fd;
        line.events = POLLOUT;
        const int ready = remaining > 0 ? ::poll(&line, 1, int(remaining)) : 0;
        if (ready == 0)
            throw RunTimeError(errCommWrite, QStringLiteral("Write timed out"));
        if (ready < 0 && errno != EINTR)
            writeFailed(QString::fromLocal8Bit(std::strerror(errno)));
        if (ready > 0 && (line.revents & (POLLERR | POLLHUP | POLLNVAL)))
            writeFailed(QStringLiteral("The device is gone"));
    }
    if (const PortWriteTap &tap = writeTap())
        tap(bytes);
}

void CommPort::writeFailed(const QString &reason)
{
    // As for a failed read: the device went away, and the port is closed so that later
    // operations fail alike and opening it again starts afresh.
    port_.close();
    port_.clearError();
    throw RunTimeError(errCommWrite, reason);
}

QByteArray CommPort::Input()
{
    requireOpen();
    if (peer_) {
        peerInput_ += peer_->arrived();
        return std::exchange(peerInput_, QByteArray());
    }
    pullPending();
    const QByteArray bytes = port_.readAll();
    applyInputWatch();
    return bytes;
}

int CommPort::InBufferCount()
{
    requireOpen();
    if (peer_) {
        peerInput_ += peer_->arrived();
        return int(peerInput_.size());
    }
    pullPending();
    applyInputWatch();
    return int(port_.bytesAvailable());
}

void CommPort::setInBufferCount(int count)
{
    if (count != 0)
        throw RunTimeError(errInvalidProperty, QStringLiteral("Only 0 discards the received bytes"));
    discardInput();
}

void CommPort::discardInput()
{
    requireOpen();
    if (peer_) {
        peer_->arrived();
        peerInput_.clear();
        return;
    }
    checkError(errCommRead);
    if (!port_.clear(QSerialPort::Input))
        checkError(errCommRead);
    // Qt keeps its own copy of bytes read earlier; clear() drops that too.
}

bool CommPort::waitForInput(int msecs)
{
    requireOpen();
    if (peer_) {
        peerInput_ += peer_->arrived();
        if (peerInput_.isEmpty()) {
            peer_->waitForInput(std::max(0, msecs));
            peerInput_ += peer_->arrived();
        }
        return !peerInput_.isEmpty();
    }
    if (port_.bytesAvailable() > 0)
        return true;
    if (msecs < 0)
        msecs = 0;
    if (!port_.waitForReadyRead(msecs))
        checkError(errCommRead);
    applyInputWatch();
    return port_.bytesAvailable() > 0;
}

} // namespace platform
