#pragma once
// A transmitter on the far end of a pseudo-terminal, for tests and for trying the program
// without hardware.
//
// It answers the program's frames as a transmitter does: "SM" quiets and "MI" starts the "A"
// measurement stream; "PR" enters and "$FPxx" leaves the memory-access mode, in which "$R"
// reads, "$W" writes and "$V" identifies. Frames are recognised by their prefix and fixed
// length, never by CR, because address and data bytes may be 0x0D. Every frame received is
// logged with its arrival time on the monotonic clock; faults can be injected into the replies.
//
// The simulator runs its own thread, so it answers while the program's thread blocks.
#include <QByteArray>
#include <QString>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace sim {

using Clock = std::chrono::steady_clock;
using Memory = std::array<uint8_t, 256>;

struct Identity {
    uint8_t family = 4;
    uint8_t klass = 10;
    uint8_t variant = 0;
    uint8_t model = 0;
};

// What arrived from the program.
struct Frame {
    enum Kind {
        Command,   // a well-formed frame
        Malformed, // a known prefix and length, but wrong fields or terminator
        Noise,     // bytes that start no frame
    };
    Kind kind = Command;
    QByteArray bytes;
    Clock::time_point at; // arrival of its last byte
    bool acted = false;   // the transmitter acted on it (false: wrong mode, dropped, silent)
};

// A fault applied to one reply to "$R" or "$V".
struct ReplyFault {
    enum Kind {
        None,        // the normal reply
        Silence,     // no reply at all
        Late,        // the reply `delayMs` later than usual
        Split,       // the reply in `pieces` pieces, `gapMs` apart
        NoiseBefore, // `noise` bytes first (a stray "*", garbage), then the reply
        NoiseAfter,  // the reply, then `noise`
    };
    Kind kind = None;
    int delayMs = 0;
    int pieces = 2;
    int gapMs = 0;
    QByteArray noise;

    static ReplyFault none() { return {}; }
    static ReplyFault silence() { return make(Silence); }
    static ReplyFault late(int ms)
    {
        ReplyFault f = make(Late);
        f.delayMs = ms;
        return f;
    }
    static ReplyFault split(int pieces, int gapMs)
    {
        ReplyFault f = make(Split);
        f.pieces = pieces;
        f.gapMs = gapMs;
        return f;
    }
    static ReplyFault noiseBefore(const QByteArray &bytes)
    {
        ReplyFault f = make(NoiseBefore);
        f.noise = bytes;
        return f;
    }
    static ReplyFault noiseAfter(const QByteArray &bytes)
    {
        ReplyFault f = make(NoiseAfter);
        f.noise = bytes;
        return f;
    }

private:
    static ReplyFault make(Kind kind)
    {
        ReplyFault f;
        f.kind = kind;
        return f;
    }
};

// A complete configuration of a family-4, class-10 transmitter: thermocouple K, 0..1200 °C,
// internal cold junction, linearised, 4..20 mA direct, with its factory calibration.
Memory defaultMemory();

// The two bytes of the "A" frame's value word and its exponent for a value (a converter
// count), as the transmitter encodes it: J high, J low, exponent.
std::array<uint8_t, 3> streamValueBytes(double value);

class TransmitterSim {
public:
    explicit TransmitterSim(Identity identity = {}, const Memory &memory = defaultMemory());
    ~TransmitterSim();
    TransmitterSim(const TransmitterSim &) = delete;
    TransmitterSim &operator=(const TransmitterSim &) = delete;

    // Opens the pseudo-terminal (raw mode) and starts answering. False with a reason on error.
    bool start(QString *error = nullptr);
    void stop();
    bool running() const;
    // The device the program opens (/dev/pts/N).
    QString devicePath() const;
    // A symbolic link `linkPath` -> the device, replacing an older link; its folder is made
    // when missing. Removed again by stop().
    bool linkAs(const QString &linkPath, QString *error = nullptr);

    Identity identity() const;
    void setIdentity(const Identity &identity);
    Memory memory() const;
    void setMemory(const Memory &memory);
    uint8_t byte(int address) const;
    void setByte(int address, uint8_t value);
    // A memory image file is the 256 bytes in address order.
    bool loadMemory(const QString &path, QString *error = nullptr);
    bool dumpMemory(const QString &path, QString *error = nullptr) const;

    bool memoryMode() const;
    bool streaming() const;

    // Stream of "A" frames: the value (a converter count), the trip status byte (class 10),
    // frames per second.
    void setStreamValue(double value);
    void setStreamStatus(uint8_t status);
    void setStreamRate(double framesPerSecond);

    // Faults.
    void setSilent(bool silent);                                  // no replies, no stream
    void queueReplyFaults(const std::vector<ReplyFault> &faults); // for the next replies, in order
    void dropWrites(int count);                                   // the next `count` "$W" are lost
    void dropWritesTo(int address);                               // every "$W" to `address` is lost
    void send(const QByteArray &bytes, int delayMs = 0);          // raw bytes to the program
    void unplug();                                                // the device goes away

    // The log.
    std::vector<Frame> frames() const;
    // Only the well-formed frames.
    std::vector<Frame> commands() const;
    void clearFrames();
    // Waits until at least `count` frames of any kind are logged.
    bool waitForFrames(size_t count, int timeoutMs) const;
    // Waits until nothing is left to send.
    bool waitUntilSent(int timeoutMs) const;

    // In-process use, without start(): the program's bytes arrive at `at`; takeDue() hands out
    // what the transmitter has sent by `now`; nextDue() is when it next sends (max: nothing
    // planned). The time source stamps send(); by default the monotonic clock.
    void receiveAt(const QByteArray &bytes, Clock::time_point at);
    QByteArray takeDue(Clock::time_point now);
    Clock::time_point nextDue() const;
    void setTimeSource(std::function<Clock::time_point()> now);

    // Called on the simulator's thread for each logged frame (the standalone tool prints them).
    std::function<void(const Frame &)> onFrame;

private:
    struct Output {
        Clock::time_point at;
        uint64_t sequence;
        QByteArray bytes;
    };

    void run();
    // Moves the replies and stream frames due by `now` to pending_.
    void collectDue(Clock::time_point now);
    Clock::time_point nextDueLocked() const;
    Clock::time_point now() const;
    void wake();
    void receive(const QByteArray &bytes, Clock::time_point at);
    void parse(Clock::time_point at);
    void handle(Frame &frame);
    void reply(const QByteArray &bytes, Clock::time_point at);
    void schedule(const QByteArray &bytes, Clock::time_point at);
    void log(const Frame &frame);
    QByteArray streamFrame() const;
    void closeFds();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
    int master_ = -1;
    int slave_ = -1; // kept open so the pty stays usable while the program has it closed
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    QString device_;
    QString link_;
    QString linkFolder_; // created by linkAs(); removed at stop when empty

    Identity identity_;
    Memory memory_;
    bool memoryMode_ = false;
    bool streaming_ = false;
    double streamValue_ = 2100;
    uint8_t streamStatus_ = 0;
    double streamRate_ = 5;
    Clock::time_point nextStream_;
    static constexpr int kReplyDelayMs = 2; // from a frame's arrival to the start of its reply
    bool silent_ = false;
    std::deque<ReplyFault> faults_;
    int dropWrites_ = 0;
    std::set<uint8_t> dropAddresses_;

    QByteArray input_;
    std::vector<Output> outputs_;
    QByteArray pending_; // taken from outputs_, not yet accepted by the pty
    uint64_t sequence_ = 0;
    std::vector<Frame> log_;
    std::function<Clock::time_point()> timeSource_;
};

} // namespace sim
