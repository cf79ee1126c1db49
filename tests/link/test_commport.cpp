// The serial port and the port numbers, on the simulator's pseudo-terminal.
#include "link_fixture.h"

#include "platform/attendi.h"
#include "platform/serial_ports.h"

#include <QFile>
#include <ctime>
#include <functional>

namespace {

int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::RunTimeError &e) {
        return e.number();
    }
    return 0;
}

QByteArray receiveAll(platform::CommPort &port, qsizetype count)
{
    QByteArray received;
    for (int i = 0; i < 100 && received.size() < count; ++i) {
        port.waitForInput(50);
        received += port.Input();
    }
    return received;
}

} // namespace

TEST_F(LinkTest, EveryByteValueTravelsUnchangedBothWays)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));

    // Transmitter to program: NUL, CR, LF, XON/XOFF, ^C and the high half included.
    transmitter.send(all);
    EXPECT_EQ(receiveAll(MSComm1(), all.size()).toHex().toStdString(), all.toHex().toStdString());

    // Program to transmitter: one "$W" per address with the byte 255 - address.
    MSComm1().Output(frames::PR);
    for (int a = 0; a < 256; ++a)
        MSComm1().Output(frames::W(uint8_t(a), uint8_t(255 - a)));
    ASSERT_TRUE(transmitter.waitForFrames(257, 5000));
    const sim::Memory memory = transmitter.memory();
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(memory[size_t(a)], 255 - a) << "address " << a;
    for (const sim::Frame &f : transmitter.frames())
        EXPECT_EQ(f.kind, sim::Frame::Command);
}

TEST_F(LinkTest, WaitingBytesAreCountedAndDiscarded)
{
    transmitter.send(QByteArray("\0\0abc", 5));
    ASSERT_TRUE(transmitter.waitUntilSent(1000));
    ASSERT_TRUE(inputWaiting(5));
    EXPECT_EQ(MSComm1().InBufferCount(), 5);
    MSComm1().setInBufferCount(0);
    EXPECT_EQ(MSComm1().InBufferCount(), 0);
    EXPECT_TRUE(MSComm1().Input().isEmpty());
}

TEST_F(LinkTest, OpeningAnOpenPortChangesNothing)
{
    platform::CommPort &port = MSComm1();
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(port.InBufferSize(), 2048);
    EXPECT_EQ(port.OutBufferSize(), 2048);
    const QString device = port.devicePath();

    ASSERT_TRUE(transmitter.linkAs(folder.filePath("ports/com2")));
    Apri_Porta(2, QStringLiteral("4800,E,7,2"));
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(port.Settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(port.devicePath(), device);
}

TEST_F(LinkTest, SettingsTextIsCheckedAndEitherCaseOfParityServes)
{
    platform::CommPort &port = MSComm1();
    port.setPortOpen(false);
    EXPECT_EQ(errorOf([&] { port.setSettings(QStringLiteral("9600,X,8,1")); }), platform::errInvalidProperty);
    EXPECT_EQ(errorOf([&] { port.setSettings(QStringLiteral("9600,N,8")); }), platform::errInvalidProperty);
    EXPECT_EQ(port.Settings(), QStringLiteral("9600,N,8,1"));
    Apri_Porta(1, QStringLiteral("9600,n,8,1"));
    EXPECT_TRUE(port.PortOpen());
    // The line works: an identification read goes through.
    EXPECT_EQ(Leggi_Versione()[1], 4);
}

TEST_F(LinkTest, PortNumbersAreTheProgramFoldersPortsLinks)
{
    MSComm1().setPortOpen(false);
    ASSERT_TRUE(QFile::remove(folder.filePath("ports/com1")));
    ASSERT_TRUE(transmitter.linkAs(folder.filePath("ports/com3")));

    EXPECT_EQ(platform::serialPortDevice(3), folder.filePath("ports/com3"));
    Apri_Porta(3, QStringLiteral("9600,N,8,1"));
    ASSERT_TRUE(MSComm1().PortOpen());
    EXPECT_EQ(MSComm1().portNumber(), 3);
    const Id_Dispositivo id = Leggi_Versione();
    EXPECT_EQ(id[0], 0);
    EXPECT_EQ(id[1], 4);
    EXPECT_EQ(id[2], 10);

    // Another user of the same port: in use.
    platform::CommPort other;
    other.setPortNumber(3);
    EXPECT_EQ(errorOf([&] { other.setPortOpen(true); }), platform::errPortOpen);
    // A port without a device, a number out of range, a link to nothing: no such port.
    other.setPortNumber(1);
    EXPECT_EQ(errorOf([&] { other.setPortOpen(true); }), platform::errNoSuchPort);
    other.setPortNumber(34);
    EXPECT_EQ(errorOf([&] { other.setPortOpen(true); }), platform::errNoSuchPort);
    ASSERT_TRUE(QFile::link(folder.filePath("ports/nothing"), folder.filePath("ports/com4")));
    other.setPortNumber(4);
    EXPECT_EQ(errorOf([&] { other.setPortOpen(true); }), platform::errNoSuchPort);
    EXPECT_FALSE(other.PortOpen());

    // The port in use cannot change its number.
    EXPECT_EQ(errorOf([&] { MSComm1().setPortNumber(5); }), platform::errPortOpen);
}

TEST(SerialPortsTest, SystemDevicesInPortOrder)
{
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    QDir dir(sys.path());
    auto tty = [&](const QString &name, const char *type, bool device) {
        ASSERT_TRUE(dir.mkpath(name));
        if (type) {
            QFile f(dir.filePath(name + "/type"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(type);
        }
        if (device) {
            ASSERT_TRUE(dir.mkpath(name + "/device"));
        }
    };
    tty("ttyS10", "4\n", true);
    tty("ttyS1", "0\n", true); // listed by the driver, no UART
    tty("ttyS0", "4\n", true);
    tty("ttyS2", nullptr, true);  // no type to read, but a device
    tty("ttyS3", nullptr, false); // neither
    tty("ttyUSB10", nullptr, true);
    tty("ttyUSB2", nullptr, true);
    tty("ttyACM0", nullptr, true);
    tty("tty0", nullptr, false);
    tty("ttyprintk", nullptr, false);

    EXPECT_EQ(
        platform::listSerialDevices(sys.path(), QStringLiteral("/dev")),
        (QStringList{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10"}));
}

TEST_F(LinkTest, SimulatorLosesTheWritesItIsToldToDrop)
{
    const uint8_t before = transmitter.byte(40);
    ASSERT_NE(before, 0x5A);
    transmitter.dropWrites(1);
    MSComm1().Output(frames::PR);
    MSComm1().Output(frames::W(40, 0x5A));
    MSComm1().Output(frames::W(41, 0x5B));
    ASSERT_TRUE(transmitter.waitForFrames(3, 2000));
    EXPECT_EQ(transmitter.byte(40), before);
    EXPECT_EQ(transmitter.byte(41), 0x5B);
    const std::vector<sim::Frame> log = transmitter.frames();
    EXPECT_FALSE(log[1].acted);
    EXPECT_TRUE(log[2].acted);
}

TEST_F(LinkTest, DeviceGoneBetweenExchangesClosesThePortAndFailsTheNextRead)
{
    EXPECT_EQ(Leggi_Versione()[0], 0);
    transmitter.unplug();

    // While the windows wait, the vanished device costs nothing and the port says it is closed.
    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    platform::Attendi(0.5);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    const double cpu = (cpuAfter.tv_sec - cpuBefore.tv_sec) + (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e9;
    EXPECT_LT(cpu, 0.2) << "the event loop spins on the lost device";
    EXPECT_FALSE(MSComm1().PortOpen());

    // The next read fails to its caller as an error; no box.
    EXPECT_EQ(errorOf([] { Leggi_EERAM(0, 1); }), platform::errPortNotOpen);
    EXPECT_TRUE(dialogs->boxes().empty());

    // Plugged in again, the port opens afresh.
    QString error;
    ASSERT_TRUE(transmitter.start(&error)) << error.toStdString();
    ASSERT_TRUE(transmitter.linkAs(folder.filePath(QStringLiteral("ports/com1")), &error)) << error.toStdString();
    Apri_Porta(1, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(Leggi_Versione()[1], 4);
}

// The simulator's link folder goes with the simulator when it made the folder and nothing else
// is left in it; a folder that was there before, or that holds other links, stays.
TEST(SimulatorLink, RemovesOnlyTheEmptyFolderItMade)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    {
        sim::TransmitterSim made;
        ASSERT_TRUE(made.start());
        ASSERT_TRUE(made.linkAs(root.filePath(QStringLiteral("a/ports/com1"))));
        EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("a/ports/com1"))).isSymLink());
        made.stop();
        EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("a/ports"))));
    }
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("b/ports")));
        sim::TransmitterSim existing;
        ASSERT_TRUE(existing.start());
        ASSERT_TRUE(existing.linkAs(root.filePath(QStringLiteral("b/ports/com1"))));
        existing.stop();
        EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("b/ports"))).isDir());
        EXPECT_FALSE(QFileInfo(root.filePath(QStringLiteral("b/ports/com1"))).isSymLink());
    }
    {
        sim::TransmitterSim first, second;
        ASSERT_TRUE(first.start() && second.start());
        ASSERT_TRUE(first.linkAs(root.filePath(QStringLiteral("c/ports/com1"))));
        ASSERT_TRUE(second.linkAs(root.filePath(QStringLiteral("c/ports/com2"))));
        first.stop();
        EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("c/ports/com2"))).isSymLink());
        second.stop();
        EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("c/ports"))).isDir());
    }
}
