#pragma once
// The serial port as the link drives it, on QSerialPort: a numbered port, a settings text such
// as "9600,N,8,1", buffer sizes, an open flag, and polled output and input of raw bytes.
//
// Always raw 8-bit, no flow control: every byte 0..255 goes out and comes back unchanged (NUL,
// CR, XON/XOFF included). Text never passes through an encoding here; frames are QByteArray.
//
// Failures throw RunTimeError: 8002 when the port has no device, 8005 when the device is in use or
// not permitted, 8018 for an operation that needs an open port, 380 for bad settings, and the
// codes below for the rest. A read or write that fails (the device went away) closes the port,
// so later operations fail with 8018 until it is opened again; a device that goes away between
// operations closes it likewise.
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <cstdint>

namespace platform {

class PortPeer;

enum CommErrorNumber : int {
    errCommDeviceUnavailable = 8010, // the device exists but cannot be used as a serial port
    errCommSetState = 8015,          // the line settings could not be applied
    errCommRead = 8020,              // reading from the device failed (or it went away)
    errCommWrite = 8021,             // writing to the device failed (or it went away)
};

class CommPort {
public:
    CommPort();
    ~CommPort();
    CommPort(const CommPort &) = delete;
    CommPort &operator=(const CommPort &) = delete;

    // Port number (COM n); changing it while the port is open fails with 8005.
    int16_t portNumber() const { return number_; }
    void setPortNumber(int16_t number);

    // "baud,parity,data,stop", parity N/E/O/M/S in either case. Bad text fails with 380 and
    // leaves the settings unchanged; on an open port the new settings apply at once.
    QString Settings() const { return settings_; }
    void setSettings(const QString &settings);

    int InBufferSize() const { return inBufferSize_; }
    void setInBufferSize(int size);
    int OutBufferSize() const { return outBufferSize_; }
    void setOutBufferSize(int size);

    // False also once the device has gone away (unplugged, the other end closed): the port is
    // then closed, so that opening it again starts afresh.
    bool PortOpen();
    // true opens the device of the port number (see serial_ports.h); false closes the port
    // (closing a closed port does nothing).
    void setPortOpen(bool open);

    // Writes the bytes and returns once the system has taken them.
    void Output(const QByteArray &bytes);
    // Everything received so far, removed from the receive buffer.
    QByteArray Input();
    // Bytes received and waiting.
    int InBufferCount();
    // Only 0 is meaningful: it discards the received bytes; any other count is refused
    // with errInvalidProperty.
    void setInBufferCount(int count);
    void discardInput();

    // Blocks until more bytes arrive or `msecs` pass, without handling window events.
    // True when bytes are waiting afterwards.
    bool waitForInput(int msecs);

    // While on, bytes that arrive wake the event loop, for a wait that must end at the first
    // byte as well as at a window event. Off (the default), bytes wait in the system until a
    // read asks for them and a pause sleeps through them.
    void setWatchInput(bool on);

    // The device path the port was last opened on.
    QString devicePath() const { return device_; }

private:
    struct Line {
        qint32 baud = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    static bool parseSettings(const QString &text, Line &line);
    void applyLine();
    void requireOpen() const;
    // Turns a pending port error into RunTimeError `number`, closing the port; a timeout is not an
    // error.
    void checkError(int number);
    void pullPending();
    void applyInputWatch();
    [[noreturn]] void writeFailed(const QString &reason);

    QSerialPort port_;
    bool watchInput_ = false;
    PortPeer *peer_ = nullptr; // a test's in-process device, open in place of port_
    QByteArray peerInput_;     // what the peer sent and nobody has read yet
    int16_t number_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    Line line_;
    int inBufferSize_ = 1024;
    int outBufferSize_ = 512;
    QString device_;
};

} // namespace platform
