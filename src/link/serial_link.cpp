#include "link/serial_link.h"

#include "codec/device_identity.h"
#include "platform/attendi.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/run_time_error.h"
#include "state/state.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

platform::CommPort *thePort = nullptr;

// The port goes with the application: Qt's notifiers must not outlive its event dispatcher.
void dropPort()
{
    delete thePort;
    thePort = nullptr;
}

constexpr char CR = '\r';
constexpr char LF = '\n';

// Finds the last accepted candidate of the text received so far. A candidate starts at every
// occurrence of the pattern's first character with room for the whole pattern after it; it is
// accepted when it ends with CR alone (crOnly) or with CR LF. Each call looks only at the
// candidates the new bytes completed, so a peer that floods bytes costs in proportion to what
// it sends, not to everything received before.
class ReplyScanner {
public:
    ReplyScanner(const QByteArray &pattern, bool crOnly) : pattern_(pattern), crOnly_(crOnly) {}

    const std::optional<QByteArray> &scan(const QByteArray &text)
    {
        const qsizetype length = pattern_.size();
        if (length == 0)
            return accepted_;
        for (; next_ + length <= text.size(); ++next_) {
            if (text[next_] != pattern_[0])
                continue;
            const char *end = text.constData() + next_ + length;
            const bool ok = crOnly_ ? end[-1] == CR : length >= 2 && end[-2] == CR && end[-1] == LF;
            if (ok)
                accepted_ = text.mid(next_, length);
        }
        return accepted_;
    }

private:
    QByteArray pattern_;
    bool crOnly_;
    qsizetype next_ = 0;
    std::optional<QByteArray> accepted_;
};

} // namespace

platform::CommPort &MSComm1()
{
    if (!thePort) {
        thePort = new platform::CommPort;
        qAddPostRoutine(dropPort);
    }
    return *thePort;
}

void Apri_Porta(int16_t porta, const QString &impostazioni)
{
    platform::CommPort &port = MSComm1();
    if (port.PortOpen())
        return;
    port.setPortNumber(porta);
    port.setInBufferSize(2048);
    port.setOutBufferSize(2048);
    port.setSettings(impostazioni);
    port.setPortOpen(true);
}

bool limitPassed(std::chrono::nanoseconds elapsed, int16_t limitSeconds)
{
    return elapsed > std::chrono::seconds(limitSeconds);
}

QByteArray Invia_Ricevi(const QByteArray &comando, const QByteArray &risposta, int16_t limite, bool soloCR)
{
    using namespace std::chrono;
    // The limit counts from here, so it includes the pause after the command.
    const platform::Stopwatch clock;
    // Time that a window handler held the program past the pause's end; see below.
    nanoseconds heldPastThePause{0};
    const auto elapsed = [&] { return clock.elapsed() - heldPastThePause; };

    platform::CommPort &port = MSComm1();
    try {
        // Bytes already waiting are not discarded: they take part in the search.
        if (!comando.isEmpty())
            port.Output(comando);
        constexpr nanoseconds pauseLength = milliseconds(100);
        const platform::Stopwatch pause;
        platform::Attendi(0.1);
        // A handler that ran in the pause and outlasted it (a dialog the user opened, with an
        // event loop of its own) kept the program from listening: that was no silence of the
        // transmitter, whose reply waits on the port meanwhile, so it does not count.
        heldPastThePause = std::max(pause.elapsed() - pauseLength, nanoseconds(0));

        const bool crOnly = soloCR && codec::Frames_End_With_CR_Only(state::editor().id.Classe_Disp);
        QByteArray accumulated;
        ReplyScanner scanner(risposta, crOnly);
        for (;;) {
            accumulated += port.Input();
            const std::optional<QByteArray> reply = scanner.scan(accumulated);
            // Tested after the scan, and it wins over a reply completed in this same poll.
            if (limitPassed(elapsed(), limite))
                break;
            if (reply)
                return *reply;
            // Sleep on the port until bytes arrive or just past the limit; no window events.
            const nanoseconds left = seconds(limite) - elapsed();
            const qint64 waitMs = duration_cast<milliseconds>(left).count() + 1;
            port.waitForInput(int(std::clamp<qint64>(waitMs, 1, INT_MAX)));
        }
    } catch (const platform::RunTimeError &) {
        // A port failure ends the transaction at once: no box, nothing more sent.
        return outcomeError;
    }

    const int16_t offset = state::shell().Offset_Lingua;
    const int answer =
        platform::MsgBox(platform::LoadResString(offset + 85), platform::ButtonsRetryCancel | platform::IconCritical,
                         platform::LoadResString(offset + 145));
    if (answer != platform::AnswerRetry)
        return outcomeError;
    try {
        port.Output(frames::FP);
        platform::Attendi(0.5);
    } catch (const platform::RunTimeError &) {
        return outcomeError;
    }
    return outcomeRetry;
}

namespace frames {

QByteArray V()
{
    return QByteArray("$V\0\0\0\r", 6);
}

QByteArray R(uint8_t address)
{
    QByteArray frame("$R", 2);
    frame.append(char(address)).append(char(address)).append('\0').append(CR);
    return frame;
}

QByteArray W(uint8_t address, uint8_t data)
{
    QByteArray frame("$W", 2);
    frame.append(char(address)).append(char(address)).append(char(data)).append(CR);
    return frame;
}

} // namespace frames
