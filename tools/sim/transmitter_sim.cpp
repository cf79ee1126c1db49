/*
 * Plays a transmitter at the far end of a pseudo-terminal. A background thread polls the master
 * side and feeds the bytes it reads to a parser, which splits them into command, malformed and
 * noise frames and logs each one. Commands act on a 256-byte memory and an identity, and they
 * schedule replies and periodic stream frames, which the thread writes back once they fall due.
 * One mutex guards the simulator's state; setters that change timing also wake the thread through
 * a self-pipe. receiveAt, takeDue and nextDue let a test drive the same logic with its own timing,
 * and stop joins the thread, closes every descriptor and removes the link and any folder it made.
 */
#include "sim/transmitter_sim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace sim {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
// Stream frames are not queued beyond this while nobody reads them.
constexpr qsizetype maxPending = 4096;

// errno is read here, so the message must be built straight after the failing call; in start it is
// fail's argument, evaluated before closeFds runs.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// parse hands over only frames of length 3 or 6 whose first two bytes it has already accepted.
// Example: "$R" 0x10 0x10 0 CR is well formed, but "$R" 0x10 0x11 0 CR is malformed because the
// two address bytes differ.
bool wellFormed(const QByteArray &f)
{
    if (f.size() == 3)
        return f[2] == CR;
    // "$R" a a 0 CR, "$V" 0 0 0 CR, "$W" a a d CR, "$FPxx" CR.
    if (f[5] != CR)
        return false;
    // f[1] can only be R, V, W or F here, because parse admits no other second byte after '$'.
    switch (f[1]) {
    case 'R': return f[2] == f[3] && f[4] == '\0';
    case 'V': return f[2] == '\0' && f[3] == '\0' && f[4] == '\0';
    case 'W': return f[2] == f[3];
    case 'F': return f.startsWith("$FPxx");
    default: return false;
    }
}

} // namespace

// Zero and non-finite values come out as three zero bytes. Example for 3.0: frexp gives 0.75 with
// e = 2, so m = 1.5, the exponent is 128 and the word is floor(0.5 * 32768) = 16384; the result is
// {0x40, 0x00, 128}, high byte of the word first. Example for -3.0: fraction 16384, word 65536 -
// 16384 = 49152, which decodes as -1.5 * 2^1.
std::array<uint8_t, 3> streamValueBytes(double value)
{
    // The program decodes m * 2^(E - 127) with m = 1 + J / 32768 for J < 32768 and
    // m = -(1 + (65536 - J) / 32768) otherwise.
    if (value == 0 || !std::isfinite(value))
        return {0, 0, 0};
    int e = 0;
    const double m = 2 * std::frexp(std::fabs(value), &e); // 1 <= m < 2
    int exponent = e - 1 + 127;
    long word;
    if (value > 0) {
        word = long(std::floor((m - 1) * 32768));
    } else {
        const long fraction = std::lround((m - 1) * 32768);
        // For -2.0, m is 1 and the fraction is 0; the word 32768 with exponent 127 decodes as -2 *
        // 2^0. A fraction that rounds up to 32768 keeps its exponent, since -2 * 2^(e-1) is the
        // rounded value.
        if (fraction == 0 || fraction >= 32768) {
            // -2^n is a mantissa of -2 one exponent lower.
            word = 32768;
            exponent += fraction == 0 ? -1 : 0;
        } else {
            word = 65536 - fraction;
        }
    }
    // Magnitudes beyond the 8-bit biased exponent saturate at 0 or 255 rather than wrapping.
    exponent = std::clamp(exponent, 0, 255);
    return {uint8_t(word >> 8), uint8_t(word & 0xFF), uint8_t(exponent)};
}

TransmitterSim::TransmitterSim(Identity identity, const Memory &memory) : identity_(identity), memory_(memory) {}

TransmitterSim::~TransmitterSim()
{
    stop();
}

// Returns true at once if the simulator is already running. Every failure closes whatever
// descriptors were opened so far, so a later start begins from scratch.
bool TransmitterSim::start(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        closeFds();
        return false;
    };
    std::lock_guard lock(mutex_);
    if (running_)
        return true;
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail(systemError("posix_openpt"));
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail(systemError("unlockpt"));
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail(systemError("ptsname"));
    device_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail(systemError("open pty"));
    // Raw 8N1 at 9600 from the start, so that a terminal program sees the bytes unchanged
    // even before it sets the line up itself.
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0)
        return fail(systemError("tcgetattr"));
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver.
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail(systemError("tcsetattr"));
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    int pipeFds[2];
    // The wake pipe is non-blocking so that wake never blocks on a full pipe and run's drain loop
    // ends when the pipe is empty.
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail(systemError("pipe"));
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void TransmitterSim::closeFds()
{
    for (int *fd : {&master_, &slave_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// stopping_ is set under the lock, but the lock is released before wake and join: wake takes the
// mutex itself, and run needs the mutex to see the flag and return.
void TransmitterSim::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        stopping_ = true;
    }
    wake();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    // The descriptors are closed only after the join, so run never polls or writes a descriptor
    // that has been closed.
    closeFds();
    running_ = false;
    if (!link_.isEmpty()) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(link_);
        // Only a symbolic link is removed, never a file that has since replaced it at that path.
        if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(path.constData());
        link_.clear();
    }
    if (!linkFolder_.isEmpty()) {
        QDir().rmdir(linkFolder_); // fails, and keeps the folder, when it is not empty
        linkFolder_.clear();
    }
}

bool TransmitterSim::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

QString TransmitterSim::devicePath() const
{
    std::lock_guard lock(mutex_);
    return device_;
}

// Needs devicePath, which is set by the first successful start. An existing symbolic link at
// linkPath is replaced; any other file makes the call fail. stop removes the link again.
bool TransmitterSim::linkAs(const QString &linkPath, QString *error)
{
    std::lock_guard lock(mutex_);
    if (device_.isEmpty()) {
        if (error)
            *error = QStringLiteral("the simulator is not started");
        return false;
    }
    const QString absolute = QFileInfo(linkPath).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
    // A folder made here goes again at stop when nothing else is left in it, so that a later
    // start of the program without the simulator does not find an empty ports folder.
    const bool madeFolder = !QFileInfo::exists(folder);
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(absolute);
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        // Replace an older link, never a real file or device.
        if (!S_ISLNK(st.st_mode)) {
            if (error)
                *error = absolute + QStringLiteral(" exists and is not a symbolic link");
            return false;
        }
        ::unlink(path.constData());
    }
    if (::symlink(QFile::encodeName(device_).constData(), path.constData()) != 0) {
        if (error)
            *error = systemError("symlink");
        return false;
    }
    link_ = absolute;
    if (madeFolder)
        linkFolder_ = folder;
    return true;
}

Identity TransmitterSim::identity() const
{
    std::lock_guard lock(mutex_);
    return identity_;
}

void TransmitterSim::setIdentity(const Identity &identity)
{
    std::lock_guard lock(mutex_);
    identity_ = identity;
}

Memory TransmitterSim::memory() const
{
    std::lock_guard lock(mutex_);
    return memory_;
}

void TransmitterSim::setMemory(const Memory &memory)
{
    std::lock_guard lock(mutex_);
    memory_ = memory;
}

uint8_t TransmitterSim::byte(int address) const
{
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for an address outside the memory.
    return memory_.at(size_t(address));
}

void TransmitterSim::setByte(int address, uint8_t value)
{
    std::lock_guard lock(mutex_);
    memory_.at(size_t(address)) = value;
}

// The file must hold exactly 256 bytes. It goes through setMemory, so the image is swapped in
// under the lock.
bool TransmitterSim::loadMemory(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.size() != 256) {
        if (error)
            *error = QStringLiteral("a memory image is 256 bytes, %1 has %2").arg(path).arg(data.size());
        return false;
    }
    Memory memory{};
    std::copy(data.begin(), data.end(), memory.begin());
    setMemory(memory);
    return true;
}

bool TransmitterSim::dumpMemory(const QString &path, QString *error) const
{
    // The image is copied under the lock, and the file is written after the lock is released.
    const Memory image = memory();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size())) != 256) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool TransmitterSim::memoryMode() const
{
    std::lock_guard lock(mutex_);
    return memoryMode_;
}

bool TransmitterSim::streaming() const
{
    std::lock_guard lock(mutex_);
    return streaming_;
}

void TransmitterSim::setStreamValue(double value)
{
    std::lock_guard lock(mutex_);
    streamValue_ = value;
}

void TransmitterSim::setStreamStatus(uint8_t status)
{
    std::lock_guard lock(mutex_);
    streamStatus_ = status;
}

void TransmitterSim::setStreamRate(double framesPerSecond)
{
    {
        std::lock_guard lock(mutex_);
        // A rate of zero or below becomes one frame per second, so collectDue's period of 1 /
        // streamRate_ stays finite. The wake makes run recompute how long it sleeps.
        streamRate_ = framesPerSecond > 0 ? framesPerSecond : 1;
    }
    wake();
}

void TransmitterSim::setSilent(bool silent)
{
    {
        std::lock_guard lock(mutex_);
        // While silent, handle ignores commands and nextDueLocked leaves the stream out, so
        // streaming pauses without losing its state.
        silent_ = silent;
    }
    wake();
}

// Faults are appended and used one per reply, in order; a reply with no fault queued goes out
// normally.
void TransmitterSim::queueReplyFaults(const std::vector<ReplyFault> &faults)
{
    std::lock_guard lock(mutex_);
    faults_.insert(faults_.end(), faults.begin(), faults.end());
}

// The next `count` well-formed "$W" commands that reach memory mode are logged with acted false
// and leave memory unchanged. A negative count becomes 0, and a new call replaces the old count.
void TransmitterSim::dropWrites(int count)
{
    std::lock_guard lock(mutex_);
    dropWrites_ = std::max(0, count);
}

// The address is cut to a byte and kept in a set, so adding it twice changes nothing; nothing
// shown ever removes it.
void TransmitterSim::dropWritesTo(int address)
{
    std::lock_guard lock(mutex_);
    dropAddresses_.insert(uint8_t(address));
}

// Unsolicited bytes, due delayMs after now(), the test's clock if one was set; empty bytes are
// ignored by schedule.
void TransmitterSim::send(const QByteArray &bytes, int delayMs)
{
    {
        std::lock_guard lock(mutex_);
        schedule(bytes, now() + std::chrono::milliseconds(delayMs));
    }
    wake();
}

void TransmitterSim::unplug()
{
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
    }
    stop();
}

std::vector<Frame> TransmitterSim::frames() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<Frame> TransmitterSim::commands() const
{
    std::lock_guard lock(mutex_);
    std::vector<Frame> result;
    for (const Frame &f : log_)
        if (f.kind == Frame::Command)
            result.push_back(f);
    return result;
}

void TransmitterSim::clearFrames()
{
    std::lock_guard lock(mutex_);
    log_.clear();
}

// Counts log entries of every kind since the log began or was last cleared, and returns false if
// the timeout passes first.
bool TransmitterSim::waitForFrames(size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return log_.size() >= count; });
}

// True once nothing is scheduled or waiting to be written; run notifies each time it finds both
// empty.
bool TransmitterSim::waitUntilSent(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return outputs_.empty() && pending_.isEmpty(); });
}

// Only the pipe becoming readable matters, not the byte written. If the pipe is full, the write
// fails, but the pipe is already readable.
void TransmitterSim::wake()
{
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = wakeWrite_;
    }
    if (fd >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    }
}

// sequence_ breaks ties between equal times, so outputs due together leave in the order they were
// scheduled.
void TransmitterSim::schedule(const QByteArray &bytes, Clock::time_point at)
{
    if (bytes.isEmpty())
        return;
    outputs_.push_back({at, sequence_++, bytes});
}

void TransmitterSim::log(const Frame &frame)
{
    log_.push_back(frame);
    changed_.notify_all();
}

// Example: class 10, value 3.0 and status 5 give 'A' 0 0x40 0x00 128 5 CR.
QByteArray TransmitterSim::streamFrame() const
{
    const auto value = streamValueBytes(streamValue_);
    QByteArray frame;
    frame.append('A').append('\0');
    frame.append(char(value[0])).append(char(value[1])).append(char(value[2]));
    // A class-10 transmitter sends the trip status and ends with CR; the others end with CR LF.
    if (identity_.klass == 10)
        frame.append(char(streamStatus_)).append(CR);
    else
        frame.append(CR).append(LF);
    return frame;
}

// Each reply uses up one queued fault. Example of a split: a 7-byte answer in 3 pieces gives size
// (7 + 2) / 3 = 3, so pieces of 3, 3 and 1 bytes go out at base, base + gap and base + 2 gap.
void TransmitterSim::reply(const QByteArray &bytes, Clock::time_point at)
{
    ReplyFault fault;
    if (!faults_.empty()) {
        fault = faults_.front();
        faults_.pop_front();
    }
    const Clock::time_point base = at + std::chrono::milliseconds(kReplyDelayMs);
    switch (fault.kind) {
    case ReplyFault::None: schedule(bytes, base); break;
    case ReplyFault::Silence: break;
    case ReplyFault::Late: schedule(bytes, base + std::chrono::milliseconds(fault.delayMs)); break;
    case ReplyFault::Split: {
        const int pieces = std::max(1, fault.pieces);
        const qsizetype size = (bytes.size() + pieces - 1) / pieces;
        for (int i = 0; i * size < bytes.size(); ++i)
            schedule(bytes.mid(i * size, size), base + std::chrono::milliseconds(i * fault.gapMs));
        break;
    }
    case ReplyFault::NoiseBefore: schedule(fault.noise + bytes, base); break;
    case ReplyFault::NoiseAfter: schedule(bytes + fault.noise, base); break;
    }
}

// A silent simulator leaves the frame with acted false. Every other path marks it acted unless the
// frame is refused, as memory commands are outside memory mode and dropped writes are.
void TransmitterSim::handle(Frame &frame)
{
    if (silent_)
        return;
    const QByteArray &f = frame.bytes;
    frame.acted = true;
    if (f == "SM\r") {
        streaming_ = false;
    } else if (f == "PR\r") {
        memoryMode_ = true;
    } else if (f == "MI\r") {
        // The first stream frame comes one reply delay after "MI". A repeated "MI" while already
        // streaming keeps the current timing.
        if (!streaming_)
            nextStream_ = frame.at + std::chrono::milliseconds(kReplyDelayMs);
        streaming_ = true;
    } else if (f[1] == 'F') {
        memoryMode_ = false;
    } else if (!memoryMode_) {
        // Memory access and identification only after "PR".
        frame.acted = false;
    } else if (f[1] == 'R') {
        // The answer echoes the address twice, then gives the stored byte and CR LF.
        const uint8_t address = uint8_t(f[2]);
        QByteArray answer("*", 1);
        answer.append(char(address)).append(char(address)).append(char(memory_[address]));
        answer.append(CR).append(LF);
        reply(answer, frame.at);
    } else if (f[1] == 'V') {
        QByteArray answer("*", 1);
        answer.append(char(identity_.variant)).append(char(identity_.model));
        answer.append(char(identity_.family)).append(char(identity_.klass));
        answer.append(CR).append(LF);
        reply(answer, frame.at);
    } else if (f[1] == 'W') {
        // The drop counter is checked before the address set, so a dropped write to a listed
        // address still uses up one count.
        if (dropWrites_ > 0) {
            --dropWrites_;
            frame.acted = false;
        } else if (dropAddresses_.count(uint8_t(f[2])) != 0) {
            frame.acted = false;
        } else {
            memory_[uint8_t(f[2])] = uint8_t(f[4]);
        }
    }
}

// Bytes that cannot start a command pile up as noise and are logged as one Noise frame before the
// next command and at the end. Example: "xxPR" CR logs the noise "xx" and then the command "PR"
// CR.
void TransmitterSim::parse(Clock::time_point at)
{
    QByteArray noise;
    auto flushNoise = [&] {
        if (!noise.isEmpty()) {
            log(Frame{Frame::Noise, noise, at, false});
            noise.clear();
        }
    };
    while (!input_.isEmpty()) {
        const char first = input_[0];
        qsizetype length = 0;
        bool prefix = true;
        // The second byte is checked only once it has arrived, so a lone "$" waits for more input
        // instead of becoming noise.
        auto second = [&](const char *allowed) {
            if (input_.size() >= 2 && !std::strchr(allowed, input_[1]))
                prefix = false;
        };
        switch (first) {
        case 'S':
            length = 3;
            second("M");
            break;
        case 'P':
            length = 3;
            second("R");
            break;
        case 'M':
            length = 3;
            second("I");
            break;
        case '$':
            length = 6;
            second("RVWF");
            break;
        default: prefix = false; break;
        }
        if (!prefix) {
            noise.append(first);
            input_.remove(0, 1);
            continue;
        }
        // An incomplete frame stays in input_ and is completed by the next receive.
        if (input_.size() < length)
            break; // the rest of the frame is still on its way
        flushNoise();
        Frame frame{Frame::Command, input_.left(length), at, false};
        input_.remove(0, length);
        // Malformed frames are logged but never acted on.
        if (wellFormed(frame.bytes))
            handle(frame);
        else
            frame.kind = Frame::Malformed;
        log(frame);
    }
    flushNoise();
}

void TransmitterSim::receive(const QByteArray &bytes, Clock::time_point at)
{
    input_.append(bytes);
    parse(at);
}

// Sorting by time and then by sequence keeps equal-time outputs in the order they were scheduled.
void TransmitterSim::collectDue(Clock::time_point now)
{
    // Due replies, in order of time and then of scheduling.
    std::sort(outputs_.begin(), outputs_.end(),
              [](const Output &a, const Output &b) { return a.at != b.at ? a.at < b.at : a.sequence < b.sequence; });
    auto due = outputs_.begin();
    while (due != outputs_.end() && due->at <= now) {
        pending_.append(due->bytes);
        ++due;
    }
    outputs_.erase(outputs_.begin(), due);

    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / streamRate_));
    // At most one stream frame per call. If the next frame time would still lie in the past, it
    // moves to now + period rather than catching up, so in run a long stall loses frames instead
    // of bursting them.
    if (streaming_ && !silent_ && now >= nextStream_) {
        // At the cap the frame is skipped but the timing still advances.
        if (pending_.size() < maxPending)
            pending_.append(streamFrame());
        nextStream_ += period;
        if (nextStream_ < now)
            nextStream_ = now + period;
    }
}

// The caller must hold the mutex. max() means nothing is scheduled, which run turns into a poll
// with no timeout.
Clock::time_point TransmitterSim::nextDueLocked() const
{
    Clock::time_point until = Clock::time_point::max();
    for (const Output &o : outputs_)
        until = std::min(until, o.at);
    if (streaming_ && !silent_)
        until = std::min(until, nextStream_);
    return until;
}

void TransmitterSim::receiveAt(const QByteArray &bytes, Clock::time_point at)
{
    std::lock_guard lock(mutex_);
    receive(bytes, at);
}

// Example: rate 10 (period 100 ms), next frame due at t, now = t + 350 ms; the loop collects at t,
// t + 100, t + 200 and t + 300, and stops when the next frame, t + 400, is later than now, so four
// frames come out together.
QByteArray TransmitterSim::takeDue(Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // Stream frames that fell due one after another while nobody looked come out together,
    // as they would pile up in a serial port's buffer.
    for (Clock::time_point next = nextDueLocked(); next <= now; next = nextDueLocked()) {
        const qsizetype before = pending_.size();
        collectDue(std::min(now, next));
        // Guards against spinning when a pass neither adds bytes nor moves the next due time.
        if (pending_.size() == before && next == nextDueLocked())
            break;
    }
    collectDue(now);
    return std::exchange(pending_, QByteArray());
}

Clock::time_point TransmitterSim::nextDue() const
{
    std::lock_guard lock(mutex_);
    return nextDueLocked();
}

// Only now(), and through it send, uses this source; run keeps the real clock.
void TransmitterSim::setTimeSource(std::function<Clock::time_point()> now)
{
    std::lock_guard lock(mutex_);
    timeSource_ = std::move(now);
}

Clock::time_point TransmitterSim::now() const
{
    return timeSource_ ? timeSource_() : Clock::now();
}

// The lock is held except around poll and the onFrame calls. Frames logged while handling input
// are collected in report and passed to onFrame with the lock released, just before the next poll,
// so the callback can call back into the simulator.
void TransmitterSim::run()
{
    std::vector<Frame> report;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        collectDue(now);

        // A partial write leaves the rest in pending_ for the next pass.
        if (!pending_.isEmpty() && master_ >= 0) {
            const ssize_t n = ::write(master_, pending_.constData(), size_t(pending_.size()));
            if (n > 0)
                pending_.remove(0, n);
        }
        if (outputs_.empty() && pending_.isEmpty())
            changed_.notify_all();

        // Sleep until a byte arrives, a reply or stream frame is due, or we are woken.
        const Clock::time_point until = nextDueLocked();
        int timeoutMs = -1;
        if (until != Clock::time_point::max()) {
            // Rounding up keeps poll from waking just before the due time and looping with a zero
            // timeout.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            timeoutMs = int(std::max<long long>(0, left.count()));
        }
        // POLLOUT is asked for only when bytes are waiting; otherwise a writable master would end
        // every poll at once.
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {master_, short(POLLIN | (pending_.isEmpty() ? 0 : POLLOUT)), 0}};
        const nfds_t count = master_ >= 0 ? 2 : 1;

        lock.unlock();
        for (const Frame &f : report)
            if (onFrame)
                onFrame(f);
        report.clear();
        ::poll(fds, count, timeoutMs);
        lock.lock();

        // The pipe is read until empty so that it does not stay readable and turn the loop into a
        // busy wait.
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                // Only the frames this read adds to the log are queued for onFrame.
                const size_t before = log_.size();
                receive(QByteArray(buffer, qsizetype(n)), Clock::now());
                report.insert(report.end(), log_.begin() + qsizetype(before), log_.end());
            }
        }
    }
}

} // namespace sim
